/*
 * Runs the physics of one world: it turns colliders, bodies and joints into Bullet objects, steps
 * them, and reports contacts to component hooks. Components only register and queue; Flush builds
 * colliders, then bodies, then joints, since each stage needs the one before. A step pushes
 * changed transforms into Bullet, simulates, writes poses back, merges the manifolds with the last
 * step's pairs into events, and delivers them. Hooks may remove colliders meanwhile, so pairs
 * carry slot generations and are marked dead instead of being erased.
 */
#include "engine/physics/physics_system.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_impl.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

using namespace physics_detail;

namespace {

// A position and rotation without scale, because scale is baked into the collision shapes.
struct Pose {
  glm::vec3 Position{0.0f};
  glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

Pose TransformPose(const Transform& i_Transform) { return {i_Transform.Position(), i_Transform.Rotation()}; }
// World pose of the collider's centre, where its shape's origin sits in Bullet.
Pose ColliderPose(const Collider& i_Collider) {
  const Transform& t = i_Collider.GetTransform();
  return {t.TransformPoint(i_Collider.Center()), t.Rotation()};
}
// i_Pose expressed in i_Frame.
Pose Relative(const Pose& i_Frame, const Pose& i_Pose) {
  // With a frame at (10, 0, 0) turned 90 degrees about Y, a pose at (10, 0, -2) becomes (2, 0, 0)
  // locally.
  const glm::quat inv = glm::inverse(i_Frame.Rotation);
  return {inv * (i_Pose.Position - i_Frame.Position), glm::normalize(inv * i_Pose.Rotation)};
}
// Undoes Relative: composing a frame with a pose relative to it gives the pose back.
Pose Compose(const Pose& i_Frame, const Pose& i_Local) {
  return {i_Frame.Position + i_Frame.Rotation * i_Local.Position, glm::normalize(i_Frame.Rotation * i_Local.Rotation)};
}
Pose Inverse(const Pose& i_Pose) {
  const glm::quat inv = glm::inverse(i_Pose.Rotation);
  return {inv * -i_Pose.Position, inv};
}
btTransform ToBt(const Pose& i_Pose) { return physics_detail::ToBt(i_Pose.Position, i_Pose.Rotation); }
Pose ToPose(const btTransform& i_Transform) {
  return {ToGlm(i_Transform.getOrigin()), ToGlm(i_Transform.getRotation())};
}
// Tolerant comparison, so rounding in the transform hierarchy does not trigger rebuilds. The
// absolute dot product treats q and -q as the same rotation; the bound allows about 0.16 degrees.
bool SamePose(const Pose& a, const Pose& b) {
  constexpr float k_Epsilon = 1e-5f;
  const glm::vec3 d = glm::abs(a.Position - b.Position);
  return d.x < k_Epsilon && d.y < k_Epsilon && d.z < k_Epsilon &&
         std::abs(glm::dot(a.Rotation, b.Rotation)) > 1.0f - 1e-6f;
}

// Mirrored scales count by size alone, since shapes have no negative extent.
glm::vec3 AbsScale(const Transform& i_Transform) { return glm::abs(i_Transform.LossyScale()); }
int LayerOf(const GameObject& i_Object) { return std::clamp(i_Object.Layer(), 0, PhysicsSystem::k_LayerCount - 1); }
// Number of ancestors, 0 for a root; it orders Bodies so that parents precede children.
int DepthOf(const Transform& i_Transform) {
  int depth = 0;
  for (const Transform* t = i_Transform.Parent(); t; t = t->Parent()) ++depth;
  return depth;
}

// All bits set, so Bullet's own group test lets every pair through and PairFilter alone decides.
constexpr int k_AllGroups = -1;
constexpr float k_Friction = 0.6f;
// Under both for half a second, a body sleeps. A ragdoll at rest on the floor keeps twitching
// at its joint limits well above 0.2 rad/s, so the angular bound is looser; Bullet's own wait
// of two seconds kept every thrown ragdoll awake for most of the time it is simulated.
constexpr float k_SleepLinear = 0.2f;   // unit: m/s
constexpr float k_SleepAngular = 1.0f;  // unit: rad/s
constexpr float k_SleepAfter = 0.5f;    // unit: s

const char* HookName(eContactEvent i_Kind, bool i_Trigger) {
  switch (i_Kind) {
    case eContactEvent::Enter:
      return i_Trigger ? "OnTriggerEnter" : "OnCollisionEnter";
    case eContactEvent::Stay:
      return i_Trigger ? "OnTriggerStay" : "OnCollisionStay";
    case eContactEvent::Exit:
      return i_Trigger ? "OnTriggerExit" : "OnCollisionExit";
  }
  return "";
}

// Removes the first match and keeps the order of the rest, which Bodies relies on. A value that is
// absent changes nothing.
template <class T>
void EraseValue(std::vector<T*>& io_List, const T* i_Value) {
  if (auto it = std::find(io_List.begin(), io_List.end(), i_Value); it != io_List.end()) io_List.erase(it);
}

}  // namespace

// ---- Filter ----------------------------------------------------------------------------------

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* i_P0, btBroadphaseProxy* i_P1) const {
  // Runs when the broadphase finds a new overlap, not on each step. A change to a layer, mask or
  // IsDynamic therefore affects existing pairs only once the object is added again.
  const auto* a = PhysicsSystem::Impl::ProxyOf(static_cast<const btCollisionObject*>(i_P0->m_clientObject));
  const auto* b = PhysicsSystem::Impl::ProxyOf(static_cast<const btCollisionObject*>(i_P1->m_clientObject));
  // Objects without a proxy of ours follow Bullet's usual group and mask rule.
  if (!a || !b)
    return (i_P0->m_collisionFilterGroup & i_P1->m_collisionFilterMask) != 0 &&
           (i_P1->m_collisionFilterGroup & i_P0->m_collisionFilterMask) != 0;
  if (a->Body && a->Body == b->Body) return false;  // a body's own colliders and triggers
  // Reading a's row is enough because IgnoreLayerCollision writes both rows.
  if (((CollideMask[a->Layer] >> b->Layer) & 1u) == 0) return false;
  if (a->IsTrigger || b->IsTrigger) return a->Body || b->Body;  // a trigger needs a body on one side
  return a->IsDynamic || b->IsDynamic;                          // nothing moves static or kinematic against each other
}

// ---- Impl ------------------------------------------------------------------------------------

PhysicsSystem::Impl::Impl() {
  std::fill(std::begin(CollideMask), std::end(CollideMask), 0xFFFFFFFFu);
  // The filter reads this array through a pointer, so later mask changes need no new registration.
  Filter.CollideMask = CollideMask;
  DynamicsWorld.getPairCache()->setOverlapFilterCallback(&Filter);
  // Characters and limbs on floors and props: closed-form contacts instead of the general test.
  BoxCapsule.m_swapped = true;
  // The dispatcher keeps pointers to these creators. They are declared before it in Impl and so
  // outlive it.
  Dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &CapsuleBox);
  Dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &BoxCapsule);
  // Box triggers (blades, hit boxes) only need to know they overlap.
  BoxBox.Solid = Config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
  Dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &BoxBox);
  // Cut pieces on floors, walls and crates.
  HullBox.General = Config.getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
  // The fallback comes from Config, whose table still holds Bullet's stock algorithm after the
  // dispatcher's entry is replaced.
  BoxHull.General = Config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE);
  BoxHull.m_swapped = true;
  Dispatcher.registerCollisionCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &HullBox);
  Dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE, &BoxHull);
  // Static and sleeping objects keep their boxes; moved ones are updated one by one.
  DynamicsWorld.setForceUpdateAllAabbs(false);
  // A moving object's broadphase box reaches half its size ahead, so a body driving on is not
  // re-sorted into the tree every step.
  Broadphase.m_prediction = 0.5f;
  DynamicsWorld.setGravity(physics_detail::ToBt(Gravity));
  gDeactivationTime = k_SleepAfter;  // Bullet keeps it process-wide; every world sets the same
}

