#pragma once
// Joints between the Rigidbody on this object and a connected one (or the world when none),
// for ragdolls. The joint frame is taken from the two bodies' poses when the joint is first
// built: Anchor and Axis are in this object's local space (unit: m; scale applies).
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Joint : public Component {
 public:
  ~Joint() override;

  Rigidbody* ConnectedBody() const { return m_ConnectedBody.Get(); }
  void SetConnectedBody(Rigidbody* i_Body);
  const glm::vec3& Anchor() const { return m_Anchor; }
  void SetAnchor(const glm::vec3& i_Anchor);
  const glm::vec3& Axis() const { return m_Axis; }
  void SetAxis(const glm::vec3& i_Axis);
  // Whether the two joined bodies collide with each other; default false.
  bool EnableCollision() const { return m_EnableCollision; }
  void SetEnableCollision(bool i_Enable);
  // Solver passes spent on this joint each step; 0 (default) takes the world's. Fewer make a
  // joint softer under load and cheaper.
  int SolverIterations() const { return m_SolverIterations; }
  void SetSolverIterations(int i_Iterations);
  bool IsBuilt() const { return m_Constraint != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Joint();
  // Frames in each Bullet body's frame; the hinge or twist axis is the frame's X axis.
  virtual std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& i_A, btRigidBody& i_B,
                                                            const btTransform& i_FrameA,
                                                            const btTransform& i_FrameB) const = 0;
  // Settings changed: the constraint is rebuilt before the next step.
  void Changed();
  btTypedConstraint* Constraint() const { return m_Constraint.get(); }

 private:
  friend class PhysicsSystem;
  Ref<Rigidbody> m_ConnectedBody;
  glm::vec3 m_Anchor{0.0f};
  glm::vec3 m_Axis{1.0f, 0.0f, 0.0f};
  bool m_EnableCollision = false;
  int m_SolverIterations = 0;

  // ---- Internal state kept by PhysicsSystem ----
  PhysicsSystem* m_System = nullptr;
  std::unique_ptr<btTypedConstraint> m_Constraint;
  Rigidbody* m_BuiltA = nullptr;
  Rigidbody* m_BuiltB = nullptr;
  // Joint frame relative to each body's transform frame (B: world when there is no body),
  // fixed at the first build so that rebuilding keeps the original rest pose.
  glm::vec3 m_FramePosA{0.0f}, m_FramePosB{0.0f};
  glm::quat m_FrameRotA{1.0f, 0.0f, 0.0f, 0.0f}, m_FrameRotB{1.0f, 0.0f, 0.0f, 0.0f};
  bool m_FramesReady = false;
  bool m_Registered = false;
};

// Rotation about one axis, optionally limited. Unit: degrees, 0 at the pose when built.
class HingeJoint : public Joint {
 public:
  bool UseLimits() const { return m_UseLimits; }
  float MinAngle() const { return m_MinAngle; }
  float MaxAngle() const { return m_MaxAngle; }
  void SetLimits(float i_MinDegrees, float i_MaxDegrees);  // also switches limits on
  void SetUseLimits(bool i_Use);
  // Current angle about the axis (unit: degrees); 0 when not built.
  float Angle() const;

 protected:
  std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& i_A, btRigidBody& i_B, const btTransform& i_FrameA,
                                                    const btTransform& i_FrameB) const override;

 private:
  bool m_UseLimits = false;
  float m_MinAngle = -90.0f;
  float m_MaxAngle = 90.0f;
};

// A ball joint whose swing stays in a cone around Axis and whose twist about it is limited.
// Unit: degrees (half angles of the cone, and the twist either side of the rest pose).
class ConeTwistJoint : public Joint {
 public:
  float SwingSpan1() const { return m_SwingSpan1; }
  float SwingSpan2() const { return m_SwingSpan2; }
  float TwistSpan() const { return m_TwistSpan; }
  void SetLimits(float i_SwingSpan1, float i_SwingSpan2, float i_TwistSpan);

 protected:
  std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& i_A, btRigidBody& i_B, const btTransform& i_FrameA,
                                                    const btTransform& i_FrameB) const override;

 private:
  float m_SwingSpan1 = 45.0f;
  float m_SwingSpan2 = 45.0f;
  float m_TwistSpan = 30.0f;
};

}  // namespace engine
