/*
 * Checks the Physics queries, the geometry that colliders report, and the layer collision matrix
 * against results that can be worked out by hand. The query tests share RaycastScene, whose
 * objects stand at known distances from (0, 1, 0), and they query it without simulating, apart
 * from one that steps first and then adds an object. ShapeGeometry places one collider per case
 * under a transform and compares its bounds and nearest points. The layer tests do simulate, and
 * judge by where a crate ends up and, in the parameterised one, also by what the recorders heard.
 */
#include "tests/engine/physics/physics_test_world.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace engine::testing {
namespace {

// Compares axis by axis, so a failure shows which component is off. The tolerance applies to each
// axis, not to the length of the difference.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float i_Tolerance, const std::string& i_What = "") {
  EXPECT_NEAR(a.x, b.x, i_Tolerance) << i_What;
  EXPECT_NEAR(a.y, b.y, i_Tolerance) << i_What;
  EXPECT_NEAR(a.z, b.z, i_Tolerance) << i_What;
}

// Along +z from (0, 1, 0): a trigger, a box on layer 8, a wall; behind, a box on the
// ignore-raycast layer; to +x a kinematic ball; below, the floor.
class RaycastScene : public ::testing::Test {
 protected:
  // The boxes are 1 wide, so seen from (0, 1, 0) the faces along +z lie at 1.5, 3.0 and 4.5, and
  // the hidden box and the ball both begin at 2.5. The distances in the ray table follow from
  // these, so moving an object means changing the rows that meet it.
  void SetUp() override {
    w.CreateFloor();
    w.CreateBox("Trigger", {0, 1, 2}, {1, 1, 1}, eMotion::Static, true);
    w.CreateBox("Layer8", {0, 1, 3.5f}, {1, 1, 1}, eMotion::Static)->SetLayer(8);
    w.CreateBox("Wall", {0, 1, 5}, {1, 1, 1}, eMotion::Static);
    w.CreateBox("Hidden", {0, 1, -3}, {1, 1, 1}, eMotion::Static)->SetLayer(Physics::k_IgnoreRaycastLayer);
    w.CreateSphere("Ball", {3, 1, 0}, 0.5f, eMotion::Kinematic);
  }
  PhysicsTestWorld w;
};

// One ray and its expected result. Distance and Normal are compared only for a hit, so rows that
// miss leave them blank.
struct RayCase {
  const char* Name;
  glm::vec3 Origin;
  glm::vec3 Direction;
  float MaxDistance;
  uint32_t Mask;
  bool Triggers;
  const char* Hit;  // "" for a miss
  float Distance;
  glm::vec3 Normal;
};

// RaycastScene is a plain fixture so that TEST_F can use it too; the parameter is mixed in here
// for the table-driven rays only.
class Raycasts : public RaycastScene, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Raycasts, HitTheNearestAcceptedColliderOrMiss) {
  const RayCase& c = GetParam();
  RaycastHit hit;
  const bool found = Physics::Raycast(c.Origin, c.Direction, c.MaxDistance, hit, c.Mask, c.Triggers);
  ASSERT_EQ(found, std::string(c.Hit) != "");
  // The overload without a hit result must give the same answer for the same ray.
  EXPECT_EQ(found, Physics::Raycast(c.Origin, c.Direction, c.MaxDistance, c.Mask, c.Triggers));
  // Nothing in the hit is read after a miss. Returning here also keeps the zero direction away
  // from normalize, which would divide by a length of zero.
  if (!found) return;
  EXPECT_EQ(hit.Collider->GetGameObject().Name(), c.Hit);
  EXPECT_NEAR(hit.Distance, c.Distance, 1e-3f);
  ExpectNear(hit.Normal, c.Normal, 1e-3f, "normal");
  // Distance is measured along the unit direction. The floor ray starts at y 5 with direction (0,
  // -3, 0) and expects 5, not 5/3.
  ExpectNear(hit.Point, c.Origin + glm::normalize(c.Direction) * c.Distance, 1e-3f, "point");
}

constexpr float k_Inf = Physics::k_Infinity;
constexpr uint32_t k_Default = Physics::k_DefaultRaycastLayers;

