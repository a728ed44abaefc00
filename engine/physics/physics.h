#pragma once
// Physics queries and settings of the current world (World::Current()).
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

class Physics {
 public:
  static constexpr int k_IgnoreRaycastLayer = 2;
  static constexpr uint32_t k_AllLayers = 0xFFFFFFFFu;
  static constexpr uint32_t k_DefaultRaycastLayers = ~(1u << k_IgnoreRaycastLayer);
  static constexpr float k_Infinity = std::numeric_limits<float>::infinity();

  static glm::vec3 Gravity();
  static void SetGravity(const glm::vec3& i_Gravity);

  // The nearest collider along the ray within i_MaxDistance (unit: m). Layers are bits of
  // i_LayerMask (1 << layer); triggers are hit unless i_IncludeTriggers is false.
  static bool Raycast(const glm::vec3& i_Origin, const glm::vec3& i_Direction, float i_MaxDistance, RaycastHit& o_Hit,
                      uint32_t i_LayerMask = k_DefaultRaycastLayers, bool i_IncludeTriggers = true);
  static bool Raycast(const glm::vec3& i_Origin, const glm::vec3& i_Direction, float i_MaxDistance = k_Infinity,
                      uint32_t i_LayerMask = k_DefaultRaycastLayers, bool i_IncludeTriggers = true);
  // A sphere of i_Radius swept along the ray.
  static bool SphereCast(const glm::vec3& i_Origin, float i_Radius, const glm::vec3& i_Direction, float i_MaxDistance,
                         RaycastHit& o_Hit, uint32_t i_LayerMask = k_DefaultRaycastLayers,
                         bool i_IncludeTriggers = true);
  // Colliders overlapping the sphere (cleared first).
  static std::vector<Collider*> OverlapSphere(const glm::vec3& i_Centre, float i_Radius,
                                              uint32_t i_LayerMask = k_AllLayers, bool i_IncludeTriggers = true);

  // Layers 0..31; pairs of ignored layers neither collide nor report contacts.
  static void IgnoreLayerCollision(int i_LayerA, int i_LayerB, bool i_Ignore = true);
  static bool GetIgnoreLayerCollision(int i_LayerA, int i_LayerB);
  static void SyncTransforms();
};

}  // namespace engine
