/*
 * Holds the settings of hinge and cone-twist joints and turns them into Bullet constraints.
 * Enabling registers a joint with its world's physics system; the setters store a value and call
 * Changed, which discards the built constraint and asks for a new one. MakeConstraint then reads
 * the stored settings, so a change reaches Bullet only through a rebuild.
 */
#include "engine/physics/joint.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_impl.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>

namespace engine {

Joint::Joint() = default;

Joint::~Joint() {
  if (m_System) m_System->m->UnregisterJoint(*this);
}

void Joint::OnEnable() {
  m_System = &PhysicsSystem::Of(GetGameObject().GetWorld());
  m_System->m->RegisterJoint(*this);
}

void Joint::OnDisable() {
  if (m_System) m_System->m->UnregisterJoint(*this);
}

void Joint::Changed() {
  // Cleared before the early return, so a setting changed while the joint is unregistered also
  // drops the stored frames.
  m_FramesReady = false;
  if (!m_System || !m_Registered) return;
  if (m_Constraint) {
    // The world keeps a plain pointer to the constraint, so it has to be removed there before
    // reset destroys it.
    m_System->m->DynamicsWorld.removeConstraint(m_Constraint.get());
    m_Constraint.reset();
    m_BuiltA = m_BuiltB = nullptr;
  }
  m_System->m->JointsPending = true;
}

void Joint::SetConnectedBody(Rigidbody* i_Body) {
  m_ConnectedBody = i_Body;
  Changed();
}

void Joint::SetAnchor(const glm::vec3& i_Anchor) {
  m_Anchor = i_Anchor;
  Changed();
}

void Joint::SetAxis(const glm::vec3& i_Axis) {
  m_Axis = i_Axis;
  Changed();
}

void Joint::SetEnableCollision(bool i_Enable) {
  m_EnableCollision = i_Enable;
  Changed();
}

void Joint::SetSolverIterations(int i_Iterations) {
  // A negative count becomes 0, which means the world's own count.
  m_SolverIterations = std::max(0, i_Iterations);
  Changed();
}

// ---- Hinge -----------------------------------------------------------------------------------

namespace {
// Bullet's hinge turns about its frame's Z axis; ours is the frame's X axis.
btTransform HingeFrame(const btTransform& i_Frame) {
  // A quarter turn about Y carries Z onto X. Multiplying on the right applies it within the joint
  // frame and leaves the origin in place.
  return i_Frame * btTransform(btQuaternion(btVector3(0, 1, 0), glm::half_pi<float>()));
}
}  // namespace

void HingeJoint::SetLimits(float i_MinDegrees, float i_MaxDegrees) {
  // Sorted because Bullet reads a low limit above the high one as no limit: (30, -10) is stored as
  // -10 to 30.
  m_MinAngle = std::min(i_MinDegrees, i_MaxDegrees);
  m_MaxAngle = std::max(i_MinDegrees, i_MaxDegrees);
  m_UseLimits = true;
  Changed();
}

void HingeJoint::SetUseLimits(bool i_Use) {
  m_UseLimits = i_Use;
  Changed();
}

float HingeJoint::Angle() const {
  // The cast holds because MakeConstraint below builds a btHingeConstraint.
  auto* hinge = static_cast<btHingeConstraint*>(Constraint());
  return hinge ? glm::degrees(hinge->getHingeAngle()) : 0.0f;
}

std::unique_ptr<btTypedConstraint> HingeJoint::MakeConstraint(btRigidBody& i_A, btRigidBody& i_B,
                                                              const btTransform& i_FrameA,
                                                              const btTransform& i_FrameB) const {
  auto hinge = std::make_unique<btHingeConstraint>(i_A, i_B, HingeFrame(i_FrameA), HingeFrame(i_FrameB));
  if (m_UseLimits)
    hinge->setLimit(glm::radians(m_MinAngle), glm::radians(m_MaxAngle));
  else
    hinge->setLimit(1.0f, -1.0f);  // low above high: free
  return hinge;
}

// ---- Cone twist ------------------------------------------------------------------------------

void ConeTwistJoint::SetLimits(float i_SwingSpan1, float i_SwingSpan2, float i_TwistSpan) {
  m_SwingSpan1 = i_SwingSpan1;
  m_SwingSpan2 = i_SwingSpan2;
  m_TwistSpan = i_TwistSpan;
  Changed();
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::MakeConstraint(btRigidBody& i_A, btRigidBody& i_B,
                                                                  const btTransform& i_FrameA,
                                                                  const btTransform& i_FrameB) const {
  // Bullet's cone twist already twists about its frame's X axis, so the frames go in without the
  // hinge's extra turn.
  auto cone = std::make_unique<btConeTwistConstraint>(i_A, i_B, i_FrameA, i_FrameB);
  cone->setLimit(glm::radians(m_SwingSpan1), glm::radians(m_SwingSpan2), glm::radians(m_TwistSpan));
  return cone;
}

}  // namespace engine
