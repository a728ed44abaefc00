#include "engine/core/world.h"
#include "tests/engine/core/test_world.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestWorld;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldAndLocalComposeThroughParents) {
  TestWorld world;
  Transform& parent = GameObject::Create("p")->GetTransform();
  Transform& child = GameObject::Create("c", &parent)->GetTransform();
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  // Yaw 90: local forward (+Z) points along world +X.
  ExpectNear(parent.Forward(), {1, 0, 0});
  ExpectNear(parent.Right(), {0, 0, -1});
  ExpectNear(child.Position(), {12, 0, 0});
  child.SetPosition({10, 5, 0});
  ExpectNear(child.LocalPosition(), {0, 2.5f, 0});
  ExpectNear(child.LossyScale(), {2, 2, 2});
}

TEST(Transform, ReparentKeepsWorldPoseOrLocalValues) {
  TestWorld world;
  Transform& a = GameObject::Create("a")->GetTransform();
  Transform& b = GameObject::Create("b")->GetTransform();
  Transform& c = GameObject::Create("c")->GetTransform();
  a.SetPosition({5, 0, 0});
  c.SetPosition({1, 1, 1});
  c.SetParent(&a, true);
  ExpectNear(c.Position(), {1, 1, 1});
  ExpectNear(c.LocalPosition(), {-4, 1, 1});
  c.SetParent(&b, false);
  ExpectNear(c.Position(), {-4, 1, 1});
  EXPECT_EQ(b.ChildCount(), 1u);
  EXPECT_EQ(a.ChildCount(), 0u);
  a.SetParent(&c);  // fine
  c.SetParent(&a);  // would make a loop: refused
  EXPECT_EQ(c.Parent(), &b);
}

// Moves only mark what they must: a grandchild read after several moves of its ancestors,
// some of them read in between and some not, is where they put it; its world version moves
// with every change above it and with nothing else.
TEST(Transform, DescendantsFollowEveryMoveAndTheirVersionTellsWhen) {
  TestWorld world;
  Transform& root = GameObject::Create("root")->GetTransform();
  Transform& middle = GameObject::Create("middle", &root)->GetTransform();
  Transform& leaf = GameObject::Create("leaf", &middle)->GetTransform();
  Transform& other = GameObject::Create("other")->GetTransform();
  middle.SetLocalPosition({0, 1, 0});
  leaf.SetLocalPosition({0, 0, 1});
  ExpectNear(leaf.Position(), {0, 1, 1});

  const uint64_t seen = leaf.WorldVersion();
  EXPECT_EQ(leaf.WorldVersion(), seen) << "reading changes nothing";
  other.SetPosition({3, 3, 3});
  EXPECT_EQ(leaf.WorldVersion(), seen) << "a stranger's move";

  root.SetPosition({5, 0, 0});
  EXPECT_NE(leaf.WorldVersion(), seen);
  ExpectNear(middle.Position(), {5, 1, 0});  // the middle is worked out, the leaf is not
  root.SetPosition({7, 0, 0});
  root.SetLocalEulerAngles({0, 90, 0});
  middle.SetLocalPosition({0, 2, 0});
  ExpectNear(leaf.Position(), {8, 2, 0});

  const uint64_t before = leaf.WorldVersion();
  leaf.SetParent(&other, true);
  EXPECT_NE(leaf.WorldVersion(), before) << "a new parent";
  ExpectNear(leaf.Position(), {8, 2, 0});
  const uint64_t moved = leaf.WorldVersion();
  root.SetPosition({0, 0, 0});
  EXPECT_EQ(leaf.WorldVersion(), moved) << "its old parents no longer matter";
  other.SetPosition({4, 3, 3});
  EXPECT_NE(leaf.WorldVersion(), moved);
  ExpectNear(leaf.Position(), {9, 2, 0});
}

// A move visits only the children read since the last one: siblings read in turn, between
// moves of their parent and of themselves, each still follow every move, and a child that
// leaves is forgotten.
TEST(Transform, SiblingsReadInTurnFollowEveryMove) {
  TestWorld world;
  Transform& parent = GameObject::Create("parent")->GetTransform();
  Transform& first = GameObject::Create("first", &parent)->GetTransform();
  Transform& second = GameObject::Create("second", &parent)->GetTransform();
  Transform& below = GameObject::Create("below", &second)->GetTransform();
  first.SetLocalPosition({1, 0, 0});
  second.SetLocalPosition({0, 0, 1});
  below.SetLocalPosition({0, 1, 0});
  ExpectNear(first.Position(), {1, 0, 0});  // only the first is worked out
  parent.SetPosition({0, 5, 0});
  ExpectNear(below.Position(), {0, 6, 1});  // then only the second and what is below it
  parent.SetPosition({0, 7, 0});
  ExpectNear(first.Position(), {1, 7, 0});
  second.SetLocalPosition({0, 0, 2});
  parent.SetPosition({0, 9, 0});
  ExpectNear(below.Position(), {0, 10, 2});
  ExpectNear(first.Position(), {1, 9, 0});
  first.SetParent(&below, false);
  parent.SetPosition({0, 0, 0});
  ExpectNear(first.Position(), {1, 1, 2});

  // A child read and then destroyed is no longer visited (the sanitizer build sees to that).
  Transform& doomed = GameObject::Create("doomed", &parent)->GetTransform();
  ExpectNear(doomed.Position(), {0, 0, 0});
  GameObject::Destroy(&doomed.GetGameObject());
  world.Frames(1);
  parent.SetPosition({0, 2, 0});
  ExpectNear(below.Position(), {0, 3, 2});
}

TEST(Transform, SiblingIndexOrdersChildren) {
  TestWorld world;
  Transform& p = GameObject::Create("p")->GetTransform();
  Transform& x = GameObject::Create("x", &p)->GetTransform();
  Transform& y = GameObject::Create("y", &p)->GetTransform();
  Transform& z = GameObject::Create("z", &p)->GetTransform();
  z.SetAsFirstSibling();
  EXPECT_EQ(p.GetChild(0), &z);
  EXPECT_EQ(x.SiblingIndex(), 1);
  x.SetAsLastSibling();
  EXPECT_EQ(p.GetChild(2), &x);
  EXPECT_EQ(y.SiblingIndex(), 1);
}

TEST(Transform, EulerRoundTrip) {
  for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 350)}) {
    const glm::vec3 back = EulerFromQuat(QuatFromEuler(e));
    const glm::quat q1 = QuatFromEuler(e), q2 = QuatFromEuler(back);
    EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Transform, LookAtPointsForward) {
  TestWorld world;
  Transform& t = GameObject::Create("t")->GetTransform();
  t.SetPosition({0, 10, -10});
  t.LookAt({0, 0, 0});
  ExpectNear(t.Forward(), glm::normalize(glm::vec3(0, -10, 10)));
  EXPECT_GT(t.Up().y, 0.0f);
}

}  // namespace