PhysicsSystem::Impl::~Impl() {
  // Components normally leave before the system goes; whatever is left is taken out here so
  // that Bullet never points at freed objects.
  for (Joint* j : Joints)
    if (j->m_Constraint) {
      // Constraints go first, while the bodies they point to are still in the world.
      DynamicsWorld.removeConstraint(j->m_Constraint.get());
      j->m_Constraint.reset();
      j->m_System = nullptr;
    }
  for (Rigidbody* b : Bodies) DynamicsWorld.removeRigidBody(b->m_Body.get());
  for (Collider* c : Standalone) DynamicsWorld.removeCollisionObject(c->m_Object.get());
}

// Finds which collider a hit belongs to. Children are added to the compound in m_Solids order, so
// child 2 is m_Solids[2]. A body with one solid has no compound and no usable index, hence the
// fall back to the first; a body with no solids gives null.
Collider* PhysicsSystem::Impl::ColliderAt(const PhysicsProxy& i_Proxy, int i_Index) {
  if (i_Proxy.Single) return i_Proxy.Single;
  if (!i_Proxy.Body) return nullptr;
  const auto& solids = i_Proxy.Body->m_Solids;
  if (i_Index >= 0 && static_cast<size_t>(i_Index) < solids.size()) return solids[static_cast<size_t>(i_Index)];
  return solids.empty() ? nullptr : solids.front();
}

// The flag keeps a collider in the list once however many settings change before the next Flush.
void PhysicsSystem::Impl::QueueCollider(Collider& c) {
  if (c.m_Queued) return;
  c.m_Queued = true;
  DirtyColliders.push_back(&c);
}

void PhysicsSystem::Impl::QueueBody(Rigidbody& b) {
  if (b.m_Queued) return;
  b.m_Queued = true;
  DirtyBodies.push_back(&b);
}

// Gives the collider a slot, reusing freed ones. The generation tells occupants apart: slot 3 at
// generation 0 is freed and becomes 1, so a pair recorded with 3/0 fails SlotValid even after a
// new collider moves in.
void PhysicsSystem::Impl::RegisterCollider(Collider& c) {
  if (c.m_Slot != k_NoSlot) return;
  uint32_t slot;
  if (!FreeSlots.empty()) {
    slot = FreeSlots.back();
    FreeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(Slots.size());
    Slots.emplace_back();
  }
  Slots[slot].Ptr = &c;
  c.m_Slot = slot;
  c.m_SlotGeneration = Slots[slot].Generation;
  c.m_ShapeDirty = true;
  QueueCollider(c);
}

// Takes a collider out at once. The order matters: the Bullet objects using its shape go before
// the shape does, and the slot numbers are copied before they are cleared because the pair search
// still needs them.
void PhysicsSystem::Impl::UnregisterCollider(Collider& c, bool i_DeliverExits) {
  if (c.m_Slot == k_NoSlot) return;
  DetachCollider(c);
  if (c.m_Queued) {
    // The queue holds a bare pointer, so the entry has to go with the collider.
    EraseValue(DirtyColliders, &c);
    c.m_Queued = false;
  }
  c.m_Shape.reset();
  const uint32_t slot = c.m_Slot;
  const uint32_t generation = c.m_SlotGeneration;
  Slots[slot].Ptr = nullptr;
  ++Slots[slot].Generation;
  FreeSlots.push_back(slot);
  c.m_Slot = k_NoSlot;
  for (PairEntry& e : Pairs) {
    if (e.Dead) continue;
    if ((e.SlotA == slot && e.GenA == generation) || (e.SlotB == slot && e.GenB == generation)) {
      // Marked rather than erased, because events being delivered refer to Pairs by index.
      // CollectPairs drops dead entries on the next step.
      e.Dead = true;
      // Without a delivered Enter there is no Exit to send.
      if (e.Announced && i_DeliverExits) PendingExits.push_back(e);
    }
  }
  // Inside a hook this returns at once, and the running delivery sends the exits when it is done.
  if (i_DeliverExits) DeliverPendingExits();
}

// For a collider being destroyed: no Exit is sent on its behalf, and stored pointers to it are
// cleared so that queued events skip it.
void PhysicsSystem::Impl::ForgetCollider(Collider& c) {
  UnregisterCollider(c, false);
  // Events still waiting for delivery must not reach a deleted collider.
  for (PendingEvent& ev : Events) {
    if (ev.Pair.A == &c) ev.Pair.A = nullptr;
    if (ev.Pair.B == &c) ev.Pair.B = nullptr;
  }
  for (PairEntry& e : PendingExits) {
    if (e.A == &c) e.A = nullptr;
    if (e.B == &c) e.B = nullptr;
  }
  if (c.m_Body) {
    EraseValue(c.m_Body->m_Attached, &c);
    c.m_Body = nullptr;
  }
}

// Queues the body and the registered colliders below it; PrepareCollider then finds out again
// which body each one belongs to.
void PhysicsSystem::Impl::RegisterBody(Rigidbody& b) {
  if (b.m_Registered) return;
  b.m_Registered = true;
  QueueBody(b);
  // Colliders below may so far be static or belong to a body further up.
  std::vector<Collider*> below;
  b.GetGameObject().GetComponentsInChildren<Collider>(below);
  for (Collider* c : below)
    if (c->m_Slot != k_NoSlot) QueueCollider(*c);
}

// Takes the body out but keeps m_Attached, so registering it again can rebuild from the same
// colliders.
void PhysicsSystem::Impl::UnregisterBody(Rigidbody& b) {
  if (!b.m_Registered) return;
  if (b.m_Body) {
    // Saved here because m_Body is freed below; BuildBody hands these velocities to the next
    // btRigidBody.
    b.m_Velocity = ToGlm(b.m_Body->getLinearVelocity());
    b.m_AngularVelocity = ToGlm(b.m_Body->getAngularVelocity());
  }
  RemoveBody(b);
  DropJoints(b);  // also those waiting for this body
  b.m_Body.reset();
  b.m_Compound.reset();
  b.m_Solids.clear();
  if (b.m_Queued) {
    EraseValue(DirtyBodies, &b);
    b.m_Queued = false;
  }
  b.m_Registered = false;
}

// For a body being destroyed: unlike UnregisterBody it also lets go of its colliders and queues
// them to find a new owner.
void PhysicsSystem::Impl::ForgetBody(Rigidbody& b) {
  UnregisterBody(b);
  // Its colliders fall back to static or to a body further up.
  for (Collider* c : b.m_Attached) {
    c->m_Body = nullptr;
    c->m_InWorld = false;
    if (c->m_Slot != k_NoSlot) QueueCollider(*c);
  }
  b.m_Attached.clear();
}

