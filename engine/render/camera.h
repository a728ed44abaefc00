#pragma once
// A perspective (or orthographic) camera looking along its transform's Forward (+Z), +Y up.
// Screen points are pixels with the origin at the bottom left; their z is the distance in
// front of the camera along its forward axis (unit: metres).
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/render/ray.h"
#include "engine/render/texture.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

enum class eCameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  float FieldOfView = 60.0f;    // vertical, degrees
  float NearClipPlane = 0.3f;   // unit: m
  float FarClipPlane = 1000.0f; // unit: m
  bool Orthographic = false;
  float OrthographicSize = 5.0f;  // half the view height, unit: m
  eCameraClearFlags ClearFlags = eCameraClearFlags::Skybox;
  glm::vec4 BackgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // sRGB; SolidColor clears to it
  float Depth = 0.0f;            // cameras draw in ascending depth
  uint32_t CullingMask = ~0u;    // bit per layer
  // Whether the sun's shadows fall in this camera's picture (off: no shadow pass for it).
  bool Shadows = true;
  // Draw into this texture instead of the screen (shop thumbnails).
  std::shared_ptr<RenderTexture> TargetTexture;

  // The target's size: the texture's, or the screen's. unit: pixels.
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  // World to the GL view space (which looks down −Z), and the GL projection.
  glm::mat4 WorldToCameraMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

  glm::vec3 WorldToScreenPoint(const glm::vec3& i_World) const;
  // (0, 0) bottom left, (1, 1) top right; z as for screen points.
  glm::vec3 WorldToViewportPoint(const glm::vec3& i_World) const;
  // i_Screen.z is the distance in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& i_Screen) const;
  // From the near plane through the pixel.
  Ray ScreenPointToRay(const glm::vec2& i_Screen) const;

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* Main();
  // Enabled cameras of the current world (or of i_World), in drawing order (depth, then creation).
  static std::vector<Camera*> AllCameras();
  static std::vector<Camera*> AllCameras(World& i_World);

 private:
  // Every camera alive, in creation order: Main() is asked every frame by many interface
  // objects and must not walk the scene.
  static std::vector<Camera*>& Registry();
};

}  // namespace engine
