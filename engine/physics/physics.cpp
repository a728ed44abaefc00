/*
 * Answers ray, sphere sweep and overlap queries against the Bullet world, and forwards the static
 * Physics calls to the current world's PhysicsSystem. A query checks its arguments, flushes
 * pending builds, then runs a callback that filters twice: whole objects by their cached proxy
 * data, then the collider that was hit by its live layer. Rays walk the broadphase with their own
 * callback and solve simple shapes directly, falling back to Bullet's ray test for the rest;
 * sweeps and overlaps use Bullet's own tests.
 */
#include "engine/physics/physics.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_impl.h"
#include "engine/physics/ray_shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

// Rays and sweeps of unbounded length stop here (unit: m).
constexpr float k_FarDistance = 1.0e4f;

// Object-level filter. With mask 0b1000, a body whose LayerBits are 0b1001 passes although only
// one of its two layers is wanted; AcceptedCollider settles which collider counts.
bool Accepts(const PhysicsProxy* i_Proxy, uint32_t i_LayerMask, bool i_IncludeTriggers) {
  if (!i_Proxy) return false;
  if (i_Proxy->IsTrigger && !i_IncludeTriggers) return false;
  // The layers a body's colliders are on are a first cut; each collider's layer is checked per hit.
  if (i_Proxy->Single) return ((i_LayerMask >> i_Proxy->Layer) & 1u) != 0;
  // LayerBits of 0 means no layers were recorded, so the object is let through and the check per
  // hit decides.
  return i_Proxy->LayerBits == 0 || (i_LayerMask & i_Proxy->LayerBits) != 0;
}

// Maps a hit to its collider, or null when that collider's layer is masked out. The layer is read
// from the GameObject now, not from the proxy, and clamped so that the shift stays within 32 bits.
Collider* AcceptedCollider(const btCollisionObject* i_Object, int i_ChildIndex, uint32_t i_LayerMask) {
  const PhysicsProxy* proxy = PhysicsSystem::Impl::ProxyOf(i_Object);
  if (!proxy) return nullptr;
  Collider* c = PhysicsSystem::Impl::ColliderAt(*proxy, i_ChildIndex);
  if (!c) return nullptr;
  const int layer = std::clamp(c->GetGameObject().Layer(), 0, PhysicsSystem::k_LayerCount - 1);
  return ((i_LayerMask >> layer) & 1u) ? c : nullptr;
}

bool PassesFilter(const btBroadphaseProxy* i_Proxy, uint32_t i_Mask, bool i_Triggers) {
  return Accepts(PhysicsSystem::Impl::ProxyOf(static_cast<const btCollisionObject*>(i_Proxy->m_clientObject)), i_Mask,
                 i_Triggers);
}

// Bullet's two result types name their object field differently; these overloads let one template
// serve both.
const btCollisionObject* HitObject(const btCollisionWorld::LocalRayResult& i_Result) {
  return i_Result.m_collisionObject;
}
const btCollisionObject* HitObject(const btCollisionWorld::LocalConvexResult& i_Result) {
  return i_Result.m_hitCollisionObject;
}

// The closest hit of a ray or a sweep among the colliders the layer mask and trigger flag allow.
template <class TBase, class TResult>
struct ClosestFilteredCallback : TBase {
  ClosestFilteredCallback(const btVector3& i_From, const btVector3& i_To, uint32_t i_Mask, bool i_Triggers)
      : TBase(i_From, i_To), Mask(i_Mask), Triggers(i_Triggers) {}
  bool needsCollision(btBroadphaseProxy* i_Proxy) const override { return PassesFilter(i_Proxy, Mask, Triggers); }
  btScalar addSingleResult(TResult& i_Result, bool i_NormalInWorldSpace) override {
    // For a compound, Bullet passes the child index in m_triangleIndex; without shape info, -1
    // stands for "not a child".
    const int child = i_Result.m_localShapeInfo ? i_Result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = AcceptedCollider(HitObject(i_Result), child, Mask);
    // Returning the unchanged fraction drops this hit without shortening the ray, so colliders
    // behind a masked one can still be found.
    if (!c) return this->m_closestHitFraction;
    // Each accepted hit overwrites the last, which is right only because hits farther than
    // m_closestHitFraction are not reported here.
    Hit = c;
    return TBase::addSingleResult(i_Result, i_NormalInWorldSpace);
  }
  uint32_t Mask;
  bool Triggers;
  Collider* Hit = nullptr;
};

