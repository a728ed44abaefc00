/*
 * Turns collider settings into Bullet shapes and answers geometric queries about them. The base
 * class registers with the world's physics system on enable, and setters that change a value go
 * through ShapeChanged, which marks the shape dirty and queues a registered collider. Each shape
 * type supplies MakeShape, LocalClosestPoint, LocalBox and Volume. These work in a frame centred
 * on m_Center and turned with the object but not scaled; the scale comes in as a separate
 * argument, and the base class passes its absolute value. Queries compute from the current fields
 * and transform, not from the Bullet shape.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_impl.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {
// Floor for the half extents and radii handed to Bullet, so a zero size or scale still gives a
// valid shape. The closest-point, box and volume methods do not apply it.
constexpr float k_MinSize = 1e-4f;
constexpr float k_Pi = 3.14159265358979f;
// Bullet pads convex hulls by their margin; a small one keeps cut pieces close to their mesh.
constexpr float k_HullMargin = 0.01f;
}  // namespace

Collider::Collider() = default;

// OnDisable leaves m_System set, so a collider destroyed while disabled is still forgotten by the
// system. One that was never enabled has nothing to undo.
Collider::~Collider() {
  if (m_System) m_System->m->ForgetCollider(*this);
}

void Collider::OnEnable() {
  m_System = &PhysicsSystem::Of(GetGameObject().GetWorld());
  m_System->m->RegisterCollider(*this);
}

void Collider::OnDisable() {
  if (m_System) m_System->m->UnregisterCollider(*this, true);
}

// Without a slot only the dirty flag is set, and nothing is queued.
void Collider::ShapeChanged() {
  m_ShapeDirty = true;
  if (m_System && m_Slot != physics_detail::k_NoSlot) m_System->m->QueueCollider(*this);
}

void Collider::SetIsTrigger(bool i_IsTrigger) {
  if (m_IsTrigger == i_IsTrigger) return;
  m_IsTrigger = i_IsTrigger;
  ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& i_Center) {
  if (m_Center == i_Center) return;
  m_Center = i_Center;
  ShapeChanged();
}

// With a slot, the answer is m_Body, read only after Flush, so this const getter can set off work
// in the physics system. Without one, the hierarchy is searched instead.
Rigidbody* Collider::AttachedRigidbody() const {
  if (m_System && m_Slot != physics_detail::k_NoSlot) {
    m_System->m->Flush();
    return m_Body;
  }
  return GetComponentInParent<Rigidbody>();
}

// Moves the point into the collider's unscaled frame, solves it there and moves the answer back. A
// box of size 1 at the origin with scale (2, 1, 1) has half extents (1, 0.5, 0.5), so (5, 0, 0)
// gives (1, 0, 0).
glm::vec3 Collider::ClosestPoint(const glm::vec3& i_Point) const {
  const Transform& t = GetTransform();
  const glm::vec3 origin = t.TransformPoint(m_Center);
  const glm::quat rotation = t.Rotation();
  const glm::vec3 local = glm::inverse(rotation) * (i_Point - origin);
  return origin + rotation * LocalClosestPoint(local, glm::abs(t.LossyScale()));
}

// Encloses the rotated local box in a world-aligned one: the absolute rotation matrix times the
// half extents gives the reach on each world axis. Half extents of 1 turned 45 degrees about y
// reach 1.414 on x and z. A sphere's box is turned in the same way, so its bounds can be larger
// than the sphere.
Bounds Collider::Bounds() const {
  const Transform& t = GetTransform();
  glm::vec3 centre, half;
  LocalBox(glm::abs(t.LossyScale()), centre, half);
  const glm::mat3 r = glm::mat3_cast(t.Rotation());
  glm::mat3 a;
  for (int c = 0; c < 3; ++c) a[c] = glm::abs(r[c]);
  return {t.TransformPoint(m_Center) + r * centre, a * half};
}

// ---- Box -------------------------------------------------------------------------------------

void BoxCollider::SetSize(const glm::vec3& i_Size) {
  if (m_Size == i_Size) return;
  m_Size = i_Size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& i_Scale) const {
  const glm::vec3 half = glm::max(glm::abs(m_Size) * i_Scale * 0.5f, glm::vec3(k_MinSize));
  return std::make_unique<btBoxShape>(ToBt(half));
}

glm::vec3 BoxCollider::LocalClosestPoint(const glm::vec3& i_Point, const glm::vec3& i_Scale) const {
  const glm::vec3 half = glm::abs(m_Size) * i_Scale * 0.5f;
  return glm::clamp(i_Point, -half, half);
}

void BoxCollider::LocalBox(const glm::vec3& i_Scale, glm::vec3& o_Center, glm::vec3& o_HalfExtents) const {
  o_Center = glm::vec3(0.0f);
  o_HalfExtents = glm::abs(m_Size) * i_Scale * 0.5f;
}

float BoxCollider::Volume(const glm::vec3& i_Scale) const {
  const glm::vec3 s = glm::abs(m_Size) * i_Scale;
  return s.x * s.y * s.z;
}

// ---- Sphere ----------------------------------------------------------------------------------

namespace {
float MaxComponent(const glm::vec3& v) { return std::max({v.x, v.y, v.z}); }
}  // namespace

void SphereCollider::SetRadius(float i_Radius) {
  if (m_Radius == i_Radius) return;
  m_Radius = i_Radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& i_Scale) const {
  return std::make_unique<btSphereShape>(std::max(std::abs(m_Radius) * MaxComponent(i_Scale), k_MinSize));
}

glm::vec3 SphereCollider::LocalClosestPoint(const glm::vec3& i_Point, const glm::vec3& i_Scale) const {
  const float r = std::abs(m_Radius) * MaxComponent(i_Scale);
  const float d = glm::length(i_Point);
  // A point at the centre has d = 0 and takes the first branch, so the division never sees zero.
  return d <= r ? i_Point : i_Point * (r / d);
}

void SphereCollider::LocalBox(const glm::vec3& i_Scale, glm::vec3& o_Center, glm::vec3& o_HalfExtents) const {
  o_Center = glm::vec3(0.0f);
  o_HalfExtents = glm::vec3(std::abs(m_Radius) * MaxComponent(i_Scale));
}

float SphereCollider::Volume(const glm::vec3& i_Scale) const {
  const float r = std::abs(m_Radius) * MaxComponent(i_Scale);
  return 4.0f / 3.0f * k_Pi * r * r * r;
}

// ---- Capsule ---------------------------------------------------------------------------------

void CapsuleCollider::SetRadius(float i_Radius) {
  if (m_Radius == i_Radius) return;
  m_Radius = i_Radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float i_Height) {
  if (m_Height == i_Height) return;
  m_Height = i_Height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int i_Axis) {
  i_Axis = std::clamp(i_Axis, 0, 2);
  if (m_Direction == i_Axis) return;
  m_Direction = i_Axis;
  ShapeChanged();
}

// The height includes both caps, so the segment between the cap centres is the height less two
// radii. Height 2 and radius 0.5 at scale 1 give a half segment of 0.5. A height below the
// diameter gives 0, never a negative length. The radius follows the larger scale of the two axes
// across the capsule.
void CapsuleCollider::Scaled(const glm::vec3& i_Scale, float& o_Radius, float& o_HalfSegment) const {
  const int a = m_Direction;
  o_Radius = std::abs(m_Radius) * std::max(i_Scale[(a + 1) % 3], i_Scale[(a + 2) % 3]);
  o_HalfSegment = std::max(0.0f, std::abs(m_Height) * i_Scale[a] * 0.5f - o_Radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& i_Scale) const {
  float r, half;
  Scaled(i_Scale, r, half);
  r = std::max(r, k_MinSize);
  // With no segment left the capsule is just a sphere. Otherwise Bullet expects the distance
  // between the cap centres, which is twice the half segment, not the full height.
  if (half <= 0.0f) return std::make_unique<btSphereShape>(r);
  switch (m_Direction) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(r, 2.0f * half);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(r, 2.0f * half);
    default:
      return std::make_unique<btCapsuleShape>(r, 2.0f * half);
  }
}

glm::vec3 CapsuleCollider::LocalClosestPoint(const glm::vec3& i_Point, const glm::vec3& i_Scale) const {
  float r, half;
  Scaled(i_Scale, r, half);
  glm::vec3 onSegment(0.0f);
  // The nearest point of the segment comes first; the answer then lies one radius from it toward
  // i_Point, unless the point is already inside.
  onSegment[m_Direction] = std::clamp(i_Point[m_Direction], -half, half);
  const glm::vec3 d = i_Point - onSegment;
  const float length = glm::length(d);
  return length <= r ? i_Point : onSegment + d * (r / length);
}

void CapsuleCollider::LocalBox(const glm::vec3& i_Scale, glm::vec3& o_Center, glm::vec3& o_HalfExtents) const {
  float r, half;
  Scaled(i_Scale, r, half);
  o_Center = glm::vec3(0.0f);
  o_HalfExtents = glm::vec3(r);
  o_HalfExtents[m_Direction] += half;
}

float CapsuleCollider::Volume(const glm::vec3& i_Scale) const {
  float r, half;
  Scaled(i_Scale, r, half);
  // A cylinder plus the two caps as one sphere, with the common factor taken out: radius 0.5 and
  // half segment 0.5 give about 1.309.
  return k_Pi * r * r * (2.0f * half + 4.0f / 3.0f * r);
}

// ---- Convex mesh -----------------------------------------------------------------------------

void MeshCollider::SetPoints(std::span<const glm::vec3> i_Points) {
  m_Points.clear();
  for (const glm::vec3& p : i_Points)
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) m_Points.push_back(p);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const glm::vec3& i_Scale) const {
  auto hull = std::make_unique<physics_detail::FacedHullShape>();
  // Passing false puts off the bounding box update, which then runs once after the last point. An
  // empty mesh becomes a single point at the centre.
  for (const glm::vec3& p : m_Points) hull->addPoint(ToBt(p * i_Scale), false);
  if (m_Points.empty()) hull->addPoint(btVector3(0, 0, 0), false);
  hull->recalcLocalAabb();
  hull->setMargin(k_HullMargin);
  hull->FindFaces();
  return hull;
}

// Builds a temporary hull on every call, so the cost grows with the number of points. The query
// point is a sphere of zero radius, and the first witness is the nearest point on the hull. With
// no points the answer is the collider's centre.
glm::vec3 MeshCollider::LocalClosestPoint(const glm::vec3& i_Point, const glm::vec3& i_Scale) const {
  if (m_Points.empty()) return glm::vec3(0.0f);
  btConvexHullShape hull;
  for (const glm::vec3& p : m_Points) hull.addPoint(ToBt(p * i_Scale), false);
  hull.recalcLocalAabb();
  btSphereShape point(0.0f);
  btGjkEpaSolver2::sResults result;
  btTransform identity = btTransform::getIdentity();
  btTransform at(btQuaternion::getIdentity(), ToBt(i_Point));
  // Distance fails when the point is inside (or on) the hull.
  if (!btGjkEpaSolver2::Distance(&hull, identity, &point, at, btVector3(1, 0, 0), result)) return i_Point;
  return ToGlm(result.witnesses[0]);
}

// Mesh points need not surround the origin, so the box has a centre of its own, which Bounds
// rotates and adds. Points from 1 to 3 on x give centre 2 and half extent 1.
void MeshCollider::LocalBox(const glm::vec3& i_Scale, glm::vec3& o_Center, glm::vec3& o_HalfExtents) const {
  if (m_Points.empty()) {
    o_Center = o_HalfExtents = glm::vec3(0.0f);
    return;
  }
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const glm::vec3& p : m_Points) {
    lo = glm::min(lo, p * i_Scale);
    hi = glm::max(hi, p * i_Scale);
  }
  o_Center = (lo + hi) * 0.5f;
  o_HalfExtents = (hi - lo) * 0.5f;
}

float MeshCollider::Volume(const glm::vec3& i_Scale) const {
  glm::vec3 c, h;
  LocalBox(i_Scale, c, h);
  return 8.0f * h.x * h.y * h.z;  // the box around it: only a weight among siblings
}

}  // namespace engine
