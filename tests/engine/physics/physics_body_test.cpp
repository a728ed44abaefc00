/*
 * Runs rigid bodies, colliders and joints through a stepped physics world and checks the motion
 * that results against simple mechanics. Each test builds its own PhysicsTestWorld, places objects
 * in it, advances time with Steps for an exact count or Simulate for a span of seconds, then reads
 * transforms, bodies and event logs. Expected values are often worked out from the step length, so
 * they follow the integrator rather than the continuous formulas. When a change takes effect
 * matters throughout: an impulse shows in the velocity at once, while MovePosition waits for the
 * next step.
 */
#include "engine/physics/joint.h"
#include "tests/engine/physics/physics_test_world.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace engine::testing {
namespace {

// The expected speeds and falls below are multiples of this, so they stay right if the world's
// step changes.
constexpr float k_Dt = PhysicsTestWorld::k_Step;

// The tolerance applies to each axis separately, not to the distance between the points.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float i_Tolerance, const char* i_What = "") {
  EXPECT_NEAR(a.x, b.x, i_Tolerance) << i_What;
  EXPECT_NEAR(a.y, b.y, i_Tolerance) << i_What;
  EXPECT_NEAR(a.z, b.z, i_Tolerance) << i_What;
}

// Gravity and angular drag are turned off so that a test sees little but what it applies itself.
// Linear drag keeps its default, and the tests that expect a steady speed rely on that default not
// slowing the ball.
Rigidbody* FreeBody(PhysicsTestWorld& w, const glm::vec3& i_Position, float i_Mass = 2.0f) {
  GameObject* go = w.CreateSphere("Ball", i_Position, 0.5f, eMotion::Dynamic);
  auto* body = go->GetComponent<Rigidbody>();
  body->SetMass(i_Mass);
  body->SetUseGravity(false);
  body->SetAngularDrag(0.0f);
  return body;
}

TEST(Rigidbody, FallsUnderSettableGravityAndRestsOnTheFloor) {
  PhysicsTestWorld w;
  w.CreateFloor();
  GameObject* crate = w.CreateBox("Crate", {0, 5, 0}, {1, 1, 1}, eMotion::Dynamic);
  w.Steps(10);
  // Free fall: one step of v += g·dt then x += v·dt each step.
  const float expected = 5.0f - 9.81f * k_Dt * k_Dt * (10 * 11 / 2);
  // After n steps the speed is n·g·dt, so ten steps fall g·dt²·(1 + 2 + … + 10) = 55·g·dt². The
  // continuous formula would give 50·g·dt², so this pins down the order of integration.
  EXPECT_NEAR(crate->GetTransform().Position().y, expected, 1e-3f);
  w.Simulate(2.0f);
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);

  // By now the crate has had two seconds to settle, so the new gravity has to move a body that may
  // well be asleep. Half a second upward lifts it about ½·9.81·0.25 = 1.2, from 0.5 to roughly
  // 1.7.
  w.Physics().SetGravity({0, 9.81f, 0});
  EXPECT_EQ(Physics::Gravity(), glm::vec3(0, 9.81f, 0));
  w.Simulate(0.5f);
  EXPECT_GT(crate->GetTransform().Position().y, 1.0f) << "gravity turned upward lifts a resting body";
}

// A body asleep on something wakes when that support goes, moves, or stops meeting it.
class SleeperLosesItsSupport : public ::testing::TestWithParam<int> {};

TEST_P(SleeperLosesItsSupport, AndFalls) {
  PhysicsTestWorld w;
  GameObject* floor = w.CreateFloor();
  GameObject* crate = w.CreateBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, eMotion::Dynamic);
  w.Simulate(2.0f);
  // An awake crate would fall in any case, and then the test would say nothing about waking.
  ASSERT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping()) << "settled";
  switch (GetParam()) {
    case 0:
      GameObject::Destroy(floor);
      break;
    case 1:
      floor->GetTransform().SetPosition({0, -10, 0});
      break;
    case 2:
      floor->SetLayer(3);
      // The crate stays on the layer it was created with, 0, so the pair to ignore is 0 and 3. The
      // floor itself doesn't move; only the contact between the two ends.
      w.Physics().IgnoreLayerCollision(0, 3, true);
      break;
  }
  w.Simulate(0.5f);
  // Half a second of free fall takes the centre from 0.5 to about -0.7. A crate that slept on
  // would still be at 0.5.
  EXPECT_LT(crate->GetTransform().Position().y, -0.3f);
}