using RayCallback =
    ClosestFilteredCallback<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using SweepCallback =
    ClosestFilteredCallback<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult>;

// The objects along a ray, from the broadphase: boxes, spheres and capsules (alone or as a
// body's parts) are met in closed form, anything else by Bullet's general ray test.
struct ClosedFormRayCallback : btBroadphaseRayCallback {
  ClosedFormRayCallback(const btVector3& i_From, const btVector3& i_To, RayCallback& io_Result)
      : From(i_From), To(i_To), Result(io_Result) {
    // The broadphase's box test reads these base fields, so they must be set before rayTest. For a
    // ray of 5 m along -Z the inverse is (BT_LARGE_FLOAT, BT_LARGE_FLOAT, -1), the signs are (0,
    // 0, 1) and m_lambda_max is 5.
    const btVector3 direction = (i_To - i_From).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
    }
    m_lambda_max = direction.dot(i_To - i_From);
  }

  bool process(const btBroadphaseProxy* i_Proxy) override {
    // Nothing can be nearer than fraction 0, so the remaining objects need no test.
    if (Result.m_closestHitFraction == btScalar(0)) return false;
    auto* object = static_cast<btCollisionObject*>(i_Proxy->m_clientObject);
    if (!Result.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    physics_detail::ShapeRayHit best;
    int bestChild = -1;
    bool hit = false;
    if (shape->isCompound()) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        physics_detail::ShapeRayHit child;
        switch (physics_detail::RayAgainstShape(*compound->getChildShape(i), pose * compound->getChildTransform(i),
                                                From, To, child)) {
          // One child without a closed form sends the whole object to the general test. Nothing
          // has been reported yet at this point, so hits found on earlier children are simply
          // dropped and found again there.
          case physics_detail::eRayAnswer::NotClosedForm: return General(*object);
          case physics_detail::eRayAnswer::Miss: break;
          case physics_detail::eRayAnswer::Hit:
            // Keeps the nearest child: fractions 0.6 on child 0 and 0.4 on child 2 leave best at
            // 0.4 and bestChild at 2. On a tie the earlier child stays.
            if (!hit || child.Fraction < best.Fraction) {
              best = child;
              bestChild = i;
              hit = true;
            }
            break;
        }
      }
    } else {
      switch (physics_detail::RayAgainstShape(*shape, pose, From, To, best)) {
        case physics_detail::eRayAnswer::NotClosedForm: return General(*object);
        case physics_detail::eRayAnswer::Miss: break;
        case physics_detail::eRayAnswer::Hit: hit = true; break;
      }
    }
    if (hit && best.Fraction < Result.m_closestHitFraction) {
      // Same layout as Bullet's compound ray test, with the child index in the second field, so
      // addSingleResult reads both sources alike. A lone shape passes no part info.
      btCollisionWorld::LocalShapeInfo part{-1, bestChild};
      btCollisionWorld::LocalRayResult result(object, bestChild >= 0 ? &part : nullptr, best.Normal, best.Fraction);
      // The flag says the normal is already in world space; otherwise the base class would rotate
      // it by the object's pose.
      Result.addSingleResult(result, true);
    }
    return true;
  }

  // Bullet's test reports into the same Result, so its hits compete with the closed-form ones by
  // fraction and pass the same collider filter.
  bool General(btCollisionObject& i_Object) {
    btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
    from.setOrigin(From);
    to.setOrigin(To);
    btCollisionWorld::rayTestSingle(from, to, &i_Object, i_Object.getCollisionShape(), i_Object.getWorldTransform(),
                                    Result);
    return true;
  }

  btVector3 From, To;
  RayCallback& Result;
};

