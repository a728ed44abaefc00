/*
 * Turns a camera's transform and lens settings into view and projection matrices, and converts
 * points between world, viewport and pixel space. The way out goes through the two matrices, while
 * the way back is worked out directly from the field of view or the orthographic size, so a change
 * to one path must be mirrored in the other. The constructor and destructor keep a shared list of
 * live cameras, which the main-camera lookup scans.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

std::vector<Camera*>& Camera::Registry() {
  // Never destroyed: a camera may outlive static destruction's order.
  static auto* cameras = new std::vector<Camera*>;
  return *cameras;
}

Camera::Camera() { Registry().push_back(this); }
// Main() dereferences whatever the registry holds, so a dying camera must leave it.
Camera::~Camera() { std::erase(Registry(), this); }

int Camera::PixelWidth() const { return TargetTexture ? TargetTexture->Width() : Screen::Width(); }
int Camera::PixelHeight() const { return TargetTexture ? TargetTexture->Height() : Screen::Height(); }
// A target of zero height divides by 1 instead of 0.
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(1, PixelHeight())); }

glm::mat4 Camera::WorldToCameraMatrix() const {
  // The camera's own frame (x right, y up, z forward) without scale, then z flipped into GL's
  // view space, which looks down −Z. The flip keeps +X on the right of the picture.
  // The inverse of a rotation and a translation, without a general matrix inverse.
  const Transform& t = GetTransform();
  // The conjugate equals the inverse only for a unit quaternion.
  const glm::mat4 view = glm::mat4_cast(glm::conjugate(t.Rotation())) * glm::translate(glm::mat4(1.0f), -t.Position());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * view;
}

glm::mat4 Camera::ProjectionMatrix() const {
  // Keeps 0 < near < far whatever the fields hold: near 0 and far 0 become 0.0001 and 0.0011.
  float nearPlane = std::max(NearClipPlane, 1e-4f);
  float farPlane = std::max(FarClipPlane, nearPlane + 1e-3f);
  if (Orthographic) {
    float h = OrthographicSize;
    float w = h * Aspect();
    return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
  }
  return glm::perspective(glm::radians(FieldOfView), Aspect(), nearPlane, farPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& i_World) const {
  glm::vec4 view = WorldToCameraMatrix() * glm::vec4(i_World, 1.0f);
  glm::vec4 clip = ProjectionMatrix() * view;
  float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  glm::vec2 ndc = glm::vec2(clip) / w;
  // View z is negative in front, so a point 5 m ahead returns z = 5.
  return glm::vec3(ndc * 0.5f + 0.5f, -view.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& i_World) const {
  glm::vec3 v = WorldToViewportPoint(i_World);
  return glm::vec3(v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& i_Screen) const {
  glm::vec2 ndc(i_Screen.x / static_cast<float>(PixelWidth()) * 2.0f - 1.0f,
                i_Screen.y / static_cast<float>(PixelHeight()) * 2.0f - 1.0f);
  glm::vec3 local;  // in the camera's frame, z forward
  if (Orthographic) {
    local = glm::vec3(ndc.x * OrthographicSize * Aspect(), ndc.y * OrthographicSize, i_Screen.z);
  } else {
    float tanHalf = std::tan(glm::radians(FieldOfView) * 0.5f);
    // At 60° and z = 10 the picture's top edge lies tan 30° × 10 ≈ 5.77 m above the axis.
    local = glm::vec3(ndc.x * tanHalf * Aspect() * i_Screen.z, ndc.y * tanHalf * i_Screen.z, i_Screen.z);
  }
  const Transform& t = GetTransform();
  // Scale is left out here, as it is in WorldToCameraMatrix().
  return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(const glm::vec2& i_Screen) const {
  glm::vec3 nearPoint = ScreenToWorldPoint(glm::vec3(i_Screen, NearClipPlane));
  glm::vec3 farPoint = ScreenToWorldPoint(glm::vec3(i_Screen, NearClipPlane + 1.0f));
  // Orthographic rays are parallel; only their origin moves with the pixel.
  if (Orthographic) return Ray{nearPoint, GetTransform().Forward()};
  return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

std::vector<Camera*> Camera::AllCameras() {
  World* world = World::CurrentOrNull();
  return world ? AllCameras(*world) : std::vector<Camera*>{};
}

std::vector<Camera*> Camera::AllCameras(World& i_World) {
  std::vector<Camera*> cameras = i_World.FindObjectsOfType<Camera>();
  std::erase_if(cameras, [](Camera* c) { return !c->IsActiveAndEnabled(); });
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->Depth < b->Depth; });
  return cameras;
}

Camera* Camera::Main() {
  World* world = World::CurrentOrNull();
  if (!world) return nullptr;
  // The registry spans all worlds, hence the world check.
  for (Camera* c : Registry())
    if (c->IsActiveAndEnabled() && !c->GetGameObject().IsDestroying() && &c->GetGameObject().GetWorld() == world &&
        c->CompareTag("MainCamera"))
      return c;
  return nullptr;
}

}  // namespace engine
