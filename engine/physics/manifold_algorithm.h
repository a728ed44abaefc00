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

  // For an algorithm of one ordered pair of shapes (say capsule then box), registered for both
  // orders: i_Swapped when the dispatcher hands them over the other way round.
  ManifoldAlgorithm(const btCollisionAlgorithmConstructionInfo& i_Info, const btCollisionObjectWrapper* i_Body0,
                    const btCollisionObjectWrapper* i_Body1, bool i_Swapped)
      : ManifoldAlgorithm(i_Info, i_Body0, i_Body1, (i_Swapped ? i_Body1 : i_Body0)->getCollisionObject(),
                          (i_Swapped ? i_Body0 : i_Body1)->getCollisionObject()) {
    m_Swapped = i_Swapped;
  }
  // The dispatcher's two bodies in the pair's own order.
  const btCollisionObjectWrapper* First(const btCollisionObjectWrapper* i_Body0,
                                        const btCollisionObjectWrapper* i_Body1) const {
    return m_Swapped ? i_Body1 : i_Body0;
  }
  const btCollisionObjectWrapper* Second(const btCollisionObjectWrapper* i_Body0,
                                         const btCollisionObjectWrapper* i_Body1) const {
    return m_Swapped ? i_Body0 : i_Body1;
  }

  btPersistentManifold* m_Manifold = nullptr;
  bool m_Swapped = false;
};

}  // namespace engine::physics_detail
