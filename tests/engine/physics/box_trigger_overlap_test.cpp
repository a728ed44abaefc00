// Box against box where one is a trigger: overlap or not, as Bullet's own test sees it.
#include "engine/physics/box_trigger_overlap.h"
#include "tests/engine/physics/gjk_reference.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <gtest/gtest.h>

#include <random>

namespace engine::physics_detail {
namespace {

// Random boxes with half extents from 0.1 to 1.2 and centres within 2 of the origin on each axis
// give both outcomes. Only the sign of Depth is compared: positive for overlap, negative for
// apart. Poses where the reference lies from -0.02 to 0.05 are judged by neither branch, so
// near-touching cases decide nothing.
TEST(BoxTriggerOverlapTest, OverlapsExactlyWhenBulletsGeneralTestSaysSo) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> around(-2.0f, 2.0f), angle(-3.1f, 3.1f), size(0.1f, 1.2f);
  int apart = 0, overlapping = 0;
  for (int i = 0; i < 500; ++i) {
    const btBoxShape a(btVector3(size(random), size(random), size(random)));
    const btBoxShape b(btVector3(size(random), size(random), size(random)));
    // One axis component is fixed at 1, so the vector to normalize can't have zero length.
    const btTransform poseA(btQuaternion(btVector3(around(random), around(random), 1.0f).normalized(), angle(random)),
                            btVector3(around(random), around(random), around(random)));
    const btTransform poseB(btQuaternion(btVector3(1.0f, around(random), around(random)).normalized(), angle(random)),
                            btVector3(around(random), around(random), around(random)));
    const btScalar reference = GjkDistance(a, poseA, b, poseB);
    const BoxOverlap ours = OverlapOfBoxes(a, poseA, b, poseB);
    SCOPED_TRACE(::testing::Message() << "pose " << i << ", Bullet " << reference << ", ours " << ours.Depth);
    if (reference > 0.05f) {
      ++apart;
      EXPECT_LT(ours.Depth, 0.0f);
    } else if (reference < -0.02f) {
      ++overlapping;
      EXPECT_GT(ours.Depth, 0.0f);
      // The normal leads from B toward A.
      EXPECT_GE(ours.Normal.dot(poseA.getOrigin() - poseB.getOrigin()), -1e-4f);
      EXPECT_NEAR(ours.Normal.length(), 1.0f, 1e-4f);
    }
  }
  // Without these floors the test could pass with a branch that hardly ran.
  EXPECT_GT(apart, 100);
  EXPECT_GT(overlapping, 50);
}

TEST(BoxTriggerOverlapTest, DepthIsTheLeastOverlapOfAlignedBoxes) {
  const btBoxShape unit(btVector3(0.5f, 0.5f, 0.5f));
  // Along X the overlap is 0.5 + 0.5 - 0.8 = 0.2, against 0.9 along Y and 1.0 along Z. X is least,
  // and the normal points to +X because A lies on that side of B.
  const BoxOverlap o = OverlapOfBoxes(unit, btTransform(btQuaternion::getIdentity(), btVector3(0.8f, 0.1f, 0.0f)), unit,
                                      btTransform::getIdentity());
  EXPECT_NEAR(o.Depth, 0.2f, 1e-5f);
  EXPECT_NEAR(o.Normal.x(), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::physics_detail
