#pragma once
// Collision shapes. A collider on an object with a Rigidbody, or below one in the hierarchy
// (and not below a nearer Rigidbody), moves with that body; several such colliders form one
// compound body. A collider without a Rigidbody anywhere above it is static. A trigger
// detects overlaps without pushing anything and reports OnTriggerEnter / Stay / Exit.
// Sizes are in the object's local space: the transform's scale applies (unit: m).
#include "engine/core/component.h"
#include "engine/physics/bounds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsSystem;
class Rigidbody;

// ---- Internal to engine/physics: what a Bullet object points back to ----------------------
struct PhysicsProxy {
  Rigidbody* Body = nullptr;   // the body this object moves with; null for a static collider
  Collider* Single = nullptr;  // the collider of a stand-alone object; null for a body
  int Layer = 0;
  // A body's layer and its colliders' layers, so a ray skips a body none of whose colliders it
  // may hit without testing its shapes.
  uint32_t LayerBits = 0;
  bool IsTrigger = false;
  bool IsDynamic = false;  // a simulated (not kinematic) body
};
// --------------------------------------------------------------------------------------------

class Collider : public Component {
 public:
  ~Collider() override;

  bool IsTrigger() const { return m_IsTrigger; }
  void SetIsTrigger(bool i_IsTrigger);
  // Offset of the shape in the object's local space (unit: m, before scale).
  const glm::vec3& Center() const { return m_Center; }
  void SetCenter(const glm::vec3& i_Center);

  // The body this collider moves with, or null when it is static.
  Rigidbody* AttachedRigidbody() const;
  // The point of the shape nearest to i_Point, world space; i_Point itself when inside.
  glm::vec3 ClosestPoint(const glm::vec3& i_Point) const;
  // World-space box around the shape at the transform's current pose.
  engine::Bounds Bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider();
  // Marks the shape for a rebuild before the next physics step or query.
  void ShapeChanged();

  // In the shape frame: origin at Center, axes of the transform, i_Scale already applied.
  virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& i_Scale) const = 0;
  virtual glm::vec3 LocalClosestPoint(const glm::vec3& i_Point, const glm::vec3& i_Scale) const = 0;
  // Half extents of the shape's box in the shape frame, and that box's centre.
  virtual void LocalBox(const glm::vec3& i_Scale, glm::vec3& o_Center, glm::vec3& o_HalfExtents) const = 0;
  // Used to share a compound body's mass among its colliders (unit: m³).
  virtual float Volume(const glm::vec3& i_Scale) const = 0;

 private:
  friend class PhysicsSystem;
  friend class Rigidbody;

  glm::vec3 m_Center{0.0f};
  bool m_IsTrigger = false;

  // ---- Internal state kept by PhysicsSystem ----
  PhysicsSystem* m_System = nullptr;
  uint32_t m_Slot = UINT32_MAX;  // contact-pair slot while registered
  uint32_t m_SlotGeneration = 0;
  Rigidbody* m_Body = nullptr;  // resolved body (may be out of the world)
  std::unique_ptr<btCollisionShape> m_Shape;
  std::unique_ptr<btCollisionObject> m_Object;  // stand-alone: static or trigger
  PhysicsProxy m_Proxy;
  glm::vec3 m_ShapeScale{0.0f};
  glm::vec3 m_RelPosition{0.0f};  // pose relative to its body's transform when it was built
  glm::quat m_RelRotation{1.0f, 0.0f, 0.0f, 0.0f};
  uint64_t m_SeenVersion = 0;
  uint64_t m_AwakeSince = 0;  // the step count when a trigger last moved or entered the world
  const Transform* m_SeenParent = nullptr;
  bool m_ShapeDirty = true;
  bool m_Queued = false;
  bool m_InWorld = false;  // its own object is in the world, or it is part of a body there
};

class BoxCollider : public Collider {
 public:
  const glm::vec3& Size() const { return m_Size; }
  void SetSize(const glm::vec3& i_Size);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& i_Scale) const override;
  glm::vec3 LocalClosestPoint(const glm::vec3& i_Point, const glm::vec3& i_Scale) const override;
  void LocalBox(const glm::vec3& i_Scale, glm::vec3& o_Center, glm::vec3& o_HalfExtents) const override;
  float Volume(const glm::vec3& i_Scale) const override;

 private:
  glm::vec3 m_Size{1.0f};
};

class SphereCollider : public Collider {
 public:
  float Radius() const { return m_Radius; }
  void SetRadius(float i_Radius);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& i_Scale) const override;
  glm::vec3 LocalClosestPoint(const glm::vec3& i_Point, const glm::vec3& i_Scale) const override;
  void LocalBox(const glm::vec3& i_Scale, glm::vec3& o_Center, glm::vec3& o_HalfExtents) const override;
  float Volume(const glm::vec3& i_Scale) const override;

 private:
  float m_Radius = 0.5f;
};

// A cylinder with hemispherical ends along one local axis; Height includes both ends.
class CapsuleCollider : public Collider {
 public:
  float Radius() const { return m_Radius; }
  void SetRadius(float i_Radius);
  float Height() const { return m_Height; }
  void SetHeight(float i_Height);
  // 0 = X, 1 = Y, 2 = Z.
  int Direction() const { return m_Direction; }
  void SetDirection(int i_Axis);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& i_Scale) const override;
  glm::vec3 LocalClosestPoint(const glm::vec3& i_Point, const glm::vec3& i_Scale) const override;
  void LocalBox(const glm::vec3& i_Scale, glm::vec3& o_Center, glm::vec3& o_HalfExtents) const override;
  float Volume(const glm::vec3& i_Scale) const override;

 private:
  // Scaled radius and half length of the inner segment.
  void Scaled(const glm::vec3& i_Scale, float& o_Radius, float& o_HalfSegment) const;
  float m_Radius = 0.5f;
  float m_Height = 2.0f;
  int m_Direction = 1;
};

// The convex hull of a point list in the object's local space (cut pieces get one of at most
// 64 points). Always convex: concave meshes are not supported.
class MeshCollider : public Collider {
 public:
  const std::vector<glm::vec3>& Points() const { return m_Points; }
  void SetPoints(std::span<const glm::vec3> i_Points);
  bool Convex() const { return true; }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& i_Scale) const override;
  glm::vec3 LocalClosestPoint(const glm::vec3& i_Point, const glm::vec3& i_Scale) const override;
  void LocalBox(const glm::vec3& i_Scale, glm::vec3& o_Center, glm::vec3& o_HalfExtents) const override;
  float Volume(const glm::vec3& i_Scale) const override;

 private:
  std::vector<glm::vec3> m_Points;
};

}  // namespace engine