INSTANTIATE_TEST_SUITE_P(Removed_Moved_Ignored, SleeperLosesItsSupport, ::testing::Values(0, 1, 2));

// Kinematic bodies and triggers that stay still cost nothing, yet act as soon as they move.
TEST(Rigidbody, StillKinematicBodiesAndTriggersActWhenTheyMove) {
  PhysicsTestWorld w;
  GameObject* platform = w.CreateBox("Platform", {0, -0.5f, 0}, {4, 1, 4}, eMotion::Kinematic);
  GameObject* crate = w.CreateBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, eMotion::Dynamic);
  // The zone spans x from 4.5 to 5.5 and the platform ends at 2, so at first the trigger meets
  // nothing and its log must stay empty.
  GameObject* zone = w.CreateBox("Zone", {5, 0.5f, 0}, {1, 1, 1}, eMotion::Static, true);
  GameObject* sweeper = w.CreateBox("Sweeper", {-2, 0.5f, 0}, {1, 1, 1}, eMotion::Kinematic);
  auto zoneLog = Record(*zone);
  w.Simulate(2.0f);
  ASSERT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping()) << "settled on the still platform";
  EXPECT_TRUE(zoneLog->Entries.empty());

  // A trigger that rested is moved onto the sleeping crate: it meets it.
  zone->GetTransform().SetPosition({0, 0.5f, 0});
  // A single step has to be enough for the enter event, although both objects were at rest before.
  w.Steps(1);
  EXPECT_TRUE(zoneLog->Contains("TriggerEnter Crate"));
  EXPECT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping()) << "a trigger pushes nothing";

  // A kinematic body that rested sweeps into the crate and pushes it.
  for (int i = 0; i < 50; ++i) {
    // Fifty moves of 0.04 bring the sweeper from x = -2 to 0. Its front face ends at 0.5, which
    // puts the centre of the crate, also 1 wide, near 1.0. The limit of 0.8 leaves some slack.
    sweeper->GetComponent<Rigidbody>()->MovePosition({-2.0f + 0.04f * static_cast<float>(i + 1), 0.5f, 0});
    w.Steps(1);
  }
  EXPECT_GT(crate->GetTransform().Position().x, 0.8f) << "pushed along";

  // The platform that rested drops away at once: the crate falls.
  w.Simulate(2.0f);
  // The crate was just pushed, so it has to be asleep again before the platform goes. Otherwise
  // its fall would not show that it was woken.
  ASSERT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
  platform->GetTransform().SetPosition({0, -10, 0});
  w.Simulate(0.5f);
  EXPECT_LT(crate->GetTransform().Position().y, -0.3f);
}