// Only notes the joint. Its bodies may not be in the world yet, so BuildJoints makes the
// constraint during Flush.
void PhysicsSystem::Impl::RegisterJoint(Joint& j) {
  if (j.m_Registered) return;
  j.m_Registered = true;
  Joints.push_back(&j);
  JointsPending = true;
}

// The constraint leaves the world before it is freed. The stored joint frames stay, so registering
// again brings back the same rest pose.
void PhysicsSystem::Impl::UnregisterJoint(Joint& j) {
  if (!j.m_Registered) return;
  if (j.m_Constraint) DynamicsWorld.removeConstraint(j.m_Constraint.get());
  j.m_Constraint.reset();
  j.m_BuiltA = j.m_BuiltB = nullptr;
  EraseValue(Joints, &j);
  j.m_Registered = false;
}

// ---- Building --------------------------------------------------------------------------------

void PhysicsSystem::Impl::Flush() {
  // The Flushing flag turns a nested call into a no-op, so the lists being walked are not cleared
  // halfway.
  if (Flushing || (DirtyColliders.empty() && DirtyBodies.empty() && !JointsPending)) return;
  Flushing = true;
  // Index loops: preparing a collider queues its body.
  for (size_t i = 0; i < DirtyColliders.size(); ++i) {
    Collider* c = DirtyColliders[i];
    // Cleared before the work, so that the collider can be queued again from here on.
    c->m_Queued = false;
    if (c->m_Slot != k_NoSlot) PrepareCollider(*c);
  }
  DirtyColliders.clear();
  // Bodies queued by the collider loop are already in this list, so one pass builds each body
  // after its colliders have shapes.
  for (size_t i = 0; i < DirtyBodies.size(); ++i) {
    Rigidbody* b = DirtyBodies[i];
    b->m_Queued = false;
    if (b->m_Registered) BuildBody(*b);
  }
  DirtyBodies.clear();
  if (JointsPending) BuildJoints();
  Flushing = false;
}

// Settles who owns the collider and gives it a shape. The nearest Rigidbody at or above it claims
// it; without one it becomes a stand-alone object.
void PhysicsSystem::Impl::PrepareCollider(Collider& c) {
  Rigidbody* body = c.GetComponentInParent<Rigidbody>();
  // Must come before the shape is replaced: the old body or object still points at the old one.
  DetachCollider(c);
  const Transform& t = c.GetTransform();
  const glm::vec3 scale = AbsScale(t);
  // Shapes are built for one scale, so any change of scale needs a new one; otherwise the existing
  // shape is reused.
  if (c.m_ShapeDirty || !c.m_Shape || scale != c.m_ShapeScale) {
    c.m_Shape = c.MakeShape(scale);
    c.m_Shape->setUserPointer(&c);
    c.m_ShapeScale = scale;
    c.m_ShapeDirty = false;
  }
  c.m_SeenVersion = t.WorldVersion();
  c.m_SeenParent = t.Parent();
  if (body) {
    c.m_Body = body;
    body->m_Attached.push_back(&c);
    // A body that is not registered still claims the collider, which then stays out of the world
    // until the body is registered and built.
    if (body->m_Registered) QueueBody(*body);
  } else {
    BuildStandalone(c);
  }
}

// Undoes either kind of membership. A collider with its own object just loses it; one that is part
// of a body's shape takes the whole body out, and the body is queued to be rebuilt without it.
void PhysicsSystem::Impl::DetachCollider(Collider& c) {
  if (Rigidbody* b = c.m_Body) {
    EraseValue(b->m_Attached, &c);
    c.m_Body = nullptr;
    if (c.m_Object) {
      RemoveStandalone(c);  // a trigger that followed the body
    } else if (b->m_InWorld && std::find(b->m_Solids.begin(), b->m_Solids.end(), &c) != b->m_Solids.end()) {
      RemoveBody(*b);  // its shape uses this collider's
      QueueBody(*b);
    }
  } else if (c.m_Object) {
    RemoveStandalone(c);
  }
  c.m_InWorld = false;
}

// Makes the collider's own Bullet object, for static colliders and for all triggers.
void PhysicsSystem::Impl::BuildStandalone(Collider& c) {
  const Pose pose = ColliderPose(c);
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c.m_Shape.get());
  object->setWorldTransform(engine::ToBt(pose));
  object->setInterpolationWorldTransform(object->getWorldTransform());
  object->setFriction(k_Friction);
  c.m_Proxy = {};
  // Set for a trigger on a body: the filter uses it to skip that body's own colliders and to count
  // the trigger as having a body.
  c.m_Proxy.Body = c.m_Body;
  c.m_Proxy.Single = &c;
  c.m_Proxy.Layer = LayerOf(c.GetGameObject());
  c.m_Proxy.IsTrigger = c.m_IsTrigger;
  // The proxy is a member of the collider, so this pointer holds as long as the collider does.
  object->setUserPointer(&c.m_Proxy);
  if (c.m_IsTrigger) {
    // Contacts are found but push nothing. Being kinematic lets the trigger be active and move.
    object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
    object->setActivationState(ACTIVE_TAG);  // meets what it overlaps in the next step, sleeping or not
  } else {
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object->setActivationState(ISLAND_SLEEPING);
  }
  // PushPoses puts a still trigger to sleep only in a later step than this one, so it gets at
  // least one step awake.
  c.m_AwakeSince = StepCount;
  c.m_Object = std::move(object);
  DynamicsWorld.addCollisionObject(c.m_Object.get(), k_AllGroups, k_AllGroups);
  c.m_InWorld = true;
  Standalone.push_back(&c);
}

// Finds neighbours through the current manifolds, so it has to run before the object is removed,
// which discards them.
void PhysicsSystem::Impl::WakeTouching(const btCollisionObject& i_Object) {
  const int count = Dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = Dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == &i_Object   ? m->getBody1()
                                     : m->getBody1() == &i_Object ? m->getBody0()
                                                                  : nullptr;
    // Static and kinematic neighbours are left alone, as nothing holds them up.
    if (other && !other->isStaticOrKinematicObject() && !other->isActive())
      const_cast<btCollisionObject*>(other)->activate(true);
  }
}

void PhysicsSystem::Impl::RemoveStandalone(Collider& c) {
  if (!c.m_Object) return;
  WakeTouching(*c.m_Object);
  DynamicsWorld.removeCollisionObject(c.m_Object.get());
  c.m_Object.reset();
  c.m_InWorld = false;
  EraseValue(Standalone, &c);
}

// Takes the body and the triggers following it out of the world. The btRigidBody itself survives,
// which is how a rebuilt body keeps its velocity.
void PhysicsSystem::Impl::RemoveBody(Rigidbody& b) {
  if (!b.m_InWorld) return;
  // Joints go first, since their constraints refer to this body; they are marked to be rebuilt.
  DropJoints(b);
  WakeTouching(*b.m_Body);
  DynamicsWorld.removeRigidBody(b.m_Body.get());
  // The old shape may be freed before the next build, so the body is parked on a shape that the
  // system owns.
  b.m_Body->setCollisionShape(&EmptyShape);
  for (Collider* c : b.m_Attached) {
    if (c->m_Object) RemoveStandalone(*c);
    c->m_InWorld = false;
  }
  b.m_InWorld = false;
  EraseValue(Bodies, &b);
}

