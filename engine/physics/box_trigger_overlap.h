#pragma once
// Internal to engine/physics: box against box where one of them is a trigger.
//
// A trigger only needs to know whether the two overlap, yet Bullet's box-box test clips faces
// for a full contact manifold every step; saws and vehicle cores are box triggers that touch
// each other and the props all fight long. This one runs the separating-axis test and leaves a
// single point whose depth is the overlap. Solid pairs keep Bullet's own test.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

#include <LinearMath/btTransform.h>

class btBoxShape;
class btPersistentManifold;

namespace engine::physics_detail {

// How far two boxes overlap along the axis where they overlap least (negative: apart), and
// that axis, pointing from B toward A.
struct BoxOverlap {
  btScalar Depth = 0;
  btVector3 Normal{0, 1, 0};
};
BoxOverlap OverlapOfBoxes(const btBoxShape& i_A, const btTransform& i_PoseA, const btBoxShape& i_B,
                          const btTransform& i_PoseB);

class BoxTriggerOverlapAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  BoxTriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& i_Info, const btCollisionObjectWrapper* i_Body0,
                             const btCollisionObjectWrapper* i_Body1);
  ~BoxTriggerOverlapAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* i_Body0, const btCollisionObjectWrapper* i_Body1,
                        const btDispatcherInfo& i_Info, btManifoldResult* o_Result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& o_Manifolds) override;

  // Picks this algorithm for pairs with a trigger, and i_Solid (Bullet's box-box) for the rest.
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* Solid = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& i_Info,
                                                   const btCollisionObjectWrapper* i_Body0,
                                                   const btCollisionObjectWrapper* i_Body1) override;
  };

 private:
  btPersistentManifold* m_Manifold = nullptr;
  bool m_OwnManifold = false;
};

}  // namespace engine::physics_detail
