// Rays against boxes, spheres and capsules in closed form, checked against walking the ray in
// millimetre steps with an exact inside test; a ray that starts inside finds nothing.
#include "engine/physics/ray_shapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

namespace engine::physics_detail {
namespace {

// Make builds the Bullet shape and Inside describes the same solid again in shape-local
// coordinates. Nothing links the two, so a size changed in one must be changed in the other.
struct ShapeCase {
  const char* Name;
  std::function<std::unique_ptr<btCollisionShape>()> Make;
  std::function<bool(const btVector3& i_Local)> Inside;
};

class RayShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RayShapes, FindTheFirstPointOfTheShapeAlongTheRay) {
  const std::unique_ptr<btCollisionShape> shape = GetParam().Make();
  // The fixed seed repeats the same rays from run to run with one toolchain. Another standard
  // library or argument evaluation order can draw different ones.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> around(-1.0f, 1.0f), angle(-3.1f, 3.1f);
  int hits = 0, misses = 0;
  for (int i = 0; i < 300; ++i) {
    const btTransform pose(btQuaternion(btVector3(around(random), around(random), around(random)).normalized(),
                                        angle(random)),
                           btVector3(around(random), around(random), around(random)));
    // Starts outside every test shape; most rays aim near it, some stop short of it.
    const btVector3 from =
        pose.getOrigin() + btVector3(around(random), around(random), around(random)).normalized() * 3.0f;
    const btVector3 target = pose.getOrigin() + btVector3(around(random), around(random), around(random)) * 1.5f;
    // With factor 2 the ray runs as far past the target as it started before it; every fifth ray
    // ends halfway. If the target is the pose origin, that end lies 1.5 from the centre, while the
    // farthest point of the shapes, the box corner, is at about 1.2, so the ray misses.
    const btVector3 to = from + (target - from) * (i % 5 == 0 ? 0.5f : 2.0f);

    ShapeRayHit ours;
    const eRayAnswer answer = RayAgainstShape(*shape, pose, from, to, ours);
    ASSERT_NE(answer, eRayAnswer::NotClosedForm);
    const btTransform toLocal = pose.inverse();
    const btScalar length = (to - from).length();
    // The start is 3 from the centre and the target at most about 2.6, so even a halved ray is
    // about 0.2 long. That gives some 200 steps, and the division by steps below cannot be by
    // zero.
    const int steps = static_cast<int>(length / 1e-3f);
    int first = -1;
    for (int k = 0; k <= steps && first < 0; ++k)
      if (GetParam().Inside(toLocal * from.lerp(to, static_cast<btScalar>(k) / static_cast<btScalar>(steps))))
        first = k;
    ASSERT_EQ(answer == eRayAnswer::Hit, first >= 0) << "case " << i;
    if (first < 0) {
      ++misses;
      continue;
    }
    ++hits;
    // The first inside sample can lie up to one step, about a millimetre, beyond the true surface.
    // The tolerance covers that step plus rounding.
    EXPECT_NEAR(ours.Fraction * length, static_cast<btScalar>(first) / static_cast<btScalar>(steps) * length, 2e-3f)
        << "case " << i;
    EXPECT_NEAR(ours.Normal.length(), 1.0f, 1e-4f);
    EXPECT_LT(ours.Normal.dot(to - from), 0.0f) << "the normal faces the ray";
    // Just outside along the normal is outside the shape.
    EXPECT_FALSE(GetParam().Inside(toLocal * (from.lerp(to, ours.Fraction) + ours.Normal * 2e-3f))) << "case " << i;
  }
  // These floors keep the test from passing on rays that nearly all hit or nearly all miss.
  EXPECT_GT(hits, 25);
  EXPECT_GT(misses, 30);
}

// A capsule is the set of points within the radius of a segment. With half height 0.6 and radius
// 0.4, a point 0.9 along the axis clamps to 0.6 and is 0.3 away, so inside; at 1.1 it is 0.5 away,
// so outside.
bool InCapsule(const btVector3& p, int i_Axis, btScalar i_HalfHeight, btScalar i_Radius) {
  btVector3 axis(0, 0, 0);
  axis[i_Axis] = 1;
  const btScalar along = std::clamp(p.dot(axis), -i_HalfHeight, i_HalfHeight);
  return (p - axis * along).length() <= i_Radius;
}

// Bullet takes half extents for a box but the full segment length for a capsule, so a height of
// 1.2 pairs with a half height of 0.6 in InCapsule.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayShapes,
    ::testing::Values(
        ShapeCase{"Box", [] { return std::make_unique<btBoxShape>(btVector3(1.0f, 0.3f, 0.6f)); },
                  [](const btVector3& p) { return std::abs(p.x()) <= 1.0f && std::abs(p.y()) <= 0.3f && std::abs(p.z()) <= 0.6f; }},
        ShapeCase{"Sphere", [] { return std::make_unique<btSphereShape>(0.8f); },
                  [](const btVector3& p) { return p.length() <= 0.8f; }},
        ShapeCase{"Capsule", [] { return std::make_unique<btCapsuleShape>(0.4f, 1.2f); },
                  [](const btVector3& p) { return InCapsule(p, 1, 0.6f, 0.4f); }},
        ShapeCase{"CapsuleAlongX", [] { return std::make_unique<btCapsuleShapeX>(0.3f, 1.0f); },
                  [](const btVector3& p) { return InCapsule(p, 0, 0.5f, 0.3f); }}),
    [](const auto& i_Info) { return std::string(i_Info.param.Name); });

TEST(RayShapes, AStartInsideHitsNothingAndOtherShapesAreLeftToBullet) {
  const btBoxShape box(btVector3(1, 1, 1));
  ShapeRayHit hit;
  EXPECT_EQ(RayAgainstShape(box, btTransform::getIdentity(), btVector3(0, 0, 0), btVector3(5, 0, 0), hit),
            eRayAnswer::Miss);
  EXPECT_EQ(RayAgainstShape(box, btTransform::getIdentity(), btVector3(-5, 0, 0), btVector3(5, 0, 0), hit),
            eRayAnswer::Hit);
  // The ray is 10 long and meets the face at x = -1 after 4, hence 0.4.
  EXPECT_NEAR(hit.Fraction, 0.4f, 1e-6f);
  EXPECT_EQ(hit.Normal, btVector3(-1, 0, 0));
  const btCylinderShape cylinder(btVector3(1, 1, 1));
  EXPECT_EQ(RayAgainstShape(cylinder, btTransform::getIdentity(), btVector3(-5, 0, 0), btVector3(5, 0, 0), hit),
            eRayAnswer::NotClosedForm);
}

}  // namespace
}  // namespace engine::physics_detail