// Builds or rebuilds the Bullet body from its attached colliders: sort solids from triggers, make
// the shape and its offset, set mass and pose, then add it. The body's pose comes from the
// Transform, not from Bullet.
void PhysicsSystem::Impl::BuildBody(Rigidbody& b) {
  RemoveBody(b);
  const Transform& t = b.GetTransform();
  const Pose frame = TransformPose(t);

  b.m_Solids.clear();
  ScratchTriggers.clear();
  for (Collider* c : b.m_Attached) {
    if (!c->m_Shape || c->m_Slot == k_NoSlot) continue;
    (c->m_IsTrigger ? ScratchTriggers : b.m_Solids).push_back(c);
  }

  // Bullet reads mass 0 as immovable, so a simulated body keeps a tiny mass at least.
  const btScalar mass = std::max(b.m_Mass, 1e-6f);
  btVector3 inertia(0, 0, 0);
  btCollisionShape* shape = nullptr;
  Pose offset;
  b.m_Compound.reset();
  if (b.m_Solids.size() == 1) {
    Collider& only = *b.m_Solids.front();
    // The single shape's own origin serves as the centre of mass, so the offset is just the
    // collider's pose within the body.
    offset = Relative(frame, ColliderPose(only));
    shape = only.m_Shape.get();
    shape->calculateLocalInertia(mass, inertia);
  } else {
    // Above 8 children the compound gets its own tree, so that contacts need not try each child.
    auto compound = std::make_unique<btCompoundShape>(b.m_Solids.size() > 8, static_cast<int>(b.m_Solids.size()));
    float totalVolume = 0.0f;
    ScratchMasses.clear();
    for (Collider* c : b.m_Solids) {
      compound->addChildShape(engine::ToBt(Relative(frame, ColliderPose(*c))), c->m_Shape.get());
      // The floor keeps the total above zero for the division below when a shape has no volume.
      ScratchMasses.push_back(std::max(c->Volume(c->m_ShapeScale), 1e-9f));
      totalVolume += ScratchMasses.back();
    }
    if (!b.m_Solids.empty()) {
      // Shares the mass by volume: 10 kg over volumes 1 and 3 gives 2.5 and 7.5.
      for (btScalar& m : ScratchMasses) m = mass * m / totalVolume;
      // The body's frame sits at the centre of mass, along the principal axes.
      btTransform principal;
      // Yields the centre of mass with its principal axes, and the inertia along them. The
      // children were placed in the transform's frame, so they are moved into this new one below.
      compound->calculatePrincipalAxisTransform(ScratchMasses.data(), principal, inertia);
      const btTransform inverse = principal.inverse();
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        compound->updateChildTransform(i, inverse * compound->getChildTransform(i), false);
      // The loop above skips the bounds with its false argument, so they are computed once here.
      compound->recalculateLocalAabb();
      offset = ToPose(principal);
    } else {
      // No solid shape: a point mass that still turns.
      inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
    shape = compound.get();
    b.m_Compound = std::move(compound);
  }
  b.m_OffsetPosition = offset.Position;
  b.m_OffsetRotation = offset.Rotation;
  b.m_LocalInertia = ToGlm(inertia);

  const bool fresh = !b.m_Body;
  if (fresh) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_friction = k_Friction;
    b.m_Body = std::make_unique<btRigidBody>(info);
    b.m_Body->setSleepingThresholds(k_SleepLinear, k_SleepAngular);
  } else {
    // An existing btRigidBody is reused with its velocities; only a fresh one takes the stored
    // velocities further down.
    b.m_Body->setCollisionShape(shape);
  }
  btRigidBody& body = *b.m_Body;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.m_IsKinematic) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    body.setCollisionFlags(flags);
    body.setMassProps(mass, inertia);
  }
  // A kinematic body sleeps like any other once still: every move of it goes through PushPoses,
  // which wakes it.
  body.forceActivationState(ACTIVE_TAG);
  body.setDeactivationTime(0);
  // With the centre of mass 0.5 above the origin and the transform at (3, 0, 0) unrotated,
  // Bullet's body sits at (3, 0.5, 0). PullPoses applies the inverse.
  const btTransform world = engine::ToBt(Compose(frame, offset));
  body.setWorldTransform(world);
  // Equal current and previous poses tell Bullet that the body was placed, not moved.
  body.setInterpolationWorldTransform(world);
  // World inertia depends on rotation, so this follows the new pose.
  body.updateInertiaTensor();
  if (fresh) {
    body.setLinearVelocity(b.m_IsKinematic ? btVector3(0, 0, 0) : physics_detail::ToBt(b.m_Velocity));
    body.setAngularVelocity(b.m_IsKinematic ? btVector3(0, 0, 0) : physics_detail::ToBt(b.m_AngularVelocity));
  }
  body.setInterpolationLinearVelocity(body.getLinearVelocity());
  body.setInterpolationAngularVelocity(body.getAngularVelocity());

  b.m_Proxy = {};
  b.m_Proxy.Body = &b;
  b.m_Proxy.Layer = LayerOf(b.GetGameObject());
  // A body on layer 0 with a collider on layer 3 gets bits 1 | 8 = 9, the first cut for queries.
  b.m_Proxy.LayerBits = 1u << b.m_Proxy.Layer;
  for (const Collider* c : b.m_Solids) b.m_Proxy.LayerBits |= 1u << LayerOf(c->GetGameObject());
  b.m_Proxy.IsDynamic = !b.m_IsKinematic;
  body.setUserPointer(&b.m_Proxy);
  // Adding runs the pair filter at once, so the proxy and flags above must be complete.
  DynamicsWorld.addRigidBody(&body, k_AllGroups, k_AllGroups);
  // After adding, because Bullet writes the world's gravity into a body as it is added.
  b.ApplySettings();
  b.m_InWorld = true;
  b.m_SeenVersion = t.WorldVersion();
  b.m_Depth = DepthOf(t);
  // Inserting depth 1 into depths 0, 1, 1, 2 lands before the 2, so parents stay ahead of
  // children.
  const auto at = std::upper_bound(Bodies.begin(), Bodies.end(), b.m_Depth,
                                   [](int depth, const Rigidbody* other) { return depth < other->m_Depth; });
  Bodies.insert(at, &b);

  for (Collider* c : b.m_Solids) {
    c->m_InWorld = true;
    // PushPoses compares against this to tell a collider moved within the body from one merely
    // carried along.
    const Pose rel = Relative(frame, ColliderPose(*c));
    c->m_RelPosition = rel.Position;
    c->m_RelRotation = rel.Rotation;
    c->m_SeenVersion = c->GetTransform().WorldVersion();
  }
  for (Collider* c : ScratchTriggers) BuildStandalone(*c);
  // RemoveBody dropped this body's joints, and others may have been waiting for it to enter the
  // world.
  if (!Joints.empty()) JointsPending = true;
}