// Collects colliders that touch the probe. It appends to the caller's vector and looks for
// duplicates only from First on, so one collider met at several contact points is added once,
// while entries from before the call are left alone.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject& i_Probe, uint32_t i_Mask, bool i_Triggers, std::vector<Collider*>& o_Results)
      : Probe(i_Probe), Mask(i_Mask), Triggers(i_Triggers), Results(o_Results) {}
  bool needsCollision(btBroadphaseProxy* i_Proxy) const override { return PassesFilter(i_Proxy, Mask, Triggers); }
  btScalar addSingleResult(btManifoldPoint& i_Point, const btCollisionObjectWrapper* i_W0, int, int i_Index0,
                           const btCollisionObjectWrapper* i_W1, int, int i_Index1) override {
    // A positive distance is a gap: Bullet also reports points that are near but not touching.
    if (i_Point.getDistance() > 0) return 0;
    // Bullet may hand over the pair in either order, so the probe's side is found by address and
    // the other side's child index is used.
    const bool probeFirst = i_W0->getCollisionObject() == &Probe;
    Collider* c = AcceptedCollider(probeFirst ? i_W1->getCollisionObject() : i_W0->getCollisionObject(),
                                   probeFirst ? i_Index1 : i_Index0, Mask);
    if (c && std::find(Results.begin() + static_cast<std::ptrdiff_t>(First), Results.end(), c) == Results.end())
      Results.push_back(c);
    return 0;
  }
  const btCollisionObject& Probe;
  uint32_t Mask;
  bool Triggers;
  std::vector<Collider*>& Results;
  // Must stay declared after Results: members are initialised in declaration order and this reads
  // its size.
  size_t First = Results.size();
};

// Normalises the direction and bounds the length, returning false for a zero, NaN or infinite
// direction and for a distance that is not positive. Direction (0, 0, 5) with distance 3 gives
// unit (0, 0, 1) and length 3; an infinite distance gives k_FarDistance.
bool CastRange(const glm::vec3& i_Direction, float i_MaxDistance, glm::vec3& o_Unit, float& o_Length) {
  const float length = glm::length(i_Direction);
  // The negated comparisons also reject NaN, for which every ordered comparison is false.
  if (!(length > 1e-12f) || !(i_MaxDistance > 0.0f) || !std::isfinite(length)) return false;
  o_Unit = i_Direction / length;
  o_Length = std::isfinite(i_MaxDistance) ? std::min(i_MaxDistance, k_FarDistance) : k_FarDistance;
  return true;
}

}  // namespace

// ---- PhysicsSystem queries -------------------------------------------------------------------

bool PhysicsSystem::Raycast(const glm::vec3& i_Origin, const glm::vec3& i_Direction, float i_MaxDistance,
                            RaycastHit* o_Hit, uint32_t i_LayerMask, bool i_IncludeTriggers) {
  glm::vec3 unit;
  float length;
  if (!CastRange(i_Direction, i_MaxDistance, unit, length)) return false;
  // Builds what was queued. A Transform moved since the last step is not noticed here; that takes
  // SyncTransforms or the next step.
  m->Flush();
  const btVector3 from = ToBt(i_Origin), to = ToBt(i_Origin + unit * length);
  RayCallback callback(from, to, i_LayerMask, i_IncludeTriggers);
  ClosedFormRayCallback broadphase(from, to, callback);
  // Zero box extents make this a thin ray. The broadphase callback feeds the hits into callback,
  // which is read below.
  m->Broadphase.rayTest(from, to, broadphase, btVector3(0, 0, 0), btVector3(0, 0, 0));
  if (!callback.hasHit() || !callback.Hit) return false;
  if (o_Hit) {
    o_Hit->Collider = callback.Hit;
    o_Hit->Point = ToGlm(callback.m_hitPointWorld);
    const glm::vec3 n = ToGlm(callback.m_hitNormalWorld);
    // A zero normal cannot be normalised, so the hit then faces back along the ray.
    o_Hit->Normal = glm::length(n) > 0 ? glm::normalize(n) : -unit;
    // The fraction is relative to the bounded length: 0.25 of a 20 m ray is 5 m.
    o_Hit->Distance = callback.m_closestHitFraction * length;
  }
  return true;
}

