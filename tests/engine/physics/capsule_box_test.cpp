// Capsule against box in closed form: it must find the same distance as Bullet's general
// convex test, point its normals out of the box, and hold capsules at rest on a box floor.
#include "engine/physics/capsule_box_collision.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/core/test_world.h"
#include "tests/engine/physics/gjk_reference.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace engine::physics_detail {
namespace {

// Returns BT_LARGE_FLOAT when there are no contacts. An empty result therefore reads as very far
// apart and fails both the distance check and the overlap check below, instead of slipping
// through.
btScalar LeastGap(const CapsuleBoxContacts& i_Contacts) {
  btScalar least = BT_LARGE_FLOAT;
  for (int i = 0; i < i_Contacts.Count; ++i) least = std::min(least, i_Contacts.Points[i].Gap);
  return least;
}

// The box keeps one tilted pose while capsules of random size and pose are placed around it. When
// clearly apart, the least gap must match the reference. When clearly overlapping, only its sign
// must agree, not its depth. The checks on each contact point run for every pose, including the
// near-touching ones that neither branch counts.
TEST(CapsuleBoxTest, FindsTheDistanceBulletsGeneralTestFindsAndNormalsLeaveTheBox) {
  const btBoxShape box(btVector3(1.0f, 0.3f, 2.0f));
  const btTransform boxPose(btQuaternion(btVector3(0.3f, 1.0f, 0.2f).normalized(), 0.7f), btVector3(0.5f, -0.2f, 1.0f));
  std::mt19937 random(7);
  std::uniform_real_distribution<float> around(-3.0f, 3.0f), angle(-3.1f, 3.1f), size(0.05f, 0.6f);
  int separated = 0, overlapping = 0;
  for (int i = 0; i < 400; ++i) {
    // Bullet's capsule height is the distance between the centres of its two end spheres, so the
    // half height here runs from 0.05 to 0.6.
    const btCapsuleShape capsule(size(random), 2.0f * size(random));
    const btVector3 axisDir = btVector3(around(random), around(random), around(random)).normalized();
    // The centre is drawn in the box's own frame and then carried to the world by boxPose. It
    // stays within 2.4, 1.2 and 3 of the box's centre along the box's axes, which keeps overlaps
    // frequent enough.
    const btTransform pose(btQuaternion(axisDir, angle(random)),
                           boxPose * btVector3(around(random) * 0.8f, around(random) * 0.4f, around(random)));
    // A btCapsuleShape lies along its local Y, so plus and minus this vector are the ends of its
    // core segment. The radius is passed separately.
    btVector3 up(0, capsule.getHalfHeight(), 0);
    const CapsuleBoxContacts ours = CapsuleAgainstBox(pose * -up, pose * up, capsule.getRadius(), box, boxPose);
    const btScalar reference = GjkDistance(capsule, pose, box, boxPose);
    SCOPED_TRACE(::testing::Message() << "pose " << i << ", Bullet " << reference << ", ours " << LeastGap(ours));
    if (reference > 0.05f) {
      ++separated;
      EXPECT_NEAR(LeastGap(ours), reference, 0.035f) << "the same gap, up to the rounded edges";
    } else if (reference < -0.05f) {
      ++overlapping;
      EXPECT_LT(LeastGap(ours), 0.0f) << "an overlap is an overlap";
    }
    for (int k = 0; k < ours.Count; ++k) {
      const SphereBoxContact& c = ours.Points[k];
      EXPECT_NEAR(c.Normal.length(), 1.0f, 1e-4f);
      // The point is on the box's surface, and the normal leaves it there.
      const btVector3 local = boxPose.invXform(c.PointOnBox);
      const btVector3 half = box.getHalfExtentsWithMargin();
      EXPECT_LE(btFabs(local.x()), half.x() + 1e-4f);
      EXPECT_LE(btFabs(local.y()), half.y() + 1e-4f);
      EXPECT_LE(btFabs(local.z()), half.z() + 1e-4f);
      // A step of 0.01 along the normal must leave the box on at least one axis. A normal pointing
      // inward or sliding along a face would stay within all three half extents and fail.
      const btVector3 outward = boxPose.invXform(c.PointOnBox + c.Normal * 0.01f);
      EXPECT_TRUE(btFabs(outward.x()) > half.x() || btFabs(outward.y()) > half.y() || btFabs(outward.z()) > half.z());
    }
  }
  EXPECT_GT(separated, 100);
  EXPECT_GT(overlapping, 30);
}

TEST(CapsuleBoxTest, ASphereInsideTheBoxLeavesThroughTheNearestFace) {
  const btBoxShape box(btVector3(2.0f, 0.5f, 2.0f));
  // The top face is nearest: 0.5 - 0.4 = 0.1 away, against 1.0 to the side in X and 1.5 in Z.
  const SphereBoxContact c = SphereAgainstBox(btVector3(1.0f, 0.4f, -0.5f), 0.2f, box, btTransform::getIdentity());
  EXPECT_NEAR(c.Normal.y(), 1.0f, 1e-6f);
  EXPECT_NEAR(c.PointOnBox.y(), 0.5f, 1e-6f);
  EXPECT_NEAR(c.Gap, -0.3f, 1e-6f) << "0.1 inside the face plus the radius";
}

// The number and order of contacts matter here. Two ends alone hold a capsule lying on a wide
// face, but when both ends hang over the sides, a third contact under the middle has to carry it.
TEST(CapsuleBoxTest, ALyingCapsuleTouchesWithBothEndsAndAcrossARidgeWithItsMiddle) {
  const btBoxShape box(btVector3(5.0f, 0.5f, 5.0f));
  // The core segment lies at 0.7 and the radius is 0.2, so the capsule just touches the top at
  // 0.5. Contacts with a gap of zero must still be reported.
  const CapsuleBoxContacts contacts =
      CapsuleAgainstBox(btVector3(-0.5f, 0.7f, 0.0f), btVector3(0.5f, 0.7f, 0.0f), 0.2f, box, btTransform::getIdentity());
  ASSERT_EQ(contacts.Count, 2) << "held by its ends";
  EXPECT_NEAR(contacts.Points[0].Gap, 0.0f, 1e-5f);
  EXPECT_NEAR(contacts.Points[1].Gap, 0.0f, 1e-5f);
  EXPECT_NEAR(contacts.Points[0].PointOnBox.x(), -0.5f, 1e-5f);
  EXPECT_NEAR(contacts.Points[1].PointOnBox.x(), 0.5f, 1e-5f);

  // Across a narrow ridge it rests on its middle.
  const btBoxShape ridge(btVector3(0.1f, 0.5f, 5.0f));
  // The ridge reaches only 0.1 to each side, while the ends are at x = ±1. Each end sphere is
  // about 0.72 from the ridge's edge, √(0.9² + 0.2²) - 0.2, so the ends can't hold the capsule.
  // The count is asserted before Points[2] is read.
  const CapsuleBoxContacts across =
      CapsuleAgainstBox(btVector3(-1.0f, 0.7f, 0.0f), btVector3(1.0f, 0.7f, 0.0f), 0.2f, ridge, btTransform::getIdentity());
  ASSERT_EQ(across.Count, 3);
  EXPECT_NEAR(across.Points[2].Gap, 0.0f, 1e-5f);
  EXPECT_NEAR(across.Points[2].Normal.y(), 1.0f, 1e-5f);
}

// Through the whole engine: a capsule dropped on a box floor, lying and standing, comes to rest
// on it without sinking, rolling away or tipping over.
class CapsuleOnBoxTest : public ::testing::TestWithParam<int> {};

TEST_P(CapsuleOnBoxTest, ComesToRestOnTheFloor) {
  testing::TestWorld world{0.02f};
  world->GetTime().FixedDeltaTime = 0.02f;
  world->AddSystem<PhysicsSystem>();
  GameObject* floor = GameObject::Create("Floor");
  // The floor is 1 high and centred at -0.5, so its top is at y = 0 and the heights below are
  // measured from it.
  floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  floor->AddComponent<BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});

  const int direction = GetParam();  // 0: along X (lying), 1: along Y (standing), 2: along Z (lying)
  GameObject* body = GameObject::Create("Capsule");
  // The drop is 0.25 when standing (1.0 - 0.75) and 0.75 when lying (1.0 - 0.25).
  body->GetTransform().SetPosition({0.3f, 1.0f, -0.2f});
  auto* capsule = body->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.25f);
  // This height includes both round ends, unlike Bullet's: standing, the centre rests at 1.5 / 2 =
  // 0.75.
  capsule->SetHeight(1.5f);
  capsule->SetDirection(direction);
  body->AddComponent<Rigidbody>()->SetMass(10.0f);
  world.Simulate(3.0f);

  const float expected = direction == 1 ? 0.75f : 0.25f;  // the centre's height at rest
  const glm::vec3 at = body->GetTransform().Position();
  EXPECT_NEAR(at.y, expected, 0.02f);
  EXPECT_NEAR(at.x, 0.3f, 0.05f) << "it does not roll or slide away";
  EXPECT_NEAR(at.z, -0.2f, 0.05f);
  // The direction belongs to the collider and the object starts unrotated, so its own up axis
  // should stay vertical in all three cases. Rolling about the long axis would tilt it as well.
  EXPECT_NEAR(std::abs(glm::dot(body->GetTransform().Up(), glm::vec3(0, 1, 0))), 1.0f, 0.02f) << "nor tip over";
}

INSTANTIATE_TEST_SUITE_P(Directions, CapsuleOnBoxTest, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace engine::physics_detail
