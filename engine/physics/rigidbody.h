#pragma once
// A rigid body simulated by the world's PhysicsSystem. Its shape is made of the colliders on
// its object and below it (down to the next Rigidbody). Every setting may change at any time;
// switching IsKinematic keeps the current pose. Units: kg, m, s, radians for angular values.
#include "engine/core/component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"

class btRigidBody;
class btCollisionShape;

namespace engine {

class PhysicsSystem;

enum class eForceMode {
  Force,           // unit: N, applied over the next physics step
  Acceleration,    // unit: m/s², over the next step regardless of mass
  Impulse,         // unit: N·s, at once
  VelocityChange,  // unit: m/s, at once regardless of mass
};

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float Mass() const { return m_Mass; }  // unit: kg; default 1
  void SetMass(float i_Mass);
  // Unit: m/s. Ignored for a kinematic body.
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& i_Velocity);
  // Unit: rad/s, world axes.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& i_AngularVelocity);

  // A kinematic body is moved only by its transform or MovePosition / MoveRotation and pushes
  // simulated bodies; it ignores forces and gravity.
  bool IsKinematic() const { return m_IsKinematic; }
  void SetIsKinematic(bool i_IsKinematic);
  // Velocity decays as exp(−Drag·t); angular velocity as exp(−AngularDrag·t). Unit: 1/s.
  float Drag() const { return m_Drag; }
  void SetDrag(float i_Drag);
  float AngularDrag() const { return m_AngularDrag; }
  void SetAngularDrag(float i_AngularDrag);
  bool UseGravity() const { return m_UseGravity; }
  void SetUseGravity(bool i_UseGravity);
  // Rotation about these world axes is frozen (a character frozen on X and Z stays upright).
  bool FreezeRotationX() const { return m_FreezeRotation.x; }
  bool FreezeRotationY() const { return m_FreezeRotation.y; }
  bool FreezeRotationZ() const { return m_FreezeRotation.z; }
  void SetFreezeRotation(bool i_X, bool i_Y, bool i_Z);
  // Movement along these world axes is frozen.
  void SetFreezePosition(bool i_X, bool i_Y, bool i_Z);

  void AddForce(const glm::vec3& i_Force, eForceMode i_Mode = eForceMode::Force);
  void AddTorque(const glm::vec3& i_Torque, eForceMode i_Mode = eForceMode::Force);
  // A push along the direction from i_Centre (lowered by i_UpwardsModifier) to the body's
  // centre of mass, of i_Force scaled by 1 − d / i_Radius, where d is the distance from
  // i_Centre to the nearest point of the body's colliders; nothing at d ≥ i_Radius.
  // i_Radius 0 means full force at any distance.
  void AddExplosionForce(float i_Force, const glm::vec3& i_Centre, float i_Radius, float i_UpwardsModifier = 0.0f,
                         eForceMode i_Mode = eForceMode::Force);
  // Moves the body at the next physics step: a kinematic body sweeps there (pushing what is in
  // the way), a simulated one is placed there keeping its velocity.
  void MovePosition(const glm::vec3& i_Position);
  void MoveRotation(const glm::quat& i_Rotation);

  // Pose of the body's transform as the physics sees it (unit: m).
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 WorldCenterOfMass() const;

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  friend class Collider;
  friend class Joint;
  btRigidBody* Built() const;  // the Bullet body after pending changes are applied, or null
  void ApplySettings();        // damping, factors, gravity onto the Bullet body

  float m_Mass = 1.0f;
  float m_Drag = 0.0f;
  float m_AngularDrag = 0.05f;
  bool m_IsKinematic = false;
  bool m_UseGravity = true;
  glm::bvec3 m_FreezeRotation{false};
  glm::bvec3 m_FreezePosition{false};
  glm::vec3 m_Velocity{0.0f};  // kept while the body is not built
  glm::vec3 m_AngularVelocity{0.0f};

  // ---- Internal state kept by PhysicsSystem ----
  PhysicsSystem* m_System = nullptr;
  std::unique_ptr<btRigidBody> m_Body;
  std::unique_ptr<btCollisionShape> m_Compound;  // when the body has other than one solid collider
  std::vector<Collider*> m_Attached;             // colliders resolved to this body, triggers included
  std::vector<Collider*> m_Solids;               // in compound child order
  PhysicsProxy m_Proxy;
  glm::vec3 m_OffsetPosition{0.0f};  // Bullet body frame relative to the transform's frame
  glm::quat m_OffsetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 m_LocalInertia{0.0f};
  glm::vec3 m_StepVelocity{0.0f};         // going into the last step, for contacts' relative velocity
  glm::vec3 m_StepAngularVelocity{0.0f};  // of the simulated body, in its Bullet frame
  glm::vec3 m_MovePosition{0.0f};
  glm::quat m_MoveRotation{1.0f, 0.0f, 0.0f, 0.0f};
  uint64_t m_SeenVersion = 0;
  int m_Depth = 0;
  bool m_HasMovePosition = false;
  bool m_HasMoveRotation = false;
  bool m_Registered = false;
  bool m_Queued = false;
  bool m_InWorld = false;
  bool m_WriteBack = false;  // a kinematic move to report to the transform after the step
};

}  // namespace engine