// Mask bit n stands for layer n, so clearing bit 8 lets the ray pass the layer 8 box at 3.0 and
// reach the wall at 4.5. The limits 1.0 and 2.9 stop just short of the faces at 1.5 and 3.0. A
// zero direction and a negative distance count as misses.
INSTANTIATE_TEST_SUITE_P(
    Rays, Raycasts,
    ::testing::Values(
        RayCase{"TriggersAreHitByDefault", {0, 1, 0}, {0, 0, 1}, k_Inf, k_Default, true, "Trigger", 1.5f, {0, 0, -1}},
        RayCase{"TriggersSkipped", {0, 1, 0}, {0, 0, 1}, k_Inf, k_Default, false, "Layer8", 3.0f, {0, 0, -1}},
        RayCase{"LayerMasked", {0, 1, 0}, {0, 0, 1}, k_Inf, k_Default & ~(1u << 8), false, "Wall", 4.5f, {0, 0, -1}},
        RayCase{"TooShort", {0, 1, 0}, {0, 0, 1}, 1.0f, k_Default, true, "", 0, {}},
        RayCase{"ShortOfTheFirstSolid", {0, 1, 0}, {0, 0, 1}, 2.9f, k_Default, false, "", 0, {}},
        RayCase{"IgnoreRaycastLayerByDefault", {0, 1, 0}, {0, 0, -1}, k_Inf, k_Default, true, "", 0, {}},
        RayCase{"AllLayers", {0, 1, 0}, {0, 0, -1}, k_Inf, Physics::k_AllLayers, true, "Hidden", 2.5f, {0, 0, 1}},
        RayCase{
            "DownOntoTheFloorUnnormalised", {0, 5, 10}, {0, -3, 0}, 50.0f, k_Default, true, "Floor", 5.0f, {0, 1, 0}},
        RayCase{"KinematicBall", {0, 1, 0}, {1, 0, 0}, k_Inf, k_Default, true, "Ball", 2.5f, {-1, 0, 0}},
        RayCase{"ZeroDirection", {0, 1, 0}, {0, 0, 0}, k_Inf, k_Default, true, "", 0, {}},
        RayCase{"NegativeDistance", {0, 1, 0}, {0, 0, 1}, -1.0f, k_Default, true, "", 0, {}}),
    [](const auto& i_Info) { return std::string(i_Info.param.Name); });

std::vector<std::string> Names(const std::vector<Collider*>& i_Colliders) {
  std::vector<std::string> names;
  for (const Collider* c : i_Colliders) names.push_back(c->GetGameObject().Name());
  // Sorted so that the comparisons do not depend on the order in which a query returns its
  // colliders.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(RaycastScene, SphereCastAndOverlapSphere) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.25f, {0, 0, 1}, k_Inf, hit, k_Default, false));
  EXPECT_EQ(hit.Collider->GetGameObject().Name(), "Layer8");
  // The distance is how far the sphere's centre travels. Its surface leads by the radius, so it
  // meets the face at 3.0 after 2.75, and a limit of 2.5 leaves it 0.25 short.
  EXPECT_NEAR(hit.Distance, 2.75f, 0.01f);
  EXPECT_FALSE(Physics::SphereCast({0, 1, 0}, 0.25f, {0, 0, 1}, 2.5f, hit, k_Default, false));

  // The sphere covers z 2.25 to 3.25, which reaches both the trigger ending at 2.5 and the layer 8
  // box starting at 3.0. In the next two queries only the filters decide which one is left.
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 1, 2.75f}, 0.5f)), (std::vector<std::string>{"Layer8", "Trigger"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 1, 2.75f}, 0.5f, Physics::k_AllLayers, false)),
            std::vector<std::string>{"Layer8"});
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 1, 2.75f}, 0.5f, ~(1u << 8), true)), std::vector<std::string>{"Trigger"});
  EXPECT_TRUE(Physics::OverlapSphere({0, 10, 0}, 1.0f).empty());
}

// The new box has its near face at 0.5, in front of the trigger at 1.5. No step runs after it is
// created, so the query itself has to take it into account.
TEST_F(RaycastScene, QueriesSeeObjectsAddedSinceTheLastStep) {
  w.Steps(1);
  w.CreateBox("New", {0, 1, 1}, {1, 1, 1}, eMotion::Static);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, k_Inf, hit));
  EXPECT_EQ(hit.Collider->GetGameObject().Name(), "New");
}