TEST(Rigidbody, KinematicSwitchKeepsThePose) {
  PhysicsTestWorld w;
  GameObject* crate = w.CreateBox("Crate", {0, 10, 0}, {1, 1, 1}, eMotion::Dynamic);
  auto* body = crate->GetComponent<Rigidbody>();
  // The spin makes the rotation change as well, so the switch is tested on both parts of the pose.
  body->SetAngularVelocity({0, 3, 0});
  w.Steps(15);
  const glm::vec3 position = crate->GetTransform().Position();
  const glm::quat rotation = crate->GetTransform().Rotation();
  // There must be real speed to stop, or a switch that kept the velocity could go unnoticed.
  ASSERT_LT(body->Velocity().y, -2.0f);

  body->SetIsKinematic(true);
  // Frozen where it was, without a jump, and it stays there.
  ExpectNear(body->Position(), position, 1e-5f, "at the switch");
  w.Steps(10);
  ExpectNear(crate->GetTransform().Position(), position, 1e-5f, "while kinematic");
  // The absolute value is taken because q and -q are the same rotation.
  EXPECT_GT(std::abs(glm::dot(crate->GetTransform().Rotation(), rotation)), 1.0f - 1e-6f);
  // The velocity is cleared, not merely hidden: the fall after switching back is measured from
  // rest.
  EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));

  // A kinematic body follows its transform.
  crate->GetTransform().SetPosition(position + glm::vec3(1, 0, 0));
  w.Steps(1);
  ExpectNear(body->Position(), position + glm::vec3(1, 0, 0), 1e-5f, "moved by its transform");

  // Back to simulated: it falls again from rest at that pose.
  body->SetIsKinematic(false);
  w.Steps(1);
  // From rest, one step falls g·dt². Had the old speed survived, the drop would be larger by more
  // than 2·dt.
  EXPECT_NEAR(crate->GetTransform().Position().y, position.y - 9.81f * k_Dt * k_Dt, 1e-4f);
  EXPECT_NEAR(crate->GetTransform().Position().x, position.x + 1, 1e-5f);
}

struct ForceCase {
  const char* Name;
  eForceMode Mode;
  float ExpectedSpeed;  // after one step, for 10 units on a 2 kg body
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityByTheirMeaning) {
  const ForceCase& c = GetParam();
  PhysicsTestWorld w;
  Rigidbody* body = FreeBody(w, {0, 0, 0});
  body->AddForce({10, 0, 0}, c.Mode);
  w.Steps(1);
  // The velocity is read after a step because a continuous force acts only while the world
  // advances. The second step must add nothing, which shows that the force was used up by the
  // first.
  EXPECT_NEAR(body->Velocity().x, c.ExpectedSpeed, 1e-4f);
  w.Steps(1);
  EXPECT_NEAR(body->Velocity().x, c.ExpectedSpeed, 1e-4f) << "a force lasts one step";

  body->SetIsKinematic(true);
  body->AddForce({10, 0, 0}, c.Mode);
  EXPECT_EQ(body->Velocity(), glm::vec3(0.0f)) << "a kinematic body ignores forces";
}

// Only Force and Impulse divide by the mass of 2, and only Force and Acceleration are spread over
// the step. For an input of 10 that gives 5·dt, 10·dt, 5 and 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{"Force", eForceMode::Force, 10.0f / 2.0f * k_Dt},
                                           ForceCase{"Acceleration", eForceMode::Acceleration, 10.0f * k_Dt},
                                           ForceCase{"Impulse", eForceMode::Impulse, 10.0f / 2.0f},
                                           ForceCase{"VelocityChange", eForceMode::VelocityChange, 10.0f}),
                         [](const auto& i_Info) { return std::string(i_Info.param.Name); });

// A Radius of 0 means neither falloff nor limit of range. Direction need not have unit length, but
// it may not be zero even when Scale is 0, because the test normalizes it.
struct ExplosionCase {
  const char* Name;
  glm::vec3 BodyAt;  // a ball of radius 0.5; the explosion is at the origin
  float Radius;
  float Upwards;
  float Scale;  // of the full force
  glm::vec3 Direction;
};

class ExplosionForce : public ::testing::TestWithParam<ExplosionCase> {};

TEST_P(ExplosionForce, PushesAwayFromTheCentreFallingOffLinearly) {
  const ExplosionCase& c = GetParam();
  PhysicsTestWorld w;
  Rigidbody* body = FreeBody(w, c.BodyAt);
  // No step follows: the impulse must show in the velocity at once.
  body->AddExplosionForce(40.0f, {0, 0, 0}, c.Radius, c.Upwards, eForceMode::Impulse);
  // Impulse 40 on 2 kg: 20 m/s at full force.
  ExpectNear(body->Velocity(), glm::normalize(c.Direction) * (20.0f * c.Scale), 1e-4f);
}

