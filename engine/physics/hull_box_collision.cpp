/*
 * Turns a hull and box pair into contact points for Bullet's solver. The create function picks the
 * algorithm for a pair, and processCollision then passes both world poses to HullAgainstBox. That
 * function tests corners in the box's frame, then in the hull's, and returns world-space contacts
 * for the manifold. FindFaces has to run first, or the box's corners are not tested.
 */
#include "engine/physics/hull_box_collision.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <LinearMath/btGeometryUtil.h>

#include <algorithm>
#include <new>

namespace engine::physics_detail {
namespace {

constexpr int k_MaxCandidates = 64;

}  // namespace

// The planes come from the scaled points, so points and local scaling have to be final before the
// call. Fewer than four points enclose no volume: the list stays empty and HullAgainstBox works
// from the hull's corners alone.
void FacedHullShape::FindFaces() {
  btAlignedObjectArray<btVector3> corners;
  for (int i = 0; i < getNumPoints(); ++i) corners.push_back(getScaledPoint(i));
  m_Faces.clear();
  if (corners.size() >= 4) btGeometryUtil::getPlaneEquationsFromVertices(corners, m_Faces);
}

int HullAgainstBox(const FacedHullShape& i_Hull, const btTransform& i_HullPose, const btBoxShape& i_Box,
                   const btTransform& i_BoxPose, btScalar i_Reach, HullBoxContact* o_Contacts, int i_Capacity) {
  HullBoxContact found[k_MaxCandidates];
  int count = 0;
  const btVector3 half = i_Box.getHalfExtentsWithMargin();
  const btScalar margin = i_Hull.getMargin();  // rounds the hull as Bullet's own tests do
  const btTransform hullToBox = i_BoxPose.inverseTimes(i_HullPose);
  const btMatrix3x3& boxBasis = i_BoxPose.getBasis();

  // The hull's corners against the box.
  for (int i = 0; i < i_Hull.getNumPoints() && count < k_MaxCandidates; ++i) {
    const btVector3 q = hullToBox * i_Hull.getScaledPoint(i);
    const btVector3 clamped(btClamped(q.x(), -half.x(), half.x()), btClamped(q.y(), -half.y(), half.y()),
                            btClamped(q.z(), -half.z(), half.z()));
    btVector3 normal, onBox;
    btScalar gap;
    // Clamping leaves a point in the box unchanged, even one exactly on its surface, so the other
    // branch divides by a distance above zero.
    if (clamped == q) {
      // Inside: out through the nearest face.
      int axis = 0;
      // With half extents of 1, a corner at (0.9, 0, 0) and a margin of 0.04, the nearest face is
      // 0.1 away along x: normal (1, 0, 0), point (1, 0, 0), gap -0.14. Equal distances keep the
      // lower axis.
      btScalar least = half[0] - btFabs(q[0]);
      for (int k = 1; k < 3; ++k)
        if (half[k] - btFabs(q[k]) < least) {
          least = half[k] - btFabs(q[k]);
          axis = k;
        }
      normal = btVector3(0, 0, 0);
      normal[axis] = q[axis] >= 0 ? 1 : -1;
      onBox = q;
      onBox[axis] = normal[axis] * half[axis];
      gap = -least - margin;
    } else {
      const btVector3 away = q - clamped;
      const btScalar distance = away.length();
      gap = distance - margin;
      if (gap > i_Reach) continue;
      normal = away / distance;
      onBox = clamped;
    }
    found[count++] = {i_BoxPose * onBox, boxBasis * normal, gap};
  }

  // The box's corners against the hull's faces: a corner pressing into a face. Inside a convex
  // hull the nearest face plane is exactly the way out; outside, a plane can be nearer than the
  // hull, so corners not yet in are left to the hull's corners.
  const btAlignedObjectArray<btVector3>& faces = i_Hull.Faces();
  if (faces.size() > 0) {
    const btTransform boxToHull = hullToBox.inverse();
    const btMatrix3x3& hullBasis = i_HullPose.getBasis();
    for (int c = 0; c < 8 && count < k_MaxCandidates; ++c) {
      // The bits of c choose the signs: 5 is +x, -y, +z.
      const btVector3 corner((c & 1) ? half.x() : -half.x(), (c & 2) ? half.y() : -half.y(),
                             (c & 4) ? half.z() : -half.z());
      const btVector3 p = boxToHull * corner;
      int nearest = -1;
      btScalar most = -BT_LARGE_FLOAT;
      // The largest signed distance belongs to the nearest face: -0.3, -0.1 and -0.5 give -0.1.
      // One positive value already puts the corner outside and ends the search.
      for (int f = 0; f < faces.size() && most <= 0; ++f) {
        const btScalar s = faces[f].dot(p) + faces[f].w();
        if (s > most) {
          most = s;
          nearest = f;
        }
      }
      if (nearest < 0 || most > 0) continue;
      const btVector3 faceNormal = hullBasis * btVector3(faces[nearest].x(), faces[nearest].y(), faces[nearest].z());
      // Face normals point out of the hull, so the sign is turned to match the first pass.
      found[count++] = {i_BoxPose * corner, -faceNormal, most - margin};
    }
  }

  // Sorting before the cut means that a small i_Capacity drops the shallowest contacts. o_Contacts
  // needs room for i_Capacity entries.
  std::sort(found, found + count, [](const HullBoxContact& a, const HullBoxContact& b) { return a.Gap < b.Gap; });
  const int kept = std::min(count, i_Capacity);
  std::copy(found, found + kept, o_Contacts);
  return kept;
}

void HullBoxAlgorithm::processCollision(const btCollisionObjectWrapper* i_Body0,
                                        const btCollisionObjectWrapper* i_Body1, const btDispatcherInfo&,
                                        btManifoldResult* o_Result) {
  if (!m_Manifold) return;
  const btCollisionObjectWrapper* hullWrap = First(i_Body0, i_Body1);
  const btCollisionObjectWrapper* boxWrap = Second(i_Body0, i_Body1);
  // The cast is unchecked: CreateFunc makes this algorithm only after finding a FacedHullShape on
  // the hull's side.
  const auto& hull = static_cast<const FacedHullShape&>(*hullWrap->getCollisionShape());
  const auto& box = static_cast<const btBoxShape&>(*boxWrap->getCollisionShape());
  HullBoxContact contacts[8];
  const int count = HullAgainstBox(hull, hullWrap->getWorldTransform(), box, boxWrap->getWorldTransform(),
                                   m_Manifold->getContactBreakingThreshold(), contacts, 8);
  // Has to precede addContactPoint, which writes into the manifold set here.
  o_Result->setPersistentManifold(m_Manifold);
  // The manifold's bodies are hull then box: points on the box, normals toward the hull. The
  // manifold keeps the four that span the widest footprint.
  for (int i = 0; i < count; ++i) o_Result->addContactPoint(contacts[i].Normal, contacts[i].PointOnBox, contacts[i].Gap);
  if (m_Manifold->getNumContacts()) o_Result->refreshContactPoints();
}

btCollisionAlgorithm* HullBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& i_Info,
                                                                            const btCollisionObjectWrapper* i_Body0,
                                                                            const btCollisionObjectWrapper* i_Body1) {
  // m_swapped tells which body is the hull. Hulls of another type go to General, which must be set
  // by then.
  const btCollisionObjectWrapper* hullWrap = m_swapped ? i_Body1 : i_Body0;
  if (!dynamic_cast<const FacedHullShape*>(hullWrap->getCollisionShape()))
    return General->CreateCollisionAlgorithm(i_Info, i_Body0, i_Body1);
  void* memory = i_Info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(HullBoxAlgorithm));
  return new (memory) HullBoxAlgorithm(i_Info, i_Body0, i_Body1, m_swapped);
}

}  // namespace engine::physics_detail
