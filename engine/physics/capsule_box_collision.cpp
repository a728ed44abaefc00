#include "engine/physics/capsule_box_collision.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <new>

namespace engine::physics_detail {

namespace {

btVector3 Clamp(const btVector3& i_Point, const btVector3& i_Half) {
  return {std::clamp(i_Point.x(), -i_Half.x(), i_Half.x()), std::clamp(i_Point.y(), -i_Half.y(), i_Half.y()),
          std::clamp(i_Point.z(), -i_Half.z(), i_Half.z())};
}

// The parameter (0..1) of the point of segment a→b nearest i_Point.
btScalar NearestOnSegment(const btVector3& a, const btVector3& b, const btVector3& i_Point) {
  const btVector3 d = b - a;
  const btScalar length2 = d.length2();
  if (length2 <= SIMD_EPSILON) return 0;
  return std::clamp((i_Point - a).dot(d) / length2, btScalar(0), btScalar(1));
}

}  // namespace

SphereBoxContact SphereAgainstBox(const btVector3& i_Centre, btScalar i_Radius, const btBoxShape& i_Box,
                                  const btTransform& i_BoxPose) {
  const btVector3 half = i_Box.getHalfExtentsWithMargin();
  const btVector3 local = i_BoxPose.invXform(i_Centre);
  btVector3 onBox = Clamp(local, half);
  btVector3 normal;
  btScalar distance;
  const btVector3 outside = local - onBox;
  if (outside.length2() > SIMD_EPSILON * SIMD_EPSILON) {
    distance = outside.length();
    normal = outside / distance;
  } else {
    // The centre is inside: out through the nearest face.
    int axis = 0;
    btScalar least = half[0] - btFabs(local[0]);
    for (int i = 1; i < 3; ++i)
      if (const btScalar room = half[i] - btFabs(local[i]); room < least) {
        least = room;
        axis = i;
      }
    const btScalar side = local[axis] < 0 ? btScalar(-1) : btScalar(1);
    normal = btVector3(0, 0, 0);
    normal[axis] = side;
    onBox[axis] = side * half[axis];
    distance = -least;
  }
  return {i_BoxPose * onBox, i_BoxPose.getBasis() * normal, distance - i_Radius};
}

CapsuleBoxContacts CapsuleAgainstBox(const btVector3& a, const btVector3& b, btScalar i_Radius,
                                     const btBoxShape& i_Box, const btTransform& i_BoxPose) {
  // The segment's point nearest the box, by projecting back and forth between the two; each
  // round trip moves closer, and a few settle any pose this game sees.
  const btVector3 half = i_Box.getHalfExtentsWithMargin();
  const btVector3 localA = i_BoxPose.invXform(a), localB = i_BoxPose.invXform(b);
  btScalar t = NearestOnSegment(localA, localB, btVector3(0, 0, 0));
  for (int round = 0; round < 8; ++round) {
    const btScalar next = NearestOnSegment(localA, localB, Clamp(localA.lerp(localB, t), half));
    const bool settled = btFabs(next - t) < btScalar(1e-5);
    t = next;
    if (settled) break;
  }
  CapsuleBoxContacts contacts;
  contacts.Points[contacts.Count++] = SphereAgainstBox(a, i_Radius, i_Box, i_BoxPose);
  if ((b - a).length2() > SIMD_EPSILON) {
    contacts.Points[contacts.Count++] = SphereAgainstBox(b, i_Radius, i_Box, i_BoxPose);
    // The nearest point between the ends counts only when it is nearer than both: a capsule
    // lying on a face is held by its ends, and a third point would only add solver work.
    if (t > btScalar(0.02) && t < btScalar(0.98)) {
      const SphereBoxContact middle = SphereAgainstBox(a.lerp(b, t), i_Radius, i_Box, i_BoxPose);
      const btScalar ends = std::min(contacts.Points[0].Gap, contacts.Points[1].Gap);
      if (middle.Gap < ends - btScalar(1e-3)) contacts.Points[contacts.Count++] = middle;
    }
  }
  return contacts;
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* i_Body0,
                                           const btCollisionObjectWrapper* i_Body1, const btDispatcherInfo&,
                                           btManifoldResult* o_Result) {
  if (!m_Manifold) return;
  const btCollisionObjectWrapper* capsuleWrap = First(i_Body0, i_Body1);
  const btCollisionObjectWrapper* boxWrap = Second(i_Body0, i_Body1);
  const auto& capsule = static_cast<const btCapsuleShape&>(*capsuleWrap->getCollisionShape());
  const auto& box = static_cast<const btBoxShape&>(*boxWrap->getCollisionShape());
  const btTransform& capsulePose = capsuleWrap->getWorldTransform();
  const btTransform& boxPose = boxWrap->getWorldTransform();

  btVector3 axis(0, 0, 0);
  axis[capsule.getUpAxis()] = capsule.getHalfHeight();
  const CapsuleBoxContacts contacts =
      CapsuleAgainstBox(capsulePose * -axis, capsulePose * axis, capsule.getRadius(), box, boxPose);
  o_Result->setPersistentManifold(m_Manifold);
  // The manifold's bodies are capsule then box: points on the box, normals toward the capsule.
  // Points farther than the manifold's contact threshold are ignored by it.
  for (int i = 0; i < contacts.Count; ++i)
    o_Result->addContactPoint(contacts.Points[i].Normal, contacts.Points[i].PointOnBox, contacts.Points[i].Gap);
  if (m_Manifold->getNumContacts()) o_Result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& i_Info, const btCollisionObjectWrapper* i_Body0,
    const btCollisionObjectWrapper* i_Body1) {
  void* memory = i_Info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
  return new (memory) CapsuleBoxAlgorithm(i_Info, i_Body0, i_Body1, m_swapped);
}

}  // namespace engine::physics_detail
