/*
 * Turns what each camera can see into a RenderQueue and passes it to the backend. Render and
 * RenderCameras both bracket their cameras with BeginFrame and EndFrame, and call Collect then
 * DrawCamera for one camera at a time. Collect fits the shadow box first, because caster culling
 * needs its frustum, then tests renderers against view and light and sorts what is left into
 * instanced groups. Blended submeshes get a group each so that they can be ordered by distance.
 * One queue member is refilled per camera, so its contents last only until the next Collect.
 */
#include "engine/render/render_system.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/trail_renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace engine {

namespace {

using Planes = std::array<glm::vec4, 6>;

// The six planes of a view-projection's frustum, normals inward.
Planes FrustumPlanes(const glm::mat4& i_ViewProjection) {
  // GLM matrices are column-major, so the transpose makes m[i] a row. A clip-space limit such as
  // -w <= x then reads as row 3 + row 0, and x <= w as row 3 - row 0.
  const glm::mat4 m = glm::transpose(i_ViewProjection);
  Planes planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  // With a unit normal, dot(normal, point) + w is a distance in metres, which the tests below
  // compare with box and sphere radii.
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  return planes;
}

// Projects the half extents onto each plane normal to get the box's reach r, and rejects only a
// box wholly behind one plane. For a unit cube and normal (1, 0, 0), r is 0.5: a centre 0.4 behind
// the plane is kept, 0.6 is rejected. A box beyond a frustum corner may still pass.
bool BoxInside(const Planes& i_Planes, const MeshBounds& i_Box) {
  const glm::vec3 c = i_Box.Center();
  const glm::vec3 e = i_Box.Size() * 0.5f;
  for (const glm::vec4& p : i_Planes) {
    float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  }
  return true;
}

// Whether a box's shadow, swept i_Length along i_Direction, can reach the view: the swept
// bounding sphere (a capsule) against each plane. Conservative: never drops a needed caster.
bool ShadowReachesView(const Planes& i_View, const MeshBounds& i_Box, const glm::vec3& i_Direction, float i_Length) {
  // Distance to a plane changes linearly from a to b, so if both end spheres are behind the same
  // plane, the whole sweep is too.
  const glm::vec3 a = i_Box.Center();
  const glm::vec3 b = a + i_Direction * i_Length;
  const float r = glm::length(i_Box.Size()) * 0.5f;
  for (const glm::vec4& p : i_View) {
    const glm::vec3 n(p);
    if (glm::dot(n, a) + p.w < -r && glm::dot(n, b) + p.w < -r) return false;
  }
  return true;
}

// Made on the first call and kept until exit, so the raw pointers that groups take to it stay
// valid from frame to frame.
const Material& DefaultMaterial() {
  static const std::shared_ptr<Material> k_Default = Material::Create(glm::vec4(1.0f), "Default");
  return *k_Default;
}

// Its edge is 1 m, so scaling by a particle's size gives that size in metres. Sharing one mesh
// address lets systems with the same material fall into one group.
const Mesh& ParticleCube() {
  static const std::shared_ptr<Mesh> k_Cube = Mesh::Create(MakeBox(glm::vec3(1.0f)), "ParticleCube");
  return *k_Cube;
}

// Meshes and materials are compared by address. Casts and Visible belong to the key because a
// whole group goes into Opaque, Casters or both, so its instances must agree on them.
struct GroupKey {
  const Mesh* MeshRef;
  uint32_t SubMesh;
  const Material* MaterialRef;
  bool Casts;
  bool Visible;
  bool operator==(const GroupKey&) const = default;
};
// Colliding hashes cost only time, since operator== settles whether two keys match.
struct GroupKeyHash {
  size_t operator()(const GroupKey& k) const {
    size_t h = std::hash<const void*>()(k.MeshRef);
    h ^= std::hash<const void*>()(k.MaterialRef) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= (static_cast<size_t>(k.SubMesh) << 2) ^ (k.Casts ? 1u : 0u) ^ (k.Visible ? 2u : 0u);
    return h;
  }
};

// Fits the sun's orthographic box around the part of the view that gets shadows, snapped to
// whole texels so the shadow edges do not crawl as the camera moves.
void FitShadow(const Camera& i_Camera, const Light& i_Light, RenderQueue& io_Queue) {
  const RenderSettingsData& settings = RenderSettings::Current();
  const Transform& t = i_Camera.GetTransform();
  const float nearD = i_Camera.NearClipPlane;
  const float farD = std::min(i_Camera.FarClipPlane, settings.ShadowDistance);
  std::array<glm::vec3, 8> corners;
  int n = 0;
  for (float d : {nearD, farD}) {
    // Half height of the view at depth d: with a 60 degree field of view and d = 10, h = 10 *
    // tan(30°), about 5.77. An orthographic view has the same height at both depths.
    float h = i_Camera.Orthographic ? i_Camera.OrthographicSize : d * std::tan(glm::radians(i_Camera.FieldOfView) * 0.5f);
    float w = h * i_Camera.Aspect();
    for (float sy : {-1.0f, 1.0f})
      for (float sx : {-1.0f, 1.0f}) corners[n++] = t.Position() + t.Rotation() * glm::vec3(sx * w, sy * h, d);
  }
  // A sphere around the corners keeps its radius when the camera turns, so the shadow texel size
  // stays constant as well.
  glm::vec3 center(0.0f);
  for (const glm::vec3& c : corners) center += c;
  center /= 8.0f;
  float radius = 0.0f;
  for (const glm::vec3& c : corners) radius = std::max(radius, glm::distance(c, center));
  // Rounds up to the next quarter metre, for example 10.1 to 10.25, so the sphere still holds all
  // eight corners.
  radius = std::ceil(radius * 4.0f) / 4.0f;  // quantised so the texel size does not wobble

  const glm::vec3 dir = glm::normalize(i_Light.Direction());
  // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical sun
  // uses z instead.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const int size = std::max(256, settings.ShadowMapSize);
  const float texel = 2.0f * radius / static_cast<float>(size);
  // The light's eye stays at the world origin. The texel grid then depends only on the sun's
  // direction, which is what makes the snapping below hold still while the camera moves.
  glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), dir, up);
  glm::vec3 lc = glm::vec3(lightView * glm::vec4(center, 1.0f));
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  constexpr float k_Behind = 60.0f;  // casters this far towards the sun still throw shadows in
  // The light view looks down -z, so -lc.z is the centre's depth along the sunlight. Only the near
  // side is extended, towards the sun.
  glm::mat4 projection = glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                    -lc.z - radius - k_Behind, -lc.z + radius);
  io_Queue.LightViewProjection = projection * lightView;
  io_Queue.ShadowTexelWorld = texel;
  io_Queue.HasShadows = true;
}

}  // namespace