// Changes between simulated and kinematic without a rebuild. The body is removed and added again
// because the filter looks at IsDynamic only when pairs form.
void PhysicsSystem::Impl::SwitchKinematic(Rigidbody& b) {
  if (!b.m_InWorld) return;
  btRigidBody& body = *b.m_Body;
  // Joints stay: the body keeps its frame, only its mass and flags change.
  DynamicsWorld.removeRigidBody(&body);
  const btTransform world =
      engine::ToBt(Compose(TransformPose(b.GetTransform()), {b.m_OffsetPosition, b.m_OffsetRotation}));
  if (b.m_IsKinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(std::max(b.m_Mass, 1e-6f), physics_detail::ToBt(b.m_LocalInertia));
  }
  body.forceActivationState(ACTIVE_TAG);
  body.setDeactivationTime(0);
  // Motion does not carry over in either direction.
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  body.setWorldTransform(world);
  body.setInterpolationWorldTransform(world);
  body.updateInertiaTensor();
  body.clearForces();
  b.m_Proxy.IsDynamic = !b.m_IsKinematic;
  b.m_Proxy.Layer = LayerOf(b.GetGameObject());
  DynamicsWorld.addRigidBody(&body, k_AllGroups, k_AllGroups);
  b.ApplySettings();
  b.m_SeenVersion = b.GetTransform().WorldVersion();
  // A move requested before the switch is discarded.
  b.m_HasMovePosition = b.m_HasMoveRotation = false;
}

// Removes the constraints built on this body. The joints stay registered, so the next Flush makes
// them again once both bodies are ready.
void PhysicsSystem::Impl::DropJoints(const Rigidbody& b) {
  for (Joint* j : Joints) {
    if (!j->m_Constraint || (j->m_BuiltA != &b && j->m_BuiltB != &b)) continue;
    DynamicsWorld.removeConstraint(j->m_Constraint.get());
    j->m_Constraint.reset();
    j->m_BuiltA = j->m_BuiltB = nullptr;
    JointsPending = true;
  }
}

void PhysicsSystem::Impl::BuildJoints() {
  // Cleared first: a joint skipped below for want of a body is tried again when BuildBody sets the
  // flag.
  JointsPending = false;
  for (Joint* j : Joints) {
    if (j->m_Constraint || !j->IsActiveAndEnabled()) continue;
    Rigidbody* a = j->GetComponent<Rigidbody>();
    Rigidbody* other = j->ConnectedBody();
    if (!a || !a->m_InWorld || (other && !other->m_InWorld) || a == other) continue;
    const Pose frameA = TransformPose(a->GetTransform());
    // The frames are worked out once and kept. Taking them again on each rebuild would make the
    // current pose the new rest pose and let the joint drift.
    if (!j->m_FramesReady) {
      // The joint frame in world space: at the anchor, X along the axis.
      const Transform& t = j->GetTransform();
      glm::vec3 axis = t.TransformDirection(j->m_Axis);
      // A zero axis has no direction, so X stands in for it.
      axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
      // The helper must not be parallel to the axis, or the cross product vanishes. Axis (0, 1, 0)
      // takes helper (0, 0, 1), giving z = (1, 0, 0) and y = (0, 0, 1).
      const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
      const glm::vec3 z = glm::normalize(glm::cross(axis, helper));
      const glm::vec3 y = glm::cross(z, axis);
      const Pose world{t.TransformPoint(j->m_Anchor), glm::quat_cast(glm::mat3(axis, y, z))};
      const Pose inA = Relative(frameA, world);
      // Without a connected body the second frame stays in world space, matching the fixed body
      // used below.
      const Pose inB = other ? Relative(TransformPose(other->GetTransform()), world) : world;
      j->m_FramePosA = inA.Position;
      j->m_FrameRotA = inA.Rotation;
      j->m_FramePosB = inB.Position;
      j->m_FrameRotB = inB.Rotation;
      j->m_FramesReady = true;
    }
    // Into the Bullet frames, which sit at each body's centre of mass.
    const Pose bulletA = Compose(Inverse({a->m_OffsetPosition, a->m_OffsetRotation}), {j->m_FramePosA, j->m_FrameRotA});
    const Pose bulletB =
        other ? Compose(Inverse({other->m_OffsetPosition, other->m_OffsetRotation}), {j->m_FramePosB, j->m_FrameRotB})
              : Pose{j->m_FramePosB, j->m_FrameRotB};
    btRigidBody& bodyB = other ? *other->m_Body : btTypedConstraint::getFixedBody();
    j->m_Constraint = j->MakeConstraint(*a->m_Body, bodyB, engine::ToBt(bulletA), engine::ToBt(bulletB));
    if (!j->m_Constraint) continue;
    if (j->m_SolverIterations > 0) j->m_Constraint->setOverrideNumSolverIterations(j->m_SolverIterations);
    // Bullet's second argument means "no collisions between the linked bodies", hence the
    // negation.
    DynamicsWorld.addConstraint(j->m_Constraint.get(), !j->m_EnableCollision);
    if (!j->m_EnableCollision && other) {
      // A contact found before the joint existed would otherwise linger.
      DynamicsWorld.getPairCache()->removeOverlappingPair(a->m_Body->getBroadphaseHandle(),
                                                          other->m_Body->getBroadphaseHandle(), &Dispatcher);
    }
    j->m_BuiltA = a;
    j->m_BuiltB = other;
  }
}

// Removes and adds an object so that its pairs are formed anew under the current layers.
void PhysicsSystem::Impl::Readd(btCollisionObject& o) {
  // Re-entering the broadphase re-runs the pair filter against everything around; what rested
  // on it may have lost its support.
  WakeTouching(o);
  if (!o.isStaticObject()) o.activate(true);  // kinematic ones too: new pairs may hold sleepers
  // Gives a trigger a new awake period, so it meets sleeping bodies again under the new filter.
  if (const PhysicsProxy* proxy = ProxyOf(&o); proxy && proxy->Single) proxy->Single->m_AwakeSince = StepCount;
  if (auto* body = btRigidBody::upcast(&o)) {
    DynamicsWorld.removeRigidBody(body);
    DynamicsWorld.addRigidBody(body, k_AllGroups, k_AllGroups);
    if (auto* proxy = ProxyOf(body); proxy && proxy->Body) proxy->Body->ApplySettings();
  } else {
    DynamicsWorld.removeCollisionObject(&o);
    DynamicsWorld.addCollisionObject(&o, k_AllGroups, k_AllGroups);
  }
}

// Compares the proxy's layer, the same one PairFilter uses, so a body is not picked by the layers
// of its child colliders.
void PhysicsSystem::Impl::RefreshLayers(int i_LayerA, int i_LayerB) {
  for (Rigidbody* b : Bodies)
    if (b->m_Proxy.Layer == i_LayerA || b->m_Proxy.Layer == i_LayerB) Readd(*b->m_Body);
  for (Collider* c : Standalone)
    if (c->m_Proxy.Layer == i_LayerA || c->m_Proxy.Layer == i_LayerB) Readd(*c->m_Object);
}

// ---- Step ------------------------------------------------------------------------------------

