#pragma once
// Internal to engine/physics: contacts between a convex hull and a box from their corners.
//
// Cut pieces are hulls that bounce on box floors, walls and crates; Bullet's general convex
// test (GJK, with EPA whenever the two overlap) was the largest narrow-phase cost of a fight.
// Here each corner of the hull is tested against the box and each corner of the box against
// the hull's faces, which gives a resting piece its whole footprint in one step. Two edges
// crossing with no corner inside are not seen: the pieces sink a little until a corner meets.
#include "engine/physics/manifold_algorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btTransform.h>

class btBoxShape;

namespace engine::physics_detail {

// A hull that knows its faces: outward planes (x, y, z the normal, w the offset; a point p is
// inside when normal·p + w ≤ 0), found once when the shape is made.
class FacedHullShape : public btConvexHullShape {
 public:
  FacedHullShape() = default;
  void FindFaces();
  const btAlignedObjectArray<btVector3>& Faces() const { return m_Faces; }

 private:
  btAlignedObjectArray<btVector3> m_Faces;
};

struct HullBoxContact {
  btVector3 PointOnBox;
  btVector3 Normal;  // from the box toward the hull
  btScalar Gap = 0;  // negative when they overlap
};

// The corners of each shape near or inside the other, at most i_Capacity of them, deepest first.
int HullAgainstBox(const FacedHullShape& i_Hull, const btTransform& i_HullPose, const btBoxShape& i_Box,
                   const btTransform& i_BoxPose, btScalar i_Reach, HullBoxContact* o_Contacts, int i_Capacity);

class HullBoxAlgorithm final : public ManifoldAlgorithm {
 public:
  HullBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& i_Info, const btCollisionObjectWrapper* i_Body0,
                   const btCollisionObjectWrapper* i_Body1, bool i_Swapped)
      : ManifoldAlgorithm(i_Info, i_Body0, i_Body1, i_Swapped) {}

  void processCollision(const btCollisionObjectWrapper* i_Body0, const btCollisionObjectWrapper* i_Body1,
                        const btDispatcherInfo& i_Info, btManifoldResult* o_Result) override;

  // Hulls of other makers (without faces) keep i_General, Bullet's convex test.
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* General = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& i_Info,
                                                   const btCollisionObjectWrapper* i_Body0,
                                                   const btCollisionObjectWrapper* i_Body1) override;
  };
};

}  // namespace engine::physics_detail
