#pragma once
// Draws the world's cameras at phase 6 of the frame (order 100: before the interface at 200).
// Collection (visible renderers, instancing groups) is shared; a backend turns it into
// pictures. The null backend of headless worlds collects nothing and draws nothing, while the
// components (particles, trails) keep simulating in their own updates.
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class ParticleSystem;
class TrailRenderer;
class Light;

struct RenderStats {
  int Cameras = 0;
  int DrawCalls = 0;     // every draw call of the frame, shadow pass included
  int ShadowDrawCalls = 0;
  int Instances = 0;     // mesh instances drawn in colour passes
  int Culled = 0;        // renderers outside every camera's view
  int Triangles = 0;
  int Particles = 0;
};

// One instanced draw: every visible renderer with this mesh, submesh and material.
struct DrawGroup {
  const Mesh* MeshRef = nullptr;
  uint32_t SubMesh = 0;
  const Material* MaterialRef = nullptr;
  bool ShadowOnly = false;  // a caster outside the view
  size_t FirstInstance = 0;  // into RenderQueue::Instances
  size_t InstanceCount = 0;
  float SortDistance = 0.0f;  // blended groups draw far to near
};

struct InstanceData {
  glm::mat4 Model{1.0f};
  glm::vec4 Color{1.0f};  // multiplies the material colour (particles drawn as cubes)
};

// What one camera sees, ready for a backend.
struct RenderQueue {
  Camera* View = nullptr;
  Light* Sun = nullptr;
  std::vector<InstanceData> Instances;
  std::vector<DrawGroup> Opaque;       // drawn lit and casting
  std::vector<DrawGroup> Casters;      // extra shadow casters (outside the view or no colour)
  std::vector<DrawGroup> Transparent;  // sorted far to near
  std::vector<ParticleSystem*> ParticleSystems;
  std::vector<TrailRenderer*> Trails;
  glm::mat4 LightViewProjection{1.0f};
  float ShadowTexelWorld = 0.0f;  // size of one shadow texel, unit: m
  bool HasShadows = false;
  void Clear();
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool IsNull() const { return false; }
  virtual void BeginFrame(World&) {}
  virtual void DrawCamera(const RenderQueue& i_Queue, RenderStats& io_Stats) = 0;
  virtual void EndFrame(World&, RenderStats&) {}
};

class NullRenderBackend : public RenderBackend {
 public:
  bool IsNull() const override { return true; }
  void DrawCamera(const RenderQueue&, RenderStats&) override {}
};

class RenderSystem : public WorldSystem {
 public:
  static constexpr int k_Order = 100;
  // Without a backend the system is the null one.
  explicit RenderSystem(std::unique_ptr<RenderBackend> i_Backend = nullptr);
  int Order() const override { return k_Order; }
  void Render(World& i_World) override;
  // Draws only these cameras, now, outside the frame's render: pictures taken once (thumbnails)
  // need neither the rest of the world's cameras nor a whole frame. Their stats add to the
  // frame's.
  void RenderCameras(World& i_World, const std::vector<Camera*>& i_Cameras);

  const RenderStats& LastFrameStats() const { return m_Stats; }
  RenderBackend& Backend() const { return *m_Backend; }
  // Builds the queue of one camera (tests read what would be drawn).
  void Collect(World& i_World, Camera& i_Camera, RenderQueue& o_Queue);

 private:
  std::unique_ptr<RenderBackend> m_Backend;
  RenderStats m_Stats;
  RenderQueue m_Queue;
};

}  // namespace engine
