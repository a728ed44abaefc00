/*
 * Tests two oriented boxes for overlap on their separating axes and reports the result to Bullet
 * as at most one contact. CreateFunc decides which algorithm serves a pair when Bullet asks for
 * one. From then on processCollision puts the two bodies in the manifold's order, gets a depth and
 * a normal from OverlapOfBoxes and rewrites the manifold. Depth is positive for overlap here,
 * while Bullet's contact distance is negative, so the sign flips on the way out.
 */
#include "engine/physics/box_trigger_overlap.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <new>

namespace engine::physics_detail {

// Measures the overlap on 15 axes, three face normals per box and nine edge cross products, and
// keeps the least. With half extents of 1 and centres 1.5 apart along x, reach is 2 and along is
// 1.5, so the depth is 0.5 and the normal (-1, 0, 0).
BoxOverlap OverlapOfBoxes(const btBoxShape& i_A, const btTransform& i_PoseA, const btBoxShape& i_B,
                          const btTransform& i_PoseB) {
  const btVector3 a = i_A.getHalfExtentsWithMargin(), b = i_B.getHalfExtentsWithMargin();
  const btMatrix3x3& ra = i_PoseA.getBasis();
  const btMatrix3x3& rb = i_PoseB.getBasis();
  const btVector3 between = i_PoseB.getOrigin() - i_PoseA.getOrigin();
  BoxOverlap result;
  result.Depth = BT_LARGE_FLOAT;
  auto test = [&](btVector3 i_Axis) {
    const btScalar length2 = i_Axis.length2();
    if (length2 < btScalar(1e-8)) return;  // parallel edges: their faces' axes already decide
    // Unit length keeps every depth in world units, so depths from different axes can be compared.
    i_Axis /= btSqrt(length2);
    btScalar reach = 0;
    for (int i = 0; i < 3; ++i)
      reach += a[i] * btFabs(ra.getColumn(i).dot(i_Axis)) + b[i] * btFabs(rb.getColumn(i).dot(i_Axis));
    const btScalar along = between.dot(i_Axis);
    const btScalar depth = reach - btFabs(along);
    // Strictly less, so on a tie the earlier axis stays; the face axes are tested before the edge
    // pairs.
    if (depth < result.Depth) {
      result.Depth = depth;
      result.Normal = along > 0 ? -i_Axis : i_Axis;  // from B toward A
    }
  };
  for (int i = 0; i < 3; ++i) {
    test(ra.getColumn(i));
    test(rb.getColumn(i));
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) test(ra.getColumn(i).cross(rb.getColumn(j)));
  return result;
}

void BoxTriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* i_Body0,
                                                  const btCollisionObjectWrapper* i_Body1, const btDispatcherInfo&,
                                                  btManifoldResult* o_Result) {
  if (!m_Manifold) return;
  // In the manifold's order: its first body is A.
  const bool swapped = m_Manifold->getBody0() != i_Body0->getCollisionObject();
  const btCollisionObjectWrapper* a = swapped ? i_Body1 : i_Body0;
  const btCollisionObjectWrapper* b = swapped ? i_Body0 : i_Body1;
  const BoxOverlap overlap =
      OverlapOfBoxes(static_cast<const btBoxShape&>(*a->getCollisionShape()), a->getWorldTransform(),
                     static_cast<const btBoxShape&>(*b->getCollisionShape()), b->getWorldTransform());
  // Cleared before the early return, so a pair that has moved apart does not keep its last
  // contact.
  m_Manifold->clearManifold();
  if (overlap.Depth <= 0) return;
  o_Result->setPersistentManifold(m_Manifold);
  const btVector3 middle = (a->getWorldTransform().getOrigin() + b->getWorldTransform().getOrigin()) * btScalar(0.5);
  // The position is the midpoint between the centres, not a point on either surface.
  o_Result->addContactPoint(overlap.Normal, middle, -overlap.Depth);
}

btCollisionAlgorithm* BoxTriggerOverlapAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& i_Info, const btCollisionObjectWrapper* i_Body0,
    const btCollisionObjectWrapper* i_Body1) {
  const bool trigger =
      !i_Body0->getCollisionObject()->hasContactResponse() || !i_Body1->getCollisionObject()->hasContactResponse();
  // Without a Solid creator, solid pairs fall through to the single-point test as well.
  if (!trigger && Solid) return Solid->CreateCollisionAlgorithm(i_Info, i_Body0, i_Body1);
  // The dispatcher owns this memory, hence placement new instead of a plain allocation.
  void* memory = i_Info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxTriggerOverlapAlgorithm));
  return new (memory) BoxTriggerOverlapAlgorithm(i_Info, i_Body0, i_Body1);
}

}  // namespace engine::physics_detail