// LightViewProjection and ShadowTexelWorld keep their old values and mean something only while
// HasShadows is true. Clearing the vectors keeps their capacity for the next camera.
void RenderQueue::Clear() {
  View = nullptr;
  Sun = nullptr;
  Instances.clear();
  Opaque.clear();
  Casters.clear();
  Transparent.clear();
  ParticleSystems.clear();
  Trails.clear();
  HasShadows = false;
}

// A null argument is replaced here, so the other methods can use m_Backend without checking it.
RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> i_Backend) : m_Backend(std::move(i_Backend)) {
  if (!m_Backend) m_Backend = std::make_unique<NullRenderBackend>();
}

void RenderSystem::Collect(World& i_World, Camera& i_Camera, RenderQueue& o_Queue) {
  o_Queue.Clear();
  o_Queue.View = &i_Camera;
  Light* sun = Light::Main(i_World);
  o_Queue.Sun = sun;
  if (sun && i_Camera.Shadows && sun->Shadows != eLightShadows::None && sun->ShadowStrength > 0.0f)
    FitShadow(i_Camera, *sun, o_Queue);
  const Planes view = FrustumPlanes(i_Camera.ViewProjectionMatrix());
  // Without shadows this matrix may be left from an earlier camera; the planes are read only
  // behind the HasShadows test.
  const Planes light = FrustumPlanes(o_Queue.LightViewProjection);
  const glm::vec3 eye = i_Camera.GetTransform().Position();
  const glm::vec3 sunDirection = sun ? glm::normalize(sun->Direction()) : glm::vec3(0, -1, 0);
  const float shadowReach = RenderSettings::Current().ShadowDistance;

  struct Item {
    uint32_t Group;
    InstanceData Data;
  };
  // Scratch buffers that keep their memory between calls. They must be emptied first, as they
  // still hold the previous camera's items and pointers.
  static thread_local std::vector<Item> s_Items;
  static thread_local std::unordered_map<GroupKey, uint32_t, GroupKeyHash> s_Groups;
  static thread_local std::vector<GroupKey> s_Keys;
  s_Items.clear();
  s_Groups.clear();
  s_Keys.clear();
  // Numbers groups 0, 1, 2 in the order they are first seen, so a group number is also its index
  // in s_Keys.
  auto groupFor = [&](const GroupKey& i_Key) {
    auto [it, added] = s_Groups.try_emplace(i_Key, static_cast<uint32_t>(s_Keys.size()));
    if (added) s_Keys.push_back(i_Key);
    return it->second;
  };

  int culled = 0;
  for (MeshRenderer* r : i_World.FindObjectsOfType<MeshRenderer>()) {
    if (!r->IsActiveAndEnabled() || !r->SharedMesh()) continue;
    // Masking with 31 keeps the shift inside 32 bits: layer 33 tests bit 1.
    if (!(i_Camera.CullingMask & (1u << (r->GetGameObject().Layer() & 31)))) continue;
    const Mesh& mesh = *r->SharedMesh();
    if (mesh.Data().IsEmpty()) continue;
    MeshBounds box = r->WorldBounds();
    bool visible = BoxInside(view, box);
    // A renderer outside the view is still collected when its shadow can fall into it.
    bool casts = o_Queue.HasShadows && r->CastShadows && BoxInside(light, box) &&
                 (visible || ShadowReachesView(view, box, sunDirection, shadowReach));
    if (!visible && !casts) {
      ++culled;
      continue;
    }
    const glm::mat4& model = r->GetTransform().LocalToWorldMatrix();
    for (uint32_t s = 0; s < mesh.SubMeshCount(); ++s) {
      if (mesh.Data().SubMeshes[s].empty()) continue;
      const Material* material = r->MaterialFor(s);
      if (!material) material = &DefaultMaterial();
      if (material->BlendMode != eBlendMode::Opaque) {
        if (!visible) continue;
        // FirstInstance is the size before the push below, so the group must be added before its
        // instance.
        o_Queue.Transparent.push_back(DrawGroup{&mesh, s, material, false, o_Queue.Instances.size(), 1,
                                                glm::distance(eye, box.Center())});
        o_Queue.Instances.push_back(InstanceData{model, glm::vec4(1.0f)});
        continue;
      }
      uint32_t g = groupFor(GroupKey{&mesh, s, material, casts, visible});
      s_Items.push_back(Item{g, InstanceData{model, glm::vec4(1.0f)}});
    }
  }

  for (ParticleSystem* ps : i_World.FindObjectsOfType<ParticleSystem>()) {
    if (!ps->IsActiveAndEnabled() || ps->ParticleCount() == 0) continue;
    if (!(i_Camera.CullingMask & (1u << (ps->GetGameObject().Layer() & 31)))) continue;
    if (ps->RenderMode == eParticleRenderMode::Billboard) {
      o_Queue.ParticleSystems.push_back(ps);
      continue;
    }
    const Material* material = ps->SharedMaterial ? ps->SharedMaterial.get() : &DefaultMaterial();
    uint32_t g = groupFor(GroupKey{&ParticleCube(), 0, material, false, true});
    for (const Particle& p : ps->Particles()) {
      float size = ps->SizeOf(p);
      if (size <= 0.0f) continue;
      glm::mat4 m = glm::translate(glm::mat4(1.0f), ps->WorldPosition(p)) *
                    glm::mat4_cast(glm::angleAxis(glm::radians(p.Rotation), p.Axis)) *
                    glm::scale(glm::mat4(1.0f), glm::vec3(size));
      s_Items.push_back(Item{g, InstanceData{m, ps->ColorOf(p)}});
    }
  }
  for (TrailRenderer* trail : i_World.FindObjectsOfType<TrailRenderer>()) {
    // A ribbon needs two points, and the head counts as one: a single dropped point plus the head
    // is enough.
    if (!trail->IsActiveAndEnabled() || trail->PositionCount() + (trail->HasHead() ? 1 : 0) < 2) continue;
    if (!(i_Camera.CullingMask & (1u << (trail->GetGameObject().Layer() & 31)))) continue;
    o_Queue.Trails.push_back(trail);
  }

  // Counting sort of the items by group: every group's instances end up contiguous.
  std::vector<size_t> counts(s_Keys.size(), 0);
  for (const Item& item : s_Items) ++counts[item.Group];
  std::vector<size_t> starts(s_Keys.size(), 0);
  // Blended instances already fill the front of the array, so grouped ones start after them. With
  // base 4 and counts 2 and 3, starts are 4 and 6 and the final size is 9.
  size_t base = o_Queue.Instances.size();
  size_t running = base;
  for (size_t g = 0; g < s_Keys.size(); ++g) {
    starts[g] = running;
    running += counts[g];
  }
  o_Queue.Instances.resize(running);
  // The cursors advance while filling; starts must stay unchanged for FirstInstance below.
  std::vector<size_t> cursor = starts;
  for (const Item& item : s_Items) o_Queue.Instances[cursor[item.Group]++] = item.Data;
  for (size_t g = 0; g < s_Keys.size(); ++g) {
    const GroupKey& k = s_Keys[g];
    DrawGroup group{k.MeshRef, k.SubMesh, k.MaterialRef, !k.Visible, starts[g], counts[g], 0.0f};
    if (k.Visible) o_Queue.Opaque.push_back(group);
    if (k.Casts) o_Queue.Casters.push_back(group);
  }
  // Only the groups are reordered. Their instances stay put, so FirstInstance remains right.
  std::sort(o_Queue.Transparent.begin(), o_Queue.Transparent.end(),
            [](const DrawGroup& a, const DrawGroup& b) { return a.SortDistance > b.SortDistance; });
  m_Stats.Culled += culled;
}

