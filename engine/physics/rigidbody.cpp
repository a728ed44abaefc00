/*
 * Keeps a body's settings and passes them, with forces and velocities, to its Bullet body.
 * Settings are stored in the component first, so they hold while no Bullet body exists. Calls that
 * need the live body go through Built(), which applies queued changes before handing it out.
 * Without one, getters fall back to stored values or the transform, and forces are dropped.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_impl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // m_System stays null until the first OnEnable, so a component never enabled has no system to
  // tell.
  if (m_System) m_System->m->ForgetBody(*this);
}

void Rigidbody::OnEnable() {
  m_System = &PhysicsSystem::Of(GetGameObject().GetWorld());
  m_System->m->RegisterBody(*this);
}

void Rigidbody::OnDisable() {
  if (m_System) m_System->m->UnregisterBody(*this);
}

btRigidBody* Rigidbody::Built() const {
  if (!m_System || !m_Registered) return nullptr;
  // m_InWorld is read after the flush, since applying pending changes can put the body into the
  // world.
  m_System->m->Flush();
  return m_InWorld ? m_Body.get() : nullptr;
}

void Rigidbody::ApplySettings() {
  // A drag of 0.5 gives d = 1 − e^−0.5, about 0.393, and a 0.02 s step then keeps e^−0.01, about
  // 0.99, of the velocity. Negative drag counts as 0, so damping stays between 0 and 1.
  if (!m_Body) return;
  btRigidBody& body = *m_Body;
  // Bullet scales velocity by (1 − d)^dt each step: d = 1 − e^−drag gives e^(−drag·dt).
  body.setDamping(1.0f - std::exp(-std::max(m_Drag, 0.0f)), 1.0f - std::exp(-std::max(m_AngularDrag, 0.0f)));
  body.setAngularFactor(
      btVector3(m_FreezeRotation.x ? 0.0f : 1.0f, m_FreezeRotation.y ? 0.0f : 1.0f, m_FreezeRotation.z ? 0.0f : 1.0f));
  body.setLinearFactor(
      btVector3(m_FreezePosition.x ? 0.0f : 1.0f, m_FreezePosition.y ? 0.0f : 1.0f, m_FreezePosition.z ? 0.0f : 1.0f));
  if (m_UseGravity && !m_IsKinematic && m_System) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(m_System->m->Gravity));
  } else {
    // Without the flag, Bullet would give this body the world's gravity again when the world's
    // value is set or the body is added.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void Rigidbody::SetMass(float i_Mass) {
  // Written as a negated comparison so that NaN is caught along with zero and negative values.
  if (!(i_Mass > 0.0f) || !std::isfinite(i_Mass)) i_Mass = 1e-6f;  // a body needs some mass to be simulated
  if (m_Mass == i_Mass) return;
  m_Mass = i_Mass;
  // Unlike drag or gravity, a new mass is queued and reaches Bullet at the next flush.
  if (m_System && m_Registered) m_System->m->QueueBody(*this);
}

glm::vec3 Rigidbody::Velocity() const {
  if (btRigidBody* b = Built()) return ToGlm(b->getLinearVelocity());
  return m_Velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& i_Velocity) {
  m_Velocity = i_Velocity;
  if (btRigidBody* b = Built(); b && !m_IsKinematic) {
    b->setLinearVelocity(ToBt(i_Velocity));
    // Setting a zero velocity leaves a sleeping body asleep.
    if (glm::dot(i_Velocity, i_Velocity) > 0.0f) b->activate();
  }
}

glm::vec3 Rigidbody::AngularVelocity() const {
  if (btRigidBody* b = Built()) return ToGlm(b->getAngularVelocity());
  return m_AngularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& i_AngularVelocity) {
  m_AngularVelocity = i_AngularVelocity;
  if (btRigidBody* b = Built(); b && !m_IsKinematic) {
    // The factor is 0 on frozen axes, so a spin set by hand cannot get round the freeze.
    b->setAngularVelocity(ToBt(i_AngularVelocity) * b->getAngularFactor());
    if (glm::dot(i_AngularVelocity, i_AngularVelocity) > 0.0f) b->activate();
  }
}

void Rigidbody::SetIsKinematic(bool i_IsKinematic) {
  if (m_IsKinematic == i_IsKinematic) return;
  m_IsKinematic = i_IsKinematic;
  // Stored velocities are dropped on a switch either way, so an old value does not come back
  // later.
  m_Velocity = m_AngularVelocity = glm::vec3(0.0f);
  if (Built()) m_System->m->SwitchKinematic(*this);
}

void Rigidbody::SetDrag(float i_Drag) {
  m_Drag = i_Drag;
  ApplySettings();
}

void Rigidbody::SetAngularDrag(float i_AngularDrag) {
  m_AngularDrag = i_AngularDrag;
  ApplySettings();
}

void Rigidbody::SetUseGravity(bool i_UseGravity) {
  m_UseGravity = i_UseGravity;
  ApplySettings();
  // Bullet does not move a sleeping body, so it would hang in place until something else woke it.
  if (m_Body && i_UseGravity) m_Body->activate();
}

void Rigidbody::SetFreezeRotation(bool i_X, bool i_Y, bool i_Z) {
  m_FreezeRotation = glm::bvec3(i_X, i_Y, i_Z);
  ApplySettings();
  // The factor limits later forces and impulses, not motion the body already has, so that is cut
  // here, after ApplySettings has set the new factor.
  if (m_Body) m_Body->setAngularVelocity(m_Body->getAngularVelocity() * m_Body->getAngularFactor());
}

void Rigidbody::SetFreezePosition(bool i_X, bool i_Y, bool i_Z) {
  m_FreezePosition = glm::bvec3(i_X, i_Y, i_Z);
  ApplySettings();
  // Freezing X turns a velocity of (2, 3, 0) into (0, 3, 0).
  if (m_Body) m_Body->setLinearVelocity(m_Body->getLinearVelocity() * m_Body->getLinearFactor());
}

void Rigidbody::AddForce(const glm::vec3& i_Force, eForceMode i_Mode) {
  btRigidBody* b = Built();
  if (!b || m_IsKinematic) return;
  const btVector3 f = ToBt(i_Force);
  switch (i_Mode) {
    case eForceMode::Force:
      b->applyCentralForce(f);
      break;
    case eForceMode::Acceleration:
      // Multiplying by mass cancels Bullet's division by it: 3 m/s² on 4 kg becomes 12 N.
      b->applyCentralForce(f * m_Mass);
      break;
    case eForceMode::Impulse:
      b->applyCentralImpulse(f);
      break;
    case eForceMode::VelocityChange:
      // Setting a velocity directly bypasses the linear factor, so it is applied by hand.
      b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
      break;
  }
  b->activate();
}

void Rigidbody::AddTorque(const glm::vec3& i_Torque, eForceMode i_Mode) {
  btRigidBody* b = Built();
  if (!b || m_IsKinematic) return;
  const btVector3 t = ToBt(i_Torque);
  switch (i_Mode) {
    case eForceMode::Force:
      b->applyTorque(t);
      break;
    case eForceMode::Acceleration: {
      // Torque is inertia times angular acceleration, and Bullet holds the inverse tensor, so it
      // is inverted back.
      const btMatrix3x3& inverse = b->getInvInertiaTensorWorld();
      if (std::abs(inverse.determinant()) > 1e-12f) b->applyTorque(inverse.inverse() * t);
      break;
    }
    case eForceMode::Impulse:
      b->applyTorqueImpulse(t);
      break;
    case eForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
      break;
  }
  b->activate();
}

void Rigidbody::AddExplosionForce(float i_Force, const glm::vec3& i_Centre, float i_Radius, float i_UpwardsModifier,
                                  eForceMode i_Mode) {
  btRigidBody* b = Built();
  if (!b || m_IsKinematic) return;
  const glm::vec3 centreOfMass = ToGlm(b->getCenterOfMassPosition());
  float distance = std::numeric_limits<float>::max();
  for (const Collider* c : m_Solids) distance = std::min(distance, glm::length(c->ClosestPoint(i_Centre) - i_Centre));
  // With no solid colliders the loop leaves the largest float, so the centre of mass stands in for
  // the nearest point.
  if (m_Solids.empty()) distance = glm::length(centreOfMass - i_Centre);
  float scale = 1.0f;
  if (i_Radius > 0.0f) {
    if (distance >= i_Radius) return;
    // A force of 10 with radius 5 and a nearest point 2 away is scaled by 0.6, to 6.
    scale = 1.0f - distance / i_Radius;
  }
  // Only the direction uses the lowered centre, which tilts the push upwards; the distance above
  // is from the real one.
  const glm::vec3 from = i_Centre - glm::vec3(0.0f, i_UpwardsModifier, 0.0f);
  glm::vec3 direction = centreOfMass - from;
  const float length = glm::length(direction);
  // A blast right at the centre of mass has no direction, so it pushes straight up.
  direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(direction * (i_Force * scale), i_Mode);
}

void Rigidbody::MovePosition(const glm::vec3& i_Position) {
  // Only recorded here; a later call before the step replaces it. Position and rotation have
  // separate flags, so either can be moved alone.
  m_MovePosition = i_Position;
  m_HasMovePosition = true;
}

void Rigidbody::MoveRotation(const glm::quat& i_Rotation) {
  m_MoveRotation = glm::normalize(i_Rotation);
  m_HasMoveRotation = true;
}

glm::vec3 Rigidbody::Position() const {
  if (btRigidBody* b = Built()) {
    // Undoes the offset between the two frames. With no rotation, an offset of (0, 1, 0) and a
    // Bullet origin at (0, 3, 0) put the transform at (0, 2, 0).
    const glm::quat r = ToGlm(b->getWorldTransform().getRotation()) * glm::inverse(m_OffsetRotation);
    return ToGlm(b->getWorldTransform().getOrigin()) - r * m_OffsetPosition;
  }
  return GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const {
  if (btRigidBody* b = Built())
    return glm::normalize(ToGlm(b->getWorldTransform().getRotation()) * glm::inverse(m_OffsetRotation));
  return GetTransform().Rotation();
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
  if (btRigidBody* b = Built()) return ToGlm(b->getCenterOfMassPosition());
  return GetTransform().Position();
}

void Rigidbody::Sleep() {
  btRigidBody* b = Built();
  if (!b || m_IsKinematic) return;
  // Velocities are cleared so that the body does not resume its old motion when it wakes.
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = Built(); b && !m_IsKinematic) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = Built();
  return b && !m_IsKinematic && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