// One collider under one transform. Expected holds world-space centre and half sizes, and Inside
// must lie within the shape itself, not merely within its bounds.
struct ShapeCase {
  const char* Name;
  std::function<Collider*(GameObject&)> Make;
  glm::vec3 Position;
  glm::quat Rotation;
  glm::vec3 Scale;
  Bounds Expected;
  glm::vec3 Outside;  // a point outside and its nearest point on the shape
  glm::vec3 Nearest;
  glm::vec3 Inside;
};

class ShapeGeometry : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeGeometry, BoundsAndClosestPointFollowTheTransform) {
  const ShapeCase& c = GetParam();
  PhysicsTestWorld w;
  GameObject* go = GameObject::Create("Shape");
  go->GetTransform().SetPosition(c.Position);
  go->GetTransform().SetRotation(c.Rotation);
  go->GetTransform().SetLocalScale(c.Scale);
  Collider* collider = c.Make(*go);
  const Bounds b = collider->Bounds();
  ExpectNear(b.Center, c.Expected.Center, 1e-4f, "bounds centre");
  ExpectNear(b.Extents, c.Expected.Extents, 1e-4f, "bounds extents");
  ExpectNear(collider->ClosestPoint(c.Outside), c.Nearest, 1e-3f, "closest point");
  ExpectNear(collider->ClosestPoint(c.Inside), c.Inside, 1e-5f, "a point inside is its own closest point");
  // The bounds are axis-aligned, so their closest point is a clamp on each axis. For a round or
  // rotated shape it can differ from the collider's own closest point.
  ExpectNear(b.ClosestPoint(c.Outside), glm::clamp(c.Outside, b.Min(), b.Max()), 1e-6f, "bounds' closest point");
}

// The quaternion constructor takes w first, so this is no rotation rather than a half turn about
// x.
const glm::quat k_Identity{1, 0, 0, 0};
const glm::quat k_QuarterTurnY = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
const glm::quat k_EighthTurnY = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeGeometry,
    ::testing::Values(ShapeCase{"RotatedScaledBox",
                                [](GameObject& o) {
                                  auto* box = o.AddComponent<BoxCollider>();
                                  // Size (2, 1, 1) times scale (1, 2, 1) gives (2, 2, 1). The
                                  // quarter turn swaps x and z, leaving (1, 2, 2) and half sizes
                                  // of (0.5, 1, 1), so the nearest point to x 10 is at 1 + 0.5.
                                  box->SetSize({2, 1, 1});
                                  return box;
                                },
                                {1, 2, 3},
                                k_QuarterTurnY,
                                {1, 2, 1},
                                {{1, 2, 3}, {0.5f, 1, 1}},
                                {10, 2, 3},
                                {1.5f, 2, 3},
                                {1.2f, 2.5f, 3.5f}},
                      ShapeCase{"SphereWithCentreOnAStretchedObject",
                                [](GameObject& o) {
                                  auto* s = o.AddComponent<SphereCollider>();
                                  // The centre is scaled per axis, moving to y 3, while the radius
                                  // follows the largest scale: 0.5 times 3 is 1.5. The top is
                                  // therefore at 4.5, and a point 1 to the side is inside.
                                  s->SetCenter({0, 1, 0});
                                  return s;
                                },
                                {0, 0, 0},
                                k_Identity,
                                {1, 3, 1},
                                {{0, 3, 0}, {1.5f, 1.5f, 1.5f}},
                                {0, 10, 0},
                                {0, 4.5f, 0},
                                {1, 3, 0}},
                      ShapeCase{"CapsuleAlongZ",
                                [](GameObject& o) {
                                  auto* cap = o.AddComponent<CapsuleCollider>();
                                  // Direction 2 is the z axis. The height of 3 includes the round
                                  // ends, so the half length is 1.5 and the straight part ends at
                                  // z 1. The inside point at z 1.1 lies in the round end, about
                                  // 0.32 from its centre.
                                  cap->SetDirection(2);
                                  cap->SetHeight(3);
                                  return cap;
                                },
                                {0, 0, 0},
                                k_Identity,
                                {1, 1, 1},
                                {{0, 0, 0}, {0.5f, 0.5f, 1.5f}},
                                {0, 2, 0.5f},
                                {0, 0.5f, 0.5f},
                                {0, 0.3f, 1.1f}},
                      ShapeCase{"RotatedConvexHull",
                                [](GameObject& o) {
                                  std::vector<glm::vec3> cube;
                                  // The three low bits of i choose the sign on x, y and z, which
                                  // yields the eight corners; i = 5 gives (0.5, -0.5, 0.5). Turned
                                  // by 45 degrees, an upright edge faces +z at 0.5 times the
                                  // square root of 2, or 0.70711.
                                  for (int i = 0; i < 8; ++i)
                                    cube.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
                                  auto* mesh = o.AddComponent<MeshCollider>();
                                  mesh->SetPoints(cube);
                                  return mesh;
                                },
                                {0, 0, 0},
                                k_EighthTurnY,
                                {1, 1, 1},
                                {{0, 0, 0}, {0.70711f, 0.5f, 0.70711f}},
                                {0, 0, 5},
                                {0, 0, 0.70711f},
                                {0.1f, 0.1f, 0.1f}}),
    [](const auto& i_Info) { return std::string(i_Info.param.Name); });

