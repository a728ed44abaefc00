// Hull against box from corners: never closer than Bullet's general test says the shapes are,
// overlaps are found, and pieces rest on floors and on posts narrower than themselves.
#include "engine/physics/hull_box_collision.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/physics/physics_test_world.h"
#include "tests/engine/physics/gjk_reference.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace engine::physics_detail {
namespace {

// The points fill a flattened box: up to i_Size from the origin in X and Z, 0.6 of that in Y. Some
// may fall inside the hull of the others. The generator is advanced, so successive calls give
// different pieces, repeatable from the same seed.
std::vector<glm::vec3> RandomPiece(std::mt19937& io_Random, float i_Size) {
  std::uniform_real_distribution<float> around(-1.0f, 1.0f);
  std::vector<glm::vec3> points;
  for (int i = 0; i < 16; ++i)
    points.push_back(glm::vec3(around(io_Random), around(io_Random) * 0.6f, around(io_Random)) * i_Size);
  return points;
}

// Working from corners may miss the nearest pair of features, so a reported gap may be larger than
// the true distance but not smaller, apart from 2e-3 of tolerance. Overlaps are held to a share
// found, not to every case.
TEST(HullBoxTest, NeverCloserThanTheShapesAreAndFindsOverlaps) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> around(-1.0f, 1.0f), angle(-3.1f, 3.1f);
  const btBoxShape box(btVector3(1.0f, 0.3f, 0.8f));
  const btTransform boxPose(btQuaternion(btVector3(0.2f, 1.0f, 0.1f).normalized(), 0.6f), btVector3(0.3f, -0.1f, 0.2f));
  int apart = 0, overlapping = 0, overlapsFound = 0;
  for (int i = 0; i < 400; ++i) {
    FacedHullShape hull;
    // Passing false puts off the bounds update for each point; recalcLocalAabb then does it once,
    // after all the points are in.
    for (const glm::vec3& p : RandomPiece(random, 0.4f)) hull.addPoint(btVector3(p.x, p.y, p.z), false);
    hull.recalcLocalAabb();
    hull.setMargin(0.01f);
    hull.FindFaces();
    // Four faces are the fewest that can enclose a volume.
    ASSERT_GE(hull.Faces().size(), 4);
    const btTransform pose(btQuaternion(btVector3(around(random), around(random), around(random)).normalized(),
                                        angle(random)),
                           boxPose * btVector3(around(random) * 1.4f, around(random) * 0.8f, around(random) * 1.2f));
    HullBoxContact contacts[8];
    // The last argument is the capacity of the contacts array, so the two must change together.
    const int count = HullAgainstBox(hull, pose, box, boxPose, 0.05f, contacts, 8);
    // Bullet rounds a box's edges by its margin; the corners here meet the sharp box.
    btBoxShape sharp(box.getHalfExtentsWithMargin());
    // Bullet's setMargin keeps a box's outer size, so the margin of 0 sharpens the edges without
    // shrinking it.
    sharp.setMargin(0);
    const btScalar distance = GjkDistance(hull, pose, sharp, boxPose);
    for (int k = 0; k < count; ++k) {
      EXPECT_NEAR(contacts[k].Normal.length(), 1.0f, 1e-4f);
      if (distance > 0.005f) {
        EXPECT_GE(contacts[k].Gap, distance - 2e-3f) << "case " << i;
      }
    }
    if (distance > 0.005f) {
      ++apart;
    } else if (distance < -0.02f) {
      ++overlapping;
      // An overlap counts as found only if the first contact has a negative gap. The count is
      // tested first, so an unfilled contact isn't read.
      overlapsFound += count > 0 && contacts[0].Gap < 0;
    }
  }
  EXPECT_GT(apart, 50);
  // This makes the share below meaningful: with 60 overlaps, 54 must be found.
  ASSERT_GT(overlapping, 50);
  // Only two edges crossing with no corner inside go unseen.
  EXPECT_GE(overlapsFound, overlapping * 9 / 10);
}

}  // namespace
}  // namespace engine::physics_detail

namespace engine::testing {
namespace {

GameObject* Piece(const std::vector<glm::vec3>& i_Points, const glm::vec3& i_At) {
  GameObject* go = GameObject::Create("Piece");
  go->GetTransform().SetPosition(i_At);
  go->AddComponent<MeshCollider>()->SetPoints(i_Points);
  go->AddComponent<Rigidbody>()->SetMass(2.0f);
  return go;
}

// The pieces turn as they land, so the origin's height doesn't tell where the underside is. Every
// point is taken to the world and the smallest y wins.
float Lowest(const GameObject& i_Piece, const std::vector<glm::vec3>& i_Points) {
  float lowest = 1e9f;
  for (const glm::vec3& p : i_Points) lowest = std::min(lowest, i_Piece.GetTransform().TransformPoint(p).y);
  return lowest;
}

TEST(HullBoxTest, PiecesComeToRestOnTheFloorAndSleep) {
  std::mt19937 random(9);
  PhysicsTestWorld w;
  w.CreateFloor();
  std::vector<std::pair<GameObject*, std::vector<glm::vec3>>> pieces;
  for (int i = 0; i < 6; ++i) {
    std::vector<glm::vec3> points = engine::physics_detail::RandomPiece(random, 0.3f);
    // No point starts farther than about 0.46 from its piece's origin, √(0.3² + 0.18² + 0.3²), so
    // at 1.5 apart the pieces fall without touching. The drop heights rise from 1.0 to 2.5.
    pieces.emplace_back(Piece(points, {static_cast<float>(i) * 1.5f - 4.0f, 1.0f + 0.3f * static_cast<float>(i), 0}),
                        points);
  }
  w.Simulate(4.0f);
  for (const auto& [piece, points] : pieces) {
    EXPECT_NEAR(Lowest(*piece, points), 0.0f, 0.03f) << "on the floor, not in it";
    EXPECT_TRUE(piece->GetComponent<Rigidbody>()->IsSleeping());
  }
}

TEST(HullBoxTest, AWideSlabRestsOnANarrowPostItsCornersNeverReach) {
  PhysicsTestWorld w;
  w.CreateFloor();
  // The post's top is at y = 1 and reaches 0.4 to each side of the centre.
  w.CreateBox("Post", {0, 0.5f, 0}, {0.8f, 1.0f, 0.8f}, eMotion::Static);
  std::vector<glm::vec3> slab;
  // The three low bits of i pick the signs of x, y and z, giving the eight corners of a slab 2
  // wide and 0.1 thick. The corners at ±1 lie well outside the post, so the slab's own corners
  // find nothing under them. At rest its centre is at 1 + 0.05 = 1.05.
  for (int i = 0; i < 8; ++i) slab.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 0.05f : -0.05f, i & 4 ? 1.0f : -1.0f});
  GameObject* piece = Piece(slab, {0, 1.5f, 0});
  w.Simulate(2.0f);
  EXPECT_NEAR(piece->GetTransform().Position().y, 1.05f, 0.03f) << "held up by the post's top corners";
}

}  // namespace
}  // namespace engine::testing
