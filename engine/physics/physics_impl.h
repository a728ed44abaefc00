#pragma once
// Internal to engine/physics: the Bullet world behind PhysicsSystem and its bookkeeping.
//
// Design notes:
// - Every simulated or kinematic Rigidbody is one btRigidBody. One solid collider is used as
//   the body's shape directly; several form a btCompoundShape whose frame is their principal
//   axes, so the centre of mass is where the colliders are. The offset from the transform's
//   frame to the Bullet frame is kept per body.
// - Static colliders and all triggers are stand-alone btCollisionObjects. A trigger that
//   belongs to a body follows its own transform (which follows the body), so one contact
//   mechanism serves both: after each step the dispatcher's manifolds give the touching
//   pairs, turned into collider pairs, sorted, and merged with the previous step's pairs.
// - Which pairs are tested at all is decided by the broadphase filter (layers, static
//   against static, a body against its own triggers), so a manifold is always worth an event.
// - Adding and rebuilding are deferred to Flush() (before a step or a query) so that a
//   component's settings can be changed freely right after it is added; removal is
//   immediate, and a removed collider's announced pairs get their Exit at once.
#include "engine/physics/box_trigger_overlap.h"
#include "engine/physics/capsule_box_collision.h"
#include "engine/physics/collider.h"
#include "engine/physics/hull_box_collision.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace engine::physics_detail {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const glm::vec3& i_Position, const glm::quat& i_Rotation) {
  return btTransform(ToBt(i_Rotation), ToBt(i_Position));
}

constexpr uint32_t k_NoSlot = UINT32_MAX;

struct PairEntry {
  uint32_t SlotA = 0, SlotB = 0;  // SlotA < SlotB
  uint32_t GenA = 0, GenB = 0;
  Collider* A = nullptr;
  Collider* B = nullptr;
  glm::vec3 Point{0.0f};
  glm::vec3 Normal{0.0f};  // from B toward A
  bool Trigger = false;
  bool Announced = false;  // Enter was delivered (to side A; side B too when HeardB)
  bool HeardB = false;
  bool Dead = false;  // a side left; its Exit, if due, is already queued
};

enum class eContactEvent : uint8_t { Enter, Stay, Exit };

struct PendingEvent {
  eContactEvent Kind = eContactEvent::Enter;
  uint32_t Live = 0;  // index into the live pairs for Enter / Stay
  PairEntry Pair;     // the pair itself for Exit
};

struct Slot {
  Collider* Ptr = nullptr;
  uint32_t Generation = 0;
};

struct PairFilter : btOverlapFilterCallback {
  const uint32_t* CollideMask = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* i_P0, btBroadphaseProxy* i_P1) const override;
};

}  // namespace engine::physics_detail

namespace engine {

struct PhysicsSystem::Impl {
  Impl();
  ~Impl();

  // Registration (components' enable / disable / destruction).
  void RegisterCollider(Collider& i_Collider);
  void UnregisterCollider(Collider& i_Collider, bool i_DeliverExits);
  void ForgetCollider(Collider& i_Collider);  // from the destructor
  void RegisterBody(Rigidbody& i_Body);
  void UnregisterBody(Rigidbody& i_Body);
  void ForgetBody(Rigidbody& i_Body);
  void RegisterJoint(Joint& i_Joint);
  void UnregisterJoint(Joint& i_Joint);
  void QueueCollider(Collider& i_Collider);
  void QueueBody(Rigidbody& i_Body);

  // Building.
  void Flush();
  void PrepareCollider(Collider& i_Collider);
  void DetachCollider(Collider& i_Collider);
  void BuildStandalone(Collider& i_Collider);
  void RemoveStandalone(Collider& i_Collider);
  void BuildBody(Rigidbody& i_Body);
  void RemoveBody(Rigidbody& i_Body);
  void SwitchKinematic(Rigidbody& i_Body);
  void BuildJoints();
  void DropJoints(const Rigidbody& i_Body);
  void Readd(btCollisionObject& i_Object);
  // Bodies asleep against i_Object wake: it is going, moving or changing what it meets.
  void WakeTouching(const btCollisionObject& i_Object);
  void RefreshLayers(int i_LayerA, int i_LayerB);

  // The step.
  void PushPoses();
  void PullPoses();
  void CollectPairs();
  void Deliver();
  void DeliverPendingExits();
  // i_Live: the live pair an Enter marks as heard, side by side.
  void DeliverPair(const physics_detail::PairEntry& i_Pair, physics_detail::eContactEvent i_Kind,
                   physics_detail::PairEntry* i_Live);
  void DeliverSide(Collider& i_Self, Collider& i_Other, physics_detail::eContactEvent i_Kind, bool i_Trigger,
                   const Collision* i_Collision);
  bool SlotValid(uint32_t i_Slot, uint32_t i_Generation) const {
    return i_Slot < Slots.size() && Slots[i_Slot].Ptr && Slots[i_Slot].Generation == i_Generation;
  }
  glm::vec3 VelocityAt(const Collider& i_Collider, const glm::vec3& i_Point) const;
  // The collider of a proxy hit on compound child i_Index (−1: not a compound).
  static Collider* ColliderAt(const PhysicsProxy& i_Proxy, int i_Index);
  static const PhysicsProxy* ProxyOf(const btCollisionObject* i_Object) {
    return i_Object ? static_cast<const PhysicsProxy*>(i_Object->getUserPointer()) : nullptr;
  }

  btDefaultCollisionConfiguration Config;
  // Registered with the dispatcher.
  physics_detail::CapsuleBoxAlgorithm::CreateFunc CapsuleBox, BoxCapsule;
  physics_detail::BoxTriggerOverlapAlgorithm::CreateFunc BoxBox;
  physics_detail::HullBoxAlgorithm::CreateFunc HullBox, BoxHull;
  btCollisionDispatcher Dispatcher{&Config};
  btDbvtBroadphase Broadphase;
  btSequentialImpulseConstraintSolver Solver;
  btDiscreteDynamicsWorld DynamicsWorld{&Dispatcher, &Broadphase, &Solver, &Config};
  physics_detail::PairFilter Filter;
  btCompoundShape EmptyShape{false, 0};
  uint32_t CollideMask[k_LayerCount];
  glm::vec3 Gravity{0.0f, -9.81f, 0.0f};

  std::vector<physics_detail::Slot> Slots;
  std::vector<uint32_t> FreeSlots;
  std::vector<physics_detail::PairEntry> Pairs;    // live pairs of the last step, sorted
  std::vector<physics_detail::PairEntry> Current;  // scratch for the step being collected
  std::vector<physics_detail::PendingEvent> Events;
  std::vector<physics_detail::PairEntry> PendingExits;
  bool Delivering = false;

  std::vector<Collider*> DirtyColliders;
  std::vector<Rigidbody*> DirtyBodies;
  std::vector<Rigidbody*> Bodies;     // in the world, parents before children
  std::vector<Collider*> Standalone;  // in the world: static colliders and triggers
  std::vector<Joint*> Joints;         // registered
  std::vector<Collider*> ScratchTriggers;
  std::vector<btScalar> ScratchMasses;
  uint64_t StepCount = 0;
  bool JointsPending = false;
  bool Flushing = false;
};

}  // namespace engine
