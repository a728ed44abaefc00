#pragma once
// Position, rotation and scale of a game object relative to its parent.
// Convention: +Y is up, Forward() is local +Z, Right() is local +X; Euler angles in degrees
// applied Z, then X, then Y (roll, pitch, yaw). Units: metres.
#include "engine/core/component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>
#include <vector>

namespace engine {

class Scene;

class Transform : public Component {
 public:
  Transform();

  // Local space (relative to the parent).
  const glm::vec3& LocalPosition() const { return m_LocalPosition; }
  void SetLocalPosition(const glm::vec3& i_Position);
  const glm::quat& LocalRotation() const { return m_LocalRotation; }
  void SetLocalRotation(const glm::quat& i_Rotation);
  const glm::vec3& LocalScale() const { return m_LocalScale; }
  void SetLocalScale(const glm::vec3& i_Scale);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& i_Degrees);

  // World space.
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& i_Position);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& i_Rotation);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& i_Degrees);
  glm::vec3 LossyScale() const;
  void SetPositionAndRotation(const glm::vec3& i_Position, const glm::quat& i_Rotation);

  glm::vec3 Right() const;
  glm::vec3 Up() const;
  glm::vec3 Forward() const;
  void SetForward(const glm::vec3& i_Forward);
  void LookAt(const glm::vec3& i_Target, const glm::vec3& i_Up = {0, 1, 0});
  void Translate(const glm::vec3& i_WorldDelta);
  void Rotate(const glm::vec3& i_LocalEulerDegrees);

  const glm::mat4& LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& i_Local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& i_World) const;
  glm::vec3 TransformDirection(const glm::vec3& i_Local) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& i_World) const;
  glm::vec3 TransformVector(const glm::vec3& i_Local) const;

  // Hierarchy.
  Transform* Parent() const { return m_Parent; }
  // With i_WorldPositionStays the world pose is kept; otherwise the local values are.
  void SetParent(Transform* i_Parent, bool i_WorldPositionStays = true);
  Transform* Root();
  size_t ChildCount() const { return m_Children.size(); }
  Transform* GetChild(size_t i_Index) const { return m_Children.at(i_Index); }
  const std::vector<Transform*>& Children() const { return m_Children; }
  int SiblingIndex() const;
  void SetSiblingIndex(int i_Index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& i_Ancestor) const;
  // Direct child by name, or a path "a/b/c".
  Transform* Find(std::string_view i_Path) const;
  // First descendant (depth first) with that name.
  Transform* FindDeepChild(std::string_view i_Name) const;

  // Bumped whenever this transform's world matrix may have changed (own or an ancestor's move).
  uint64_t WorldVersion() const;

 protected:
  // Lets subclasses (rectangles of the interface) react to any change of their world pose.
  virtual void OnTransformChanged() {}
  void MarkDirty();

 private:
  void MarkSubtreeDirty();
  // Leaves the parent's list of clean children; done before leaving the parent.
  void Unlist();
  friend class GameObject;
  friend class World;
  friend class Scene;
  std::vector<Transform*>& SiblingList();

  glm::vec3 m_LocalPosition{0.0f};
  glm::quat m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 m_LocalScale{1.0f};
  Transform* m_Parent = nullptr;
  std::vector<Transform*> m_Children;
  mutable glm::mat4 m_LocalToWorld{1.0f};
  mutable glm::quat m_WorldRotation{1.0f, 0.0f, 0.0f, 0.0f};  // valid with m_LocalToWorld
  mutable bool m_Dirty = true;
  // The children worked out since this transform last moved, the only ones a move must visit,
  // linked through the children themselves.
  mutable Transform* m_FirstCleanChild = nullptr;
  mutable Transform* m_NextClean = nullptr;
  mutable bool m_Listed = false;  // in the parent's list of clean children
  uint64_t m_ChangeStamp = 1;  // when this transform's own pose or parent last changed
};

// Euler helpers in the engine's convention (degrees, Z then X then Y).
glm::quat QuatFromEuler(const glm::vec3& i_Degrees);
glm::vec3 EulerFromQuat(const glm::quat& i_Rotation);

}  // namespace engine