// The scale is 1 - distance / radius, with the distance taken to the ball's surface. At z = 6 this
// gives 1 - 5.5 / 10 = 0.45, and at 10.5 the surface is exactly 10 away, which leaves 0. A centre
// inside the ball counts as distance 0 and gives the full force, directed toward the ball's
// middle. With the centre lowered by 3, the push runs from (0, -3, 0) to (3, 0, 0), hence (1, 1,
// 0).
INSTANTIATE_TEST_SUITE_P(Cases, ExplosionForce,
                         ::testing::Values(
                             // The distance is to the ball's surface: 3 − 0.5 of 10 leaves three quarters.
                             ExplosionCase{"Near", {3, 0, 0}, 10, 0, 0.75f, {1, 0, 0}},
                             ExplosionCase{"FarAlongZ", {0, 0, 6}, 10, 0, 0.45f, {0, 0, 1}},
                             ExplosionCase{"OutOfRange", {11, 0, 0}, 10, 0, 0.0f, {1, 0, 0}},
                             ExplosionCase{"OnTheEdge", {10.5f, 0, 0}, 10, 0, 0.0f, {1, 0, 0}},
                             ExplosionCase{"RadiusZeroNoFalloff", {3, 0, 0}, 0, 0, 1.0f, {1, 0, 0}},
                             ExplosionCase{"RadiusZeroFarAway", {100, 0, 0}, 0, 0, 1.0f, {1, 0, 0}},
                             ExplosionCase{"CentreInsideTheBody", {0.2f, 0, 0}, 10, 0, 1.0f, {1, 0, 0}},
                             // Lowering the centre by 3 tilts the push upward; the falloff keeps the real centre.
                             ExplosionCase{"UpwardsModifier", {3, 0, 0}, 10, 3, 0.75f, {1, 1, 0}}),
                         [](const auto& i_Info) { return std::string(i_Info.param.Name); });

TEST(Rigidbody, FrozenRotationDragAndTorque) {
  PhysicsTestWorld w;
  Rigidbody* body = FreeBody(w, {0, 0, 0});
  // X and Z are locked and Y stays free. The locked axes are then compared with exactly 0, so no
  // trace of the torque may leak into them.
  body->SetFreezeRotation(true, false, true);
  body->AddTorque({5, 5, 5}, eForceMode::VelocityChange);
  const glm::vec3 spin = body->AngularVelocity();
  EXPECT_EQ(spin.x, 0.0f);
  EXPECT_EQ(spin.z, 0.0f);
  EXPECT_NEAR(spin.y, 5.0f, 1e-5f) << "only the free axis turns";

  body->SetDrag(2.0f);
  // With drag 2, one second should leave 4·e^(-2), about 0.54. The tolerance of 0.01 covers the
  // difference between stepwise and continuous decay.
  body->SetVelocity({4, 0, 0});
  w.Simulate(1.0f);
  // Velocity decays as e^(−drag·t).
  EXPECT_NEAR(body->Velocity().x, 4.0f * std::exp(-2.0f), 0.01f);
}

TEST(Rigidbody, TransformMovesTeleportASimulatedBodyAndMovePositionDoesAtTheStep) {
  PhysicsTestWorld w;
  Rigidbody* body = FreeBody(w, {0, 0, 0});
  body->SetVelocity({1, 0, 0});
  w.Steps(1);
  body->GetTransform().SetPosition({5, 5, 5});
  w.Steps(1);
  // The step after the teleport still integrates the velocity, so the body ends 1·dt beyond the
  // place it was put.
  ExpectNear(body->GetTransform().Position(), {5 + k_Dt, 5, 5}, 1e-4f);
  EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-5f) << "placing keeps the velocity";

  // The body's position stays as it was until a step runs. That step places the body at the target
  // and then moves it on by its velocity, which is why x ends at dt and not at 0.
  body->MovePosition({0, 0, 0});
  EXPECT_NEAR(body->Position().x, 5 + k_Dt, 1e-4f) << "applied at the next step";
  w.Steps(1);
  ExpectNear(body->GetTransform().Position(), {k_Dt, 0, 0}, 1e-4f);
}