void RenderSystem::Render(World& i_World) {
  // Reset before the null check, so a null backend reports zeros.
  m_Stats = RenderStats{};
  if (m_Backend->IsNull()) return;
  m_Backend->BeginFrame(i_World);
  std::vector<Camera*> cameras = Camera::AllCameras(i_World);
  // Cameras that fill textures first, so the screen's cameras (and the interface) can show them.
  std::stable_partition(cameras.begin(), cameras.end(), [](Camera* c) { return c->TargetTexture != nullptr; });
  for (Camera* camera : cameras) {
    Collect(i_World, *camera, m_Queue);
    m_Backend->DrawCamera(m_Queue, m_Stats);
    ++m_Stats.Cameras;
  }
  m_Backend->EndFrame(i_World, m_Stats);
}

// Draws in the caller's order, skips null entries and leaves the statistics of the last Render in
// place to add to them.
void RenderSystem::RenderCameras(World& i_World, const std::vector<Camera*>& i_Cameras) {
  if (m_Backend->IsNull() || i_Cameras.empty()) return;
  m_Backend->BeginFrame(i_World);
  for (Camera* camera : i_Cameras) {
    if (!camera) continue;
    Collect(i_World, *camera, m_Queue);
    m_Backend->DrawCamera(m_Queue, m_Stats);
    ++m_Stats.Cameras;
  }
  m_Backend->EndFrame(i_World, m_Stats);
}

}  // namespace engine