void PhysicsSystem::Impl::PushPoses() {
  // Brings Bullet up to date with the Transforms, using version counters to spot changes. Changes
  // of shape or ownership are only queued here and built by the Flush at the end, since building
  // would alter the lists being walked.
  for (Rigidbody* b : Bodies) {
    btRigidBody& body = *b->m_Body;
    const Transform& t = b->GetTransform();
    if (const int layer = LayerOf(b->GetGameObject()); layer != b->m_Proxy.Layer) {
      b->m_Proxy.Layer = layer;
      // The old layer's bit stays until the next build. That only widens the first cut;
      // AcceptedCollider still checks each hit.
      b->m_Proxy.LayerBits |= 1u << layer;
      Readd(body);
    }
    const bool moved = t.WorldVersion() != b->m_SeenVersion;
    bool rebuild = false;
    Pose frame;
    if (moved) {
      frame = TransformPose(t);
      const glm::vec3 scale = AbsScale(t);
      for (Collider* c : b->m_Solids) {
        const Transform& ct = c->GetTransform();
        if (ct.WorldVersion() == c->m_SeenVersion) continue;
        c->m_SeenVersion = ct.WorldVersion();
        // On the body's own object the collider moves with it, so scale is all that can change.
        if (&ct == &t) {
          if (scale != c->m_ShapeScale) rebuild = true;
          continue;
        }
        // A child collider: only a change relative to the body matters.
        if (ct.Parent() != c->m_SeenParent || AbsScale(ct) != c->m_ShapeScale ||
            !SamePose(Relative(frame, ColliderPose(*c)), {c->m_RelPosition, c->m_RelRotation}))
          rebuild = true;
      }
    } else {
      for (Collider* c : b->m_Solids) {
        const Transform& ct = c->GetTransform();
        if (ct.WorldVersion() != c->m_SeenVersion) {
          rebuild = true;  // moved under a still body
          break;
        }
      }
    }
    if (rebuild) {
      for (Collider* c : b->m_Solids) {
        // Marks only shapes whose scale changed; the others are attached again with the shape they
        // have.
        c->m_ShapeDirty = c->m_ShapeDirty || AbsScale(c->GetTransform()) != c->m_ShapeScale;
        QueueCollider(*c);
      }
      continue;  // rebuilt from the transform by Flush
    }
    if (moved) {
      b->m_SeenVersion = t.WorldVersion();
      const btTransform world = engine::ToBt(Compose(frame, {b->m_OffsetPosition, b->m_OffsetRotation}));
      body.setWorldTransform(world);
      // A simulated body is placed; a kinematic one sweeps, so Bullet derives its velocity.
      if (!b->m_IsKinematic) body.setInterpolationWorldTransform(world);
      if (!body.isActive()) body.activate(true);
      body.updateInertiaTensor();
    }
    // Taken before the step, because by the time hooks run the solver has already changed these
    // velocities.
    b->m_StepVelocity = ToGlm(body.getLinearVelocity());
    b->m_StepAngularVelocity = ToGlm(body.getAngularVelocity());
    if (b->m_HasMovePosition || b->m_HasMoveRotation) {
      // Removes the centre of mass offset to get back to the transform's frame, in which move
      // requests are given.
      const Pose current =
          ToPose(body.getWorldTransform() * engine::ToBt(Inverse({b->m_OffsetPosition, b->m_OffsetRotation})));
      // A request for position alone keeps the current rotation, and the other way round.
      const Pose target{b->m_HasMovePosition ? b->m_MovePosition : current.Position,
                        b->m_HasMoveRotation ? b->m_MoveRotation : current.Rotation};
      b->m_HasMovePosition = b->m_HasMoveRotation = false;
      const btTransform world = engine::ToBt(Compose(target, {b->m_OffsetPosition, b->m_OffsetRotation}));
      body.setWorldTransform(world);
      // A kinematic body's Transform does not know of this move, so PullPoses must write it back
      // once. Its previous pose is left as it was, so Bullet sees a motion and derives a velocity.
      if (b->m_IsKinematic)
        b->m_WriteBack = true;
      else
        body.setInterpolationWorldTransform(world);
      body.activate(true);
      body.updateInertiaTensor();
    }
  }

  // Stand-alone objects are never written back: they follow their Transform. A trigger under a
  // body therefore catches up here with the pose the last PullPoses wrote.
  for (Collider* c : Standalone) {
    btCollisionObject& o = *c->m_Object;
    if (const int layer = LayerOf(c->GetGameObject()); layer != c->m_Proxy.Layer) {
      c->m_Proxy.Layer = layer;
      Readd(o);
    }
    const Transform& t = c->GetTransform();
    if (t.WorldVersion() == c->m_SeenVersion) {
      // A still trigger has met the sleepers around it already; what moves meets it anyway.
      if (c->m_IsTrigger && StepCount > c->m_AwakeSince && o.getActivationState() == ACTIVE_TAG)
        o.setActivationState(ISLAND_SLEEPING);
      continue;
    }
    c->m_SeenVersion = t.WorldVersion();
    if (t.Parent() != c->m_SeenParent || AbsScale(t) != c->m_ShapeScale) {
      c->m_ShapeDirty = true;
      QueueCollider(*c);
      continue;
    }
    o.setWorldTransform(engine::ToBt(ColliderPose(*c)));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    if (c->m_IsTrigger) {
      o.setActivationState(ACTIVE_TAG);  // its box is updated in the step
      c->m_AwakeSince = StepCount;
    } else {
      WakeTouching(o);  // a moved static collider no longer holds what slept on it
      // The step refreshes boxes of active objects only, so a moved static collider needs this for
      // the broadphase to find it at its new place.
      DynamicsWorld.updateSingleAabb(&o);
    }
  }
  Flush();
}

void PhysicsSystem::Impl::PullPoses() {
  for (Rigidbody* b : Bodies) {
    btRigidBody& body = *b->m_Body;
    // A kinematic body follows its Transform, so it is written only after a move request; a
    // sleeping simulated body has not moved.
    if (b->m_IsKinematic ? !b->m_WriteBack : !body.isActive()) continue;
    b->m_WriteBack = false;
    const Pose pose =
        ToPose(body.getWorldTransform() * engine::ToBt(Inverse({b->m_OffsetPosition, b->m_OffsetRotation})));
    Transform& t = b->GetTransform();
    t.SetPositionAndRotation(pose.Position, pose.Rotation);
    // Read after our own write, so the next PushPoses does not take it for an outside change. The
    // colliders below need the same.
    b->m_SeenVersion = t.WorldVersion();
    for (Collider* c : b->m_Solids) c->m_SeenVersion = c->GetTransform().WorldVersion();
  }
}