TEST(Rigidbody, LeavesTheWorldWhenDeactivatedAndRejoins) {
  PhysicsTestWorld w;
  w.CreateFloor();
  GameObject* crate = w.CreateBox("Crate", {0, 3, 0}, {1, 1, 1}, eMotion::Dynamic);
  w.Steps(1);
  // The floor has no simulated body of its own, so only the crate is counted.
  EXPECT_EQ(w.Physics().BodyCount(), 1u);
  crate->SetActive(false);
  // The body leaves the world at once, without a step in between, so the count and the ray cast
  // below already see the change.
  EXPECT_EQ(w.Physics().BodyCount(), 0u);
  RaycastHit hit;  // the ray now meets the floor only
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit));
  EXPECT_EQ(hit.Collider->GetGameObject().Name(), "Floor");
  const float y = crate->GetTransform().Position().y;
  w.Steps(10);
  // Exact equality is meant: nothing may write to the transform of an inactive body.
  EXPECT_EQ(crate->GetTransform().Position().y, y) << "an inactive body does not move";
  crate->SetActive(true);
  w.Simulate(2.0f);
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST(Rigidbody, ChildCollidersFormOneCompoundBody) {
  PhysicsTestWorld w;
  GameObject* floor = w.CreateFloor();
  auto floorLog = Record(*floor);
  GameObject* rider = GameObject::Create("Rider");
  rider->GetTransform().SetPosition({0, 3, 0});
  rider->AddComponent<BoxCollider>();
  auto* body = rider->AddComponent<Rigidbody>();
  body->SetFreezeRotation(true, true, true);
  auto riderLog = Record(*rider);
  GameObject* wheel = GameObject::Create("Wheel", &rider->GetTransform());
  // The wheel and the saw have no Rigidbody of their own, so their colliders join the body of the
  // parent.
  wheel->GetTransform().SetLocalPosition({0, -1, 0});
  auto* wheelCollider = wheel->AddComponent<SphereCollider>();
  auto wheelLog = Record(*wheel);
  GameObject* saw = GameObject::Create("Saw", &rider->GetTransform());
  saw->GetTransform().SetLocalPosition({0, 0, 1});
  saw->AddComponent<BoxCollider>()->SetIsTrigger(true);

  EXPECT_EQ(wheelCollider->AttachedRigidbody(), body);
  EXPECT_EQ(w.Physics().BodyCount(), 1u);
  // The centre of mass lies between the box and the ball, weighted by their volumes.
  const float ball = 4.0f / 3.0f * 3.14159265f * 0.125f;
  // The box has volume 1 and the ball about 0.524, so the centre lies 0.524 / 1.524 = 0.344 below
  // the rider, at about 2.656. The saw is a trigger and must not weigh in: with its volume
  // counted, the result would be about 2.79.
  EXPECT_NEAR(body->WorldCenterOfMass().y, 3.0f - ball / (1.0f + ball), 1e-3f);

  w.Simulate(2.0f);
  // It rests on the wheel; the floor saw the wheel, and both the wheel and the body's object heard it.
  EXPECT_NEAR(rider->GetTransform().Position().y, 1.5f, 0.02f);
  EXPECT_NEAR(wheel->GetTransform().Position().y, 0.5f, 0.02f);
  // The floor hears of the compound exactly once, under the name of the child that touched it
  // rather than that of the body's object. The body itself is found through OtherBody.
  EXPECT_EQ(floorLog->Lines(), std::vector<std::string>{"CollisionEnter Wheel"});
  EXPECT_EQ(floorLog->Entries.front().Contact.OtherBody, body);
  EXPECT_TRUE(wheelLog->Contains("CollisionEnter Floor"));
  EXPECT_TRUE(riderLog->Contains("CollisionEnter Floor"));
  EXPECT_FALSE(riderLog->Contains("TriggerEnter Floor")) << "the saw does not reach the floor";

  RaycastHit hit;
  // At this height the ray passes below the rider's box and the saw, whose undersides are both
  // near y = 1. It meets the wheel at z = -0.5, 4.5 from its start. The hit names the child's
  // collider but the parent's body.
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, -5}, {0, 0, 1}, 10.0f, hit, Physics::k_DefaultRaycastLayers, false));
  EXPECT_EQ(hit.Collider, wheelCollider);
  EXPECT_EQ(hit.GetRigidbody(), body);
  EXPECT_NEAR(hit.Distance, 4.5f, 0.02f);

  // Without its body the colliders are static: the rider stays where it is.
  GameObject::Destroy(body);
  w.Steps(1);
  EXPECT_EQ(wheelCollider->AttachedRigidbody(), nullptr);
  EXPECT_EQ(w.Physics().BodyCount(), 0u);
}

