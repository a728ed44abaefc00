#pragma once
// Internal to engine/physics: box against box where one of them is a trigger.
//
// A trigger only needs to know whether the two overlap, yet Bullet's box-box test clips faces
// for a full contact manifold every step; blades and hit boxes are often box triggers that touch
// each other and the props all fight long. This one runs the separating-axis test and leaves a
// single point whose depth is the overlap. Solid pairs keep Bullet's own test.
#include "engine/physics/manifold_algorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

#include <LinearMath/btTransform.h>

class btBoxShape;

namespace engine::physics_detail {

// How far two boxes overlap along the axis where they overlap least (negative: apart), and
// that axis, pointing from B toward A.
struct BoxOverlap {
  btScalar Depth = 0;
  btVector3 Normal{0, 1, 0};
};
BoxOverlap OverlapOfBoxes(const btBoxShape& i_A, const btTransform& i_PoseA, const btBoxShape& i_B,
                          const btTransform& i_PoseB);

class BoxTriggerOverlapAlgorithm final : public ManifoldAlgorithm {
 public:
  BoxTriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& i_Info, const btCollisionObjectWrapper* i_Body0,
                             const btCollisionObjectWrapper* i_Body1)
      : ManifoldAlgorithm(i_Info, i_Body0, i_Body1, i_Body0->getCollisionObject(), i_Body1->getCollisionObject()) {}

  void processCollision(const btCollisionObjectWrapper* i_Body0, const btCollisionObjectWrapper* i_Body1,
                        const btDispatcherInfo& i_Info, btManifoldResult* o_Result) override;

  // Picks this algorithm for pairs with a trigger, and i_Solid (Bullet's box-box) for the rest.
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* Solid = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& i_Info,
                                                   const btCollisionObjectWrapper* i_Body0,
                                                   const btCollisionObjectWrapper* i_Body1) override;
  };
};

}  // namespace engine::physics_detail