// Sweeps go through Bullet's convex test for all shapes. Distance is how far the sphere's centre
// travels, not the distance to Point: radius 0.5 towards a wall 10 m ahead gives 9.5.
bool PhysicsSystem::SphereCast(const glm::vec3& i_Origin, float i_Radius, const glm::vec3& i_Direction,
                               float i_MaxDistance, RaycastHit* o_Hit, uint32_t i_LayerMask, bool i_IncludeTriggers) {
  glm::vec3 unit;
  float length;
  if (!CastRange(i_Direction, i_MaxDistance, unit, length) || !(i_Radius > 0.0f)) return false;
  m->Flush();
  btSphereShape sphere(i_Radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(i_Origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(i_Origin + unit * length));
  SweepCallback callback(from.getOrigin(), to.getOrigin(), i_LayerMask, i_IncludeTriggers);
  m->DynamicsWorld.convexSweepTest(&sphere, from, to, callback);
  if (!callback.hasHit() || !callback.Hit) return false;
  if (o_Hit) {
    o_Hit->Collider = callback.Hit;
    o_Hit->Point = ToGlm(callback.m_hitPointWorld);
    const glm::vec3 n = ToGlm(callback.m_hitNormalWorld);
    o_Hit->Normal = glm::length(n) > 0 ? glm::normalize(n) : -unit;
    o_Hit->Distance = callback.m_closestHitFraction * length;
  }
  return true;
}

// Appends to o_Results and returns how many were added: 2 entries before and 5 after give 3.
size_t PhysicsSystem::OverlapSphere(const glm::vec3& i_Centre, float i_Radius, std::vector<Collider*>& o_Results,
                                    uint32_t i_LayerMask, bool i_IncludeTriggers) {
  if (!(i_Radius > 0.0f)) return 0;
  m->Flush();
  btSphereShape sphere(i_Radius);
  // The probe is never added to the world; contactTest only needs its shape and pose, so both can
  // live on the stack.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(i_Centre)));
  OverlapCallback callback(probe, i_LayerMask, i_IncludeTriggers, o_Results);
  const size_t before = o_Results.size();
  m->DynamicsWorld.contactTest(&probe, callback);
  return o_Results.size() - before;
}

// ---- Facade ----------------------------------------------------------------------------------

namespace {
// Of adds the system to a world that has none, so even a first query or setting can create it.
PhysicsSystem& Current() { return PhysicsSystem::Of(World::Current()); }
}  // namespace

glm::vec3 Physics::Gravity() { return Current().Gravity(); }
void Physics::SetGravity(const glm::vec3& i_Gravity) { Current().SetGravity(i_Gravity); }

bool Physics::Raycast(const glm::vec3& i_Origin, const glm::vec3& i_Direction, float i_MaxDistance, RaycastHit& o_Hit,
                      uint32_t i_LayerMask, bool i_IncludeTriggers) {
  return Current().Raycast(i_Origin, i_Direction, i_MaxDistance, &o_Hit, i_LayerMask, i_IncludeTriggers);
}

bool Physics::Raycast(const glm::vec3& i_Origin, const glm::vec3& i_Direction, float i_MaxDistance,
                      uint32_t i_LayerMask, bool i_IncludeTriggers) {
  // A null hit record asks only whether something was hit.
  return Current().Raycast(i_Origin, i_Direction, i_MaxDistance, nullptr, i_LayerMask, i_IncludeTriggers);
}

bool Physics::SphereCast(const glm::vec3& i_Origin, float i_Radius, const glm::vec3& i_Direction, float i_MaxDistance,
                         RaycastHit& o_Hit, uint32_t i_LayerMask, bool i_IncludeTriggers) {
  return Current().SphereCast(i_Origin, i_Radius, i_Direction, i_MaxDistance, &o_Hit, i_LayerMask, i_IncludeTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& i_Centre, float i_Radius, uint32_t i_LayerMask,
                                              bool i_IncludeTriggers) {
  // PhysicsSystem appends, so starting from an empty vector is what makes the result hold this
  // query alone.
  std::vector<Collider*> result;
  Current().OverlapSphere(i_Centre, i_Radius, result, i_LayerMask, i_IncludeTriggers);
  return result;
}

void Physics::IgnoreLayerCollision(int i_LayerA, int i_LayerB, bool i_Ignore) {
  Current().IgnoreLayerCollision(i_LayerA, i_LayerB, i_Ignore);
}
bool Physics::GetIgnoreLayerCollision(int i_LayerA, int i_LayerB) {
  return Current().GetIgnoreLayerCollision(i_LayerA, i_LayerB);
}
void Physics::SyncTransforms() { Current().SyncTransforms(); }

// ---- Records ---------------------------------------------------------------------------------

GameObject& Collision::OtherObject() const { return Other->GetGameObject(); }
// Collider is null in a record that no hit has filled, hence the null result here and in
// GetGameObject.
Rigidbody* RaycastHit::GetRigidbody() const { return Collider ? Collider->AttachedRigidbody() : nullptr; }
GameObject* RaycastHit::GetGameObject() const { return Collider ? &Collider->GetGameObject() : nullptr; }

}  // namespace engine