struct ScaleCase {
  const char* Name;
  std::function<void(GameObject&)> AddShape;
  glm::vec3 Scale;
  float RestHeight;  // of the transform's origin on the floor
};

class ScaledShapes : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledShapes, RestAtTheirScaledSize) {
  const ScaleCase& c = GetParam();
  PhysicsTestWorld w;
  w.CreateFloor();
  GameObject* go = GameObject::Create("Shape");
  go->GetTransform().SetPosition({0, 4, 0});
  go->GetTransform().SetLocalScale(c.Scale);
  c.AddShape(*go);
  // With rotation locked, the resting height depends only on the size of the shape and not on how
  // it lands.
  go->AddComponent<Rigidbody>()->SetFreezeRotation(true, true, true);
  w.Simulate(2.5f);
  EXPECT_NEAR(go->GetTransform().Position().y, c.RestHeight, 0.03f);
  // Grown at run time: the shape follows.
  go->GetTransform().SetLocalScale(c.Scale * 2.0f);
  // The shape has just doubled while resting, so it reaches into the floor and has to be pushed
  // out to the new height. The scaled box goes from 1.0 to 2.0, for example, and the tolerance
  // doubles too.
  w.Simulate(2.5f);
  EXPECT_NEAR(go->GetTransform().Position().y, c.RestHeight * 2.0f, 0.06f);
}

// RestHeight is the scaled distance from the origin down to the lowest point. The box is 1 high,
// doubled by the scale, so its half is 1.0. The sphere's radius of 0.5 grows by the largest axis,
// 3, to 1.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ScaledShapes,
    ::testing::Values(ScaleCase{"Box", [](GameObject& o) { o.AddComponent<BoxCollider>(); }, {1, 2, 1}, 1.0f},
                      ScaleCase{"SphereTakesTheLargestAxis",
                                [](GameObject& o) { o.AddComponent<SphereCollider>(); },
                                {3, 1, 1},
                                1.5f},
                      ScaleCase{"CapsuleAlongY",
                                [](GameObject& o) {
                                  auto* c = o.AddComponent<CapsuleCollider>();
                                  c->SetRadius(0.25f);
                                  // Scaled by 0.5 along Y, the height becomes 1, and half of that
                                  // is the expected 0.5.
                                  c->SetHeight(2.0f);
                                },
                                {1, 0.5f, 1},
                                0.5f},
                      ScaleCase{"CapsuleAlongXWithCentre",
                                [](GameObject& o) {
                                  auto* c = o.AddComponent<CapsuleCollider>();
                                  c->SetDirection(0);
                                  // The lying capsule's middle is 1 above the origin and its
                                  // radius is 0.5. Its underside is thus 0.5 above the origin,
                                  // which comes to rest below the floor's surface at -0.5.
                                  c->SetCenter({0, 1, 0});
                                },
                                {1, 1, 1},
                                -0.5f},
                      ScaleCase{"ConvexHull",
                                [](GameObject& o) {
                                  std::vector<glm::vec3> cube;
                                  for (int i = 0; i < 8; ++i)
                                    cube.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
                                  o.AddComponent<MeshCollider>()->SetPoints(cube);
                                },
                                {1, 1, 1},
                                0.5f + 0.01f}),
    [](const auto& i_Info) { return std::string(i_Info.param.Name); });

// With the world's solver passes, and with the few a ragdoll's joints get.
class Joints : public ::testing::TestWithParam<int> {};

