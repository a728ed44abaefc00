#pragma once
// One Bullet dynamics world per engine world, stepped once per fixed step with the fixed
// delta time. Before the step, transforms moved since the last one are pushed to their
// bodies (kinematic bodies sweep, simulated ones are placed); after it, simulated bodies'
// poses are written to their transforms; then contact events go out, once per pair:
// OnTriggerEnter / Stay / Exit and OnCollisionEnter / Exit, to every enabled component of
// both objects (and of the object holding a collider's Rigidbody when that is another one).
// A pair whose collider is disabled or destroyed gets its Exit at once.
// Queries see bodies as of the last step, plus everything enabled since.
#include "engine/core/world.h"
#include "engine/physics/collision.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Rigidbody;
class Joint;

class PhysicsSystem final : public WorldSystem {
 public:
  static constexpr int k_Order = 100;  // after systems that move things in the physics step
  static constexpr int k_LayerCount = 32;

  PhysicsSystem();
  ~PhysicsSystem() override;

  // The world's physics, added on first use.
  static PhysicsSystem& Of(World& i_World);

  int Order() const override { return k_Order; }
  void PhysicsStep(World& i_World, float i_FixedDeltaTime) override;
  void OnObjectDestroyed(GameObject& i_Object) override;

  glm::vec3 Gravity() const;  // unit: m/s²; default (0, −9.81, 0)
  void SetGravity(const glm::vec3& i_Gravity);

  // i_Direction need not be unit length; a zero direction hits nothing.
  bool Raycast(const glm::vec3& i_Origin, const glm::vec3& i_Direction, float i_MaxDistance, RaycastHit* o_Hit,
               uint32_t i_LayerMask, bool i_IncludeTriggers);
  bool SphereCast(const glm::vec3& i_Origin, float i_Radius, const glm::vec3& i_Direction, float i_MaxDistance,
                  RaycastHit* o_Hit, uint32_t i_LayerMask, bool i_IncludeTriggers);
  // Colliders overlapping the sphere, each once, appended to o_Results; returns how many.
  size_t OverlapSphere(const glm::vec3& i_Centre, float i_Radius, std::vector<Collider*>& o_Results,
                       uint32_t i_LayerMask, bool i_IncludeTriggers);

  void IgnoreLayerCollision(int i_LayerA, int i_LayerB, bool i_Ignore);
  bool GetIgnoreLayerCollision(int i_LayerA, int i_LayerB) const;

  // Applies pending changes and pushes moved transforms now (the step does it by itself).
  void SyncTransforms();

  // Inspection for tests and benchmarks.
  size_t BodyCount() const;
  size_t ContactPairCount() const;
  btDiscreteDynamicsWorld& BulletWorld();

  // Internal to engine/physics (physics_impl.h).
  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class Joint;
  std::unique_ptr<Impl> m;
};

}  // namespace engine
