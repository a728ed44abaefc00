#pragma once
// Internal to engine/physics: the part every contact algorithm of ours shares with Bullet's own
// pair algorithms. It owns one persistent manifold for the pair (none when the dispatcher says
// the two never collide), releases it, and reports it to the compound and world code.
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine::physics_detail {

class ManifoldAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  ~ManifoldAlgorithm() override {
    if (m_Manifold) m_dispatcher->releaseManifold(m_Manifold);
  }
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& o_Manifolds) override {
    if (m_Manifold) o_Manifolds.push_back(m_Manifold);
  }

 protected:
  // The manifold's bodies are i_A then i_B: contact points are given in that order.
  ManifoldAlgorithm(const btCollisionAlgorithmConstructionInfo& i_Info, const btCollisionObjectWrapper* i_Body0,
                    const btCollisionObjectWrapper* i_Body1, const btCollisionObject* i_A,
                    const btCollisionObject* i_B)
      : btActivatingCollisionAlgorithm(i_Info, i_Body0, i_Body1) {
    if (m_dispatcher->needsCollision(i_A, i_B)) m_Manifold = m_dispatcher->getNewManifold(i_A, i_B);
  }

  btPersistentManifold* m_Manifold = nullptr;
};

}  // namespace engine::physics_detail