// Ignore is applied before the first step and IgnoreAfterLanding once the crate has come to rest.
// Rests tells whether the floor still holds the crate at the end.
struct LayerCase {
  const char* Name;
  bool Ignore;
  bool IgnoreAfterLanding;
  bool Rests;
};

class LayerMatrix : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerMatrix, IgnoredLayersNeitherCollideNorReport) {
  const LayerCase& c = GetParam();
  PhysicsTestWorld w;
  GameObject* floor = w.CreateFloor();
  floor->SetLayer(9);
  auto floorLog = Record(*floor);
  GameObject* crate = w.CreateBox("Crate", {0, 1, 0}, {1, 1, 1}, eMotion::Dynamic);
  crate->SetLayer(8);
  // The zone shares the floor's layer, so one matrix entry governs both a solid contact and a
  // trigger overlap.
  GameObject* zone = w.CreateBox("Zone", {0, 0.5f, 0}, {3, 3, 3}, eMotion::Static, true);
  zone->SetLayer(9);
  auto zoneLog = Record(*zone);
  if (c.Ignore) Physics::IgnoreLayerCollision(8, 9);
  // Asked with the layers in the opposite order from the call that set them.
  EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), c.Ignore) << "the matrix is symmetric";
  w.Simulate(1.0f);
  if (c.IgnoreAfterLanding) {
    Physics::IgnoreLayerCollision(8, 9);
    w.Simulate(1.0f);
  }
  if (c.Rests) {
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_TRUE(floorLog->Contains("CollisionEnter Crate"));
    EXPECT_TRUE(zoneLog->Contains("TriggerEnter Crate"));
  } else {
    EXPECT_LT(crate->GetTransform().Position().y, -1.0f) << "fell through the floor";
    // Equal counts fit both ways of ignoring: no events if the layers were ignored from the start,
    // or an Enter matched by its Exit if the contact was cut while resting.
    EXPECT_EQ(floorLog->Count("CollisionEnter Crate"), floorLog->Count("CollisionExit Crate"));
    EXPECT_EQ(zoneLog->Count("TriggerEnter Crate"), zoneLog->Count("TriggerExit Crate"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerMatrix,
                         ::testing::Values(LayerCase{"Collide", false, false, true},
                                           LayerCase{"Ignored", true, false, false},
                                           LayerCase{"IgnoredWhileResting", false, true, false}),
                         [](const auto& i_Info) { return std::string(i_Info.param.Name); });

// Layers 8 and 9 are ignored from the start, but the crate first rests on the floor because it is
// not yet on layer 8. Only SetLayer changes between the two simulations, so the fall must come
// from the crate's new layer.
TEST(LayerMatrix, ALayerChangeTakesEffectAtTheNextStep) {
  PhysicsTestWorld w;
  w.CreateFloor()->SetLayer(9);
  Physics::IgnoreLayerCollision(8, 9);
  GameObject* crate = w.CreateBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, eMotion::Dynamic);
  w.Simulate(0.5f);
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
  crate->SetLayer(8);
  w.Simulate(1.0f);
  EXPECT_LT(crate->GetTransform().Position().y, -1.0f);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(-1, 40)) << "out-of-range layers are refused, not read";
}

}  // namespace
}  // namespace engine::testing