void PhysicsSystem::Impl::CollectPairs() {
  // Turns manifolds into collider pairs, one entry each, then compares them with the last step's
  // pairs to decide the events.
  Current.clear();
  const int count = Dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = Dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const PhysicsProxy* p0 = ProxyOf(m->getBody0());
    const PhysicsProxy* p1 = ProxyOf(m->getBody1());
    if (!p0 || !p1) continue;
    // The deepest point, the one with the smallest distance, stands for the whole manifold:
    // distances 0.01, -0.03 and -0.01 pick the second.
    int best = 0;
    btScalar bestDistance = m->getContactPoint(0).getDistance();
    for (int k = 1; k < points; ++k)
      if (const btScalar d = m->getContactPoint(k).getDistance(); d < bestDistance) {
        best = k;
        bestDistance = d;
      }
    const bool trigger = p0->IsTrigger || p1->IsTrigger;
    if (trigger && bestDistance > 0) continue;  // a trigger counts real overlap only
    const btManifoldPoint& pt = m->getContactPoint(best);
    Collider* c0 = ColliderAt(*p0, pt.m_index0);
    Collider* c1 = ColliderAt(*p1, pt.m_index1);
    // Pairs whose collider has gone, or that resolve to one collider twice, give no event.
    if (!c0 || !c1 || c0 == c1 || c0->m_Slot == k_NoSlot || c1->m_Slot == k_NoSlot) continue;
    PairEntry e;
    const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);  // from body 1 toward body 0
    // Ordering by slot gives a pair the same key whichever way Bullet reports it. Slots 5 and 2
    // become A = 2 and B = 5, and the normal is flipped to keep pointing from B to A.
    const bool swap = c1->m_Slot < c0->m_Slot;
    e.A = swap ? c1 : c0;
    e.B = swap ? c0 : c1;
    e.SlotA = e.A->m_Slot;
    e.SlotB = e.B->m_Slot;
    e.GenA = e.A->m_SlotGeneration;
    e.GenB = e.B->m_SlotGeneration;
    e.Normal = swap ? -normal : normal;
    e.Point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
    e.Trigger = trigger;
    Current.push_back(e);
  }
  // Packs both slots into one sortable number: 2 and 5 give (2 << 32) + 5 = 8589934597.
  auto key = [](const PairEntry& e) { return (uint64_t(e.SlotA) << 32) | e.SlotB; };
  std::sort(Current.begin(), Current.end(), [&](const PairEntry& a, const PairEntry& b) { return key(a) < key(b); });
  // Several manifolds can name the same two colliders; one entry is kept so that hooks run once.
  Current.erase(std::unique(Current.begin(), Current.end(),
                            [&](const PairEntry& a, const PairEntry& b) { return key(a) == key(b); }),
                Current.end());

  // Merge with the last step's pairs into this step's events.
  Events.clear();
  // Walks two sorted lists together. Old keys 12 and 25 against new keys 25 and 34 give an Exit
  // for 12, carry 25 over, and give an Enter for 34.
  size_t i = 0, j = 0;
  while (i < Pairs.size() || j < Current.size()) {
    if (i < Pairs.size() && Pairs[i].Dead) {
      ++i;
      continue;
    }
    int order;
    if (i == Pairs.size())
      order = 1;
    else if (j == Current.size())
      order = -1;
    else {
      const uint64_t a = key(Pairs[i]), b = key(Current[j]);
      order = a < b ? -1 : (a > b ? 1 : 0);
      // Same slots but another occupant: the old pair ends first, and the new one then enters on a
      // later turn.
      if (order == 0 && (Pairs[i].GenA != Current[j].GenA || Pairs[i].GenB != Current[j].GenB)) order = -1;
    }
    if (order < 0) {
      if (Pairs[i].Announced) Events.push_back({eContactEvent::Exit, 0, Pairs[i]});
      ++i;
    } else if (order > 0) {
      // The index refers to Current, which becomes Pairs in the swap below; Deliver looks it up
      // there.
      Events.push_back({eContactEvent::Enter, static_cast<uint32_t>(j), {}});
      ++j;
    } else {
      // Carries over who has heard the Enter. A pair whose Enter was never delivered gets another
      // one, and only trigger pairs get Stay.
      Current[j].Announced = Pairs[i].Announced;
      Current[j].HeardB = Pairs[i].HeardB;
      if (!Current[j].Announced)
        Events.push_back({eContactEvent::Enter, static_cast<uint32_t>(j), {}});
      else if (Current[j].Trigger)
        Events.push_back({eContactEvent::Stay, static_cast<uint32_t>(j), {}});
      ++i;
      ++j;
    }
  }
  Pairs.swap(Current);
}

void PhysicsSystem::Impl::Deliver() {
  // While this is set, exits caused by hooks are collected instead of being delivered in the
  // middle of another event.
  Delivering = true;
  for (size_t k = 0; k < Events.size(); ++k) {
    const eContactEvent kind = Events[k].Kind;
    if (kind == eContactEvent::Exit) {
      // An Exit carries its own copy, as its pair is no longer in Pairs.
      const PairEntry pair = Events[k].Pair;
      if (pair.A && pair.B) DeliverPair(pair, kind, nullptr);
      continue;
    }
    PairEntry& live = Pairs[Events[k].Live];  // Pairs is not resized while hooks run
    // An earlier hook in this loop may have removed either collider, so the pair is checked just
    // before its turn.
    if (live.Dead || !SlotValid(live.SlotA, live.GenA) || !SlotValid(live.SlotB, live.GenB)) continue;
    const PairEntry pair = live;
    DeliverPair(pair, kind, kind == eContactEvent::Enter ? &live : nullptr);
  }
  Events.clear();
  Delivering = false;
  // Sends the exits that hooks caused during the loop above.
  DeliverPendingExits();
}

void PhysicsSystem::Impl::DeliverPendingExits() {
  if (Delivering || PendingExits.empty()) return;
  Delivering = true;
  // Hooks may add further exits, which this index loop also reaches. The entry is copied because
  // growing the vector can move its elements.
  for (size_t k = 0; k < PendingExits.size(); ++k) {
    const PairEntry pair = PendingExits[k];
    if (pair.A && pair.B) DeliverPair(pair, eContactEvent::Exit, nullptr);
  }
  PendingExits.clear();
  Delivering = false;
}

glm::vec3 PhysicsSystem::Impl::VelocityAt(const Collider& c, const glm::vec3& i_Point) const {
  // Velocity of the body at a point, linear plus spin: 2 rad/s about Z at 1 m along X adds 2 m/s
  // along Y. A collider without a body in the world counts as still.
  const Rigidbody* b = c.m_Body;
  if (!b || !b->m_InWorld) return glm::vec3(0.0f);
  const btRigidBody& body = *b->m_Body;
  const glm::vec3 r = i_Point - ToGlm(body.getCenterOfMassPosition());
  // A simulated body as it came into the step (the solver has already stopped it since);
  // a kinematic one with the velocity the step derived from its move.
  if (b->m_IsKinematic) return ToGlm(body.getLinearVelocity()) + glm::cross(ToGlm(body.getAngularVelocity()), r);
  return b->m_StepVelocity + glm::cross(b->m_StepAngularVelocity, r);
}

void PhysicsSystem::Impl::DeliverPair(const PairEntry& i_Pair, eContactEvent i_Kind, PairEntry* i_Live) {
  // Side B is checked again before its turn: side A's hooks may have removed either collider.
  // An Exit reaches side B only if its Enter did.
  const bool exit = i_Kind == eContactEvent::Exit;
  if (i_Live) i_Live->Announced = true;  // so that leaving inside a hook still sends Exit
  auto sideB = [&] {
    if (exit) return i_Pair.HeardB && i_Pair.A && i_Pair.B;
    if (!SlotValid(i_Pair.SlotA, i_Pair.GenA) || !SlotValid(i_Pair.SlotB, i_Pair.GenB) || (i_Live && i_Live->Dead))
      return false;
    if (i_Live) i_Live->HeardB = true;
    return true;
  };
  if (i_Pair.Trigger) {
    DeliverSide(*i_Pair.A, *i_Pair.B, i_Kind, true, nullptr);
    if (sideB()) DeliverSide(*i_Pair.B, *i_Pair.A, i_Kind, true, nullptr);
    return;
  }
  // Velocity of A as seen from B: A falling at (0, -3, 0) onto a static B gives that same vector,
  // and B's record gets it negated along with the normal.
  const glm::vec3 relative = VelocityAt(*i_Pair.A, i_Pair.Point) - VelocityAt(*i_Pair.B, i_Pair.Point);
  const Collision forA{i_Pair.B, i_Pair.B->m_Body, i_Pair.Point, i_Pair.Normal, relative};
  DeliverSide(*i_Pair.A, *i_Pair.B, i_Kind, false, &forA);
  if (!sideB()) return;
  const Collision forB{i_Pair.A, i_Pair.A->m_Body, i_Pair.Point, -i_Pair.Normal, -relative};
  DeliverSide(*i_Pair.B, *i_Pair.A, i_Kind, false, &forB);
}