TEST_P(Joints, HingeHoldsItsAnchorWithinLimitsAndConeTwistHoldsItsAnchor) {
  PhysicsTestWorld w;
  // A fixed post and two links: a hinge about Z limited to ±30°, then a cone-twist joint.
  GameObject* post = w.CreateBox("Post", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, eMotion::Kinematic);
  // The link is 1.6 long, but its joint anchors are 1 from its centre, beyond its ends. This
  // leaves a gap of 0.1 between post and link and 0.4 between the two links. The hinge anchor
  // falls on the post's centre at x = 0, and the cone anchor on x = 2, seen as +1 from the upper
  // link and -1 from the lower.
  GameObject* upper = w.CreateBox("Upper", {1, 5, 0}, {1.6f, 0.2f, 0.2f}, eMotion::Dynamic);
  auto* hinge = upper->AddComponent<HingeJoint>();
  hinge->SetConnectedBody(post->GetComponent<Rigidbody>());
  hinge->SetAnchor({-1, 0, 0});
  hinge->SetAxis({0, 0, 1});
  hinge->SetLimits(-30, 30);
  GameObject* lower = w.CreateBox("Lower", {3, 5, 0}, {1.6f, 0.2f, 0.2f}, eMotion::Dynamic);
  auto* cone = lower->AddComponent<ConeTwistJoint>();
  cone->SetConnectedBody(upper->GetComponent<Rigidbody>());
  cone->SetAnchor({-1, 0, 0});
  cone->SetAxis({1, 0, 0});
  cone->SetLimits(45, 45, 20);
  // Both joints get the same setting, so each run tests the whole chain with one number of passes.
  hinge->SetSolverIterations(GetParam());
  cone->SetSolverIterations(GetParam());
  auto upperLog = Record(*upper);

  w.Simulate(2.0f);
  ASSERT_TRUE(hinge->IsBuilt());
  ASSERT_TRUE(cone->IsBuilt());
  const Transform& u = upper->GetTransform();
  const Transform& l = lower->GetTransform();
  ExpectNear(u.TransformPoint({-1, 0, 0}), {0, 5, 0}, 0.05f, "hinge anchor");
  ExpectNear(l.TransformPoint({-1, 0, 0}), u.TransformPoint({1, 0, 0}), 0.05f, "cone anchor");
  // The limits are held by an iterative solver, so an overshoot of 3° is allowed.
  EXPECT_GE(hinge->Angle(), -30.0f - 3.0f);
  EXPECT_LE(hinge->Angle(), 30.0f + 3.0f);
  // The arm's far anchor is 2 from the hinge, so at the 30° limit it hangs 2·sin 30° = 1 lower, at
  // y = 4. Reaching below 4.5 proves that the hinge turned at all, which the limit checks alone
  // would not.
  EXPECT_LT(u.TransformPoint({1, 0, 0}).y, 5.0f - 0.5f) << "the arm swung down to its limit";
  EXPECT_TRUE(upperLog->Entries.empty()) << "joined bodies do not collide";

  // Frozen when the ragdoll is switched off: the links become kinematic where they lie.
  upper->GetComponent<Rigidbody>()->SetIsKinematic(true);
  lower->GetComponent<Rigidbody>()->SetIsKinematic(true);
  // The position is taken after the switch, so the comparison shows any drift while frozen, not a
  // jump at the switch itself.
  const glm::vec3 at = l.Position();
  w.Simulate(1.0f);
  ExpectNear(l.Position(), at, 1e-5f, "frozen");
  // Switched on again, the joints still hold.
  upper->GetComponent<Rigidbody>()->SetIsKinematic(false);
  lower->GetComponent<Rigidbody>()->SetIsKinematic(false);
  w.Simulate(1.0f);
  ExpectNear(l.TransformPoint({-1, 0, 0}), u.TransformPoint({1, 0, 0}), 0.05f, "cone anchor after thaw");
}

INSTANTIATE_TEST_SUITE_P(SolverIterations, Joints, ::testing::Values(0, 5));

}  // namespace
}  // namespace engine::testing