void PhysicsSystem::Impl::DeliverSide(Collider& i_Self, Collider& i_Other, eContactEvent i_Kind, bool i_Trigger,
                                      const Collision* i_Collision) {
  // Hooks run on the collider's object and also on its body's object when that is a different one.
  GameObject* targets[2] = {&i_Self.GetGameObject(), nullptr};
  if (Rigidbody* rb = i_Self.m_Body; rb && &rb->GetGameObject() != targets[0]) targets[1] = &rb->GetGameObject();
  // Solid pairs have no Stay case here, as CollectPairs makes none for them.
  const uint8_t hook = i_Trigger ? (i_Kind == eContactEvent::Enter  ? Component::k_TriggerEnterHook
                                    : i_Kind == eContactEvent::Stay ? Component::k_TriggerStayHook
                                                                    : Component::k_TriggerExitHook)
                                 : (i_Kind == eContactEvent::Enter ? Component::k_CollisionEnterHook
                                                                   : Component::k_CollisionExitHook);
  for (GameObject* go : targets) {
    if (!go) continue;
    // Index loop: a hook may add components.
    for (size_t i = 1; i < go->Components().size(); ++i) {
      Component& c = *go->Components()[i];
      // LeavesEmpty skips components that do not implement this hook, and the active state is read
      // anew for each call since an earlier hook may have changed it.
      if (c.LeavesEmpty(hook) || !c.IsActiveAndEnabled()) continue;
      // A hook that throws is logged and the remaining components still get theirs.
      try {
        if (i_Trigger) {
          if (i_Kind == eContactEvent::Enter)
            c.OnTriggerEnter(i_Other);
          else if (i_Kind == eContactEvent::Stay)
            c.OnTriggerStay(i_Other);
          else
            c.OnTriggerExit(i_Other);
        } else if (i_Kind == eContactEvent::Enter) {
          c.OnCollisionEnter(*i_Collision);
        } else if (i_Kind == eContactEvent::Exit) {
          c.OnCollisionExit(*i_Collision);
        }
      } catch (const std::exception& e) {
        Log::Error("{}.{} Error: {}", c.Name(), HookName(i_Kind, i_Trigger), e.what());
      } catch (...) {
        Log::Error("{}.{} Error: unknown exception", c.Name(), HookName(i_Kind, i_Trigger));
      }
    }
  }
}

// ---- PhysicsSystem ---------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() : m(std::make_unique<Impl>()) {}
PhysicsSystem::~PhysicsSystem() = default;

// Returns the world's system, adding one if there is none yet.
PhysicsSystem& PhysicsSystem::Of(World& i_World) {
  if (auto* system = i_World.GetSystem<PhysicsSystem>()) return *system;
  return i_World.AddSystem<PhysicsSystem>();
}

// The order is fixed: changes enter Bullet before the step, and poses are written back before
// hooks run, so hooks see the new transforms. With a delta of 0 nothing is simulated, but poses
// and events are still handled.
void PhysicsSystem::PhysicsStep(World&, float i_FixedDeltaTime) {
  m->Flush();
  m->PushPoses();
  if (i_FixedDeltaTime > 0.0f) {
    // Zero substeps makes Bullet take one step of exactly this length, without its own time
    // accumulator.
    m->DynamicsWorld.stepSimulation(i_FixedDeltaTime, 0, i_FixedDeltaTime);
    ++m->StepCount;
  }
  m->PullPoses();
  m->CollectPairs();
  m->Deliver();
}

void PhysicsSystem::OnObjectDestroyed(GameObject& i_Object) {
  // Normally done by the components' OnDisable; this covers components that never saw it.
  for (const auto& component : i_Object.Components()) {
    if (auto* c = dynamic_cast<Collider*>(component.get()))
      m->UnregisterCollider(*c, false);
    else if (auto* b = dynamic_cast<Rigidbody*>(component.get()))
      m->UnregisterBody(*b);
    else if (auto* j = dynamic_cast<Joint*>(component.get()))
      m->UnregisterJoint(*j);
  }
}

glm::vec3 PhysicsSystem::Gravity() const { return m->Gravity; }
void PhysicsSystem::SetGravity(const glm::vec3& i_Gravity) {
  m->Gravity = i_Gravity;
  m->DynamicsWorld.setGravity(physics_detail::ToBt(i_Gravity));
  // Bodies hold their own gravity in Bullet, so each one has its settings applied again.
  for (Rigidbody* b : m->Bodies) {
    b->ApplySettings();
    if (!b->m_IsKinematic) b->m_Body->activate(true);  // a sleeper would not feel the new pull
  }
}

void PhysicsSystem::IgnoreLayerCollision(int i_LayerA, int i_LayerB, bool i_Ignore) {
  if (i_LayerA < 0 || i_LayerA >= k_LayerCount || i_LayerB < 0 || i_LayerB >= k_LayerCount) {
    Log::Error("Physics.IgnoreLayerCollision: layers must be 0..{}, got {} and {}", k_LayerCount - 1, i_LayerA,
               i_LayerB);
    return;
  }
  const uint32_t bitA = 1u << i_LayerA, bitB = 1u << i_LayerB;
  // Both rows change together to keep the table symmetric: ignoring 3 and 5 clears bit 5 of row 3
  // and bit 3 of row 5.
  if (i_Ignore) {
    m->CollideMask[i_LayerA] &= ~bitB;
    m->CollideMask[i_LayerB] &= ~bitA;
  } else {
    m->CollideMask[i_LayerA] |= bitB;
    m->CollideMask[i_LayerB] |= bitA;
  }
  // The filter sees only new pairs, so objects on either layer are added again to drop or find
  // theirs.
  m->RefreshLayers(i_LayerA, i_LayerB);
}

bool PhysicsSystem::GetIgnoreLayerCollision(int i_LayerA, int i_LayerB) const {
  // Layers out of range are never ignored, so the answer is false, without an error message.
  if (i_LayerA < 0 || i_LayerA >= k_LayerCount || i_LayerB < 0 || i_LayerB >= k_LayerCount) return false;
  return ((m->CollideMask[i_LayerA] >> i_LayerB) & 1u) == 0;
}

// Makes moved Transforms visible to queries without stepping: no poses are written back and no
// hooks run.
void PhysicsSystem::SyncTransforms() {
  m->Flush();
  m->PushPoses();
  m->DynamicsWorld.updateAabbs();
}

size_t PhysicsSystem::BodyCount() const { return m->Bodies.size(); }
// Leaves out pairs whose collider was removed since the last step; they stay in the list until the
// next one.
size_t PhysicsSystem::ContactPairCount() const {
  return static_cast<size_t>(
      std::count_if(m->Pairs.begin(), m->Pairs.end(), [](const PairEntry& e) { return !e.Dead; }));
}
btDiscreteDynamicsWorld& PhysicsSystem::BulletWorld() {
  // Lets the caller see objects that were still waiting to be built.
  m->Flush();
  return m->DynamicsWorld;
}

}  // namespace engine
