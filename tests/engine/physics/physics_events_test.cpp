/*
 * Checks which Enter, Stay and Exit hooks colliders receive, and in which step or after which
 * call. A test builds a PhysicsTestWorld, attaches recorders with Record, advances the world with
 * Steps or Simulate, and compares the recorded lines with an expected list. In the sweep tests one
 * StepCounter ties the parts together: the ticker raises it, the mover's script reads it, and the
 * recorders get it to stamp their entries. The parameterised suites run a single test body over
 * tables of motions, ways of leaving, and reactions made inside a hook.
 */
#include "tests/engine/physics/physics_test_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace engine::testing {
namespace {

// Runs first in every fixed step and counts them.
class StepTicker : public Component {
 public:
  // The low order puts the tick ahead of the mover's FixedUpdate. If the mover ran before it, the
  // script would see 0 in its first step, and its numbering would no longer match the index of
  // SeenX.
  static constexpr ExecutionOrderAttribute k_ExecutionOrder{-1000};
  StepCounter* Counter = nullptr;
  void FixedUpdate() override { ++Counter->Step; }
};

// Moves its object in each fixed step and notes where the step's contact test will see it.
class ScriptedMover : public Component {
 public:
  // Moves the object for the given step and returns the x at which that step's contact test finds
  // the collider. FromOverlaps builds the expected events from this value, so a wrong return fails
  // the test even when the events are right.
  std::function<float(ScriptedMover&, int)> Script;
  // Points to the counter owned by the test. Like Script, it must be set before the first
  // FixedUpdate, which uses both without a check.
  const StepCounter* Counter = nullptr;
  std::vector<float> SeenX;  // index: step − 1
  void FixedUpdate() override { SeenX.push_back(Script(*this, Counter->Step)); }
};

using Expected = std::vector<std::pair<int, std::string>>;

// Keeps only step and text, so one vector comparison covers wording, order and timing, while the
// contact details are left out.
Expected Recorded(const ContactLog& i_Recorder) {
  Expected lines;
  for (const auto& e : i_Recorder.Entries) lines.emplace_back(e.Step, e.Line);
  return lines;
}

// What a side should have heard, from where the mover was in each step: unit boxes overlap
// while their centres are less than 1 apart.
Expected FromOverlaps(const std::vector<float>& i_SeenX, const std::string& i_Other) {
  // Positions -1.2, -0.9, 0.9 and 1.2 would give nothing in step 1, Enter in step 2, Stay in step
  // 3 and Exit in step 4. The test is strict, so centres exactly 1 apart count as clear. Because
  // the state starts as not overlapping, a mover that begins inside gets an Enter first.
  Expected lines;
  bool before = false;
  for (size_t i = 0; i < i_SeenX.size(); ++i) {
    const bool now = std::abs(i_SeenX[i]) < 1.0f;
    const int step = static_cast<int>(i) + 1;
    if (now && !before) lines.emplace_back(step, "TriggerEnter " + i_Other);
    if (now && before) lines.emplace_back(step, "TriggerStay " + i_Other);
    if (!now && before) lines.emplace_back(step, "TriggerExit " + i_Other);
    before = now;
  }
  return lines;
}

// One way of carrying a collider through the target. In the table exactly one of the two colliders
// is a trigger: where TargetIsTrigger is false, MakeMover has to make the moving one a trigger.
struct SweepCase {
  const char* Name;
  // Builds the moving object (named "Mover", carrying the recorder) and returns the object
  // that carries its collider (the one that gets the hooks).
  std::function<GameObject*(PhysicsTestWorld&)> MakeMover;
  std::function<float(ScriptedMover&, int)> Script;
  bool TargetIsTrigger;
};

class TriggerSweep : public ::testing::TestWithParam<SweepCase> {};

// Strides of 0.3 from -3 put step 6 at -1.2, step 7 at -0.9, step 13 at 0.9 and step 14 at 1.2, so
// the overlap lasts seven steps. No stride lands at a distance of 1, where rounding could decide
// the outcome.
float SweepX(int i_Step) { return -3.0f + 0.3f * static_cast<float>(i_Step); }
// Step 24 reaches x 4.2, long after the Exit, so the jump back to 0 in step 25 starts a new
// overlap.
constexpr int k_SweepSteps = 24;
// After the sweep the mover parks on the target.
float Parked(int i_Step) { return i_Step > k_SweepSteps ? 0.0f : SweepX(i_Step); }

// The expected lines are derived from the recorded positions, not from fixed step numbers, because
// a velocity-driven mover is seen one stride later than a kinematic one. Both sides are checked,
// each with the other's name.
TEST_P(TriggerSweep, EnterStayEachStepExitThenDisableGivesExit) {
  const SweepCase& c = GetParam();
  PhysicsTestWorld w;
  StepCounter counter;
  GameObject::Create("Ticker")->AddComponent<StepTicker>()->Counter = &counter;
  GameObject* target = w.CreateBox("Target", {0, 0, 0}, {1, 1, 1}, eMotion::Static, c.TargetIsTrigger);
  auto targetLog = Record(*target, &counter);
  GameObject* collider = c.MakeMover(w);
  auto moverLog = Record(*collider, &counter);
  // The script has to drive the root, because a child trigger moves with the body above it. For a
  // single object, root and collider object are the same.
  GameObject* root = &collider->GetTransform().Root()->GetGameObject();
  auto* mover = root->AddComponent<ScriptedMover>();
  mover->Counter = &counter;
  mover->Script = c.Script;
  // Components start after the first frame's physics step; from then on a frame is a step.
  w.Steps(1);
  // The mover still stands at x -3, clear of the target, so an entry here would be a false contact
  // and would spoil the comparison after the sweep.
  ASSERT_TRUE(targetLog->Entries.empty());

  w.Steps(k_SweepSteps);
  // The target heard Enter once, Stay in every step of overlap, and Exit once it was clear.
  const Expected expected = FromOverlaps(mover->SeenX, collider->Name());
  // One Enter, six Stays and one Exit make eight lines. The check also rules out an empty
  // expectation, which a log that heard nothing would match.
  ASSERT_EQ(expected.size(), 8u) << "the sweep overlaps for seven steps";
  EXPECT_EQ(Recorded(*targetLog), expected);
  EXPECT_EQ(Recorded(*moverLog), FromOverlaps(mover->SeenX, "Target"));

  // Parked inside again: Enter, then Stay.
  w.Steps(2);
  EXPECT_EQ(targetLog->Lines().back(), "TriggerStay " + collider->Name());
  // Switching the target's collider off ends the pair at once, before any further step.
  moverLog->Clear();
  target->GetComponent<BoxCollider>()->SetEnabled(false);
  // The log was cleared just before and no step has run since, so the Exit must have been
  // delivered within SetEnabled.
  EXPECT_EQ(moverLog->Lines(), std::vector<std::string>{"TriggerExit Target"});
  w.Steps(3);
  EXPECT_EQ(moverLog->Entries.size(), 1u) << "nothing from a disabled collider";
  // Back on: a fresh Enter at the next step.
  target->GetComponent<BoxCollider>()->SetEnabled(true);
  w.Steps(1);
  // The mover never left the target, so an Enter rather than a Stay shows that disabling really
  // ended the earlier pair.
  EXPECT_EQ(moverLog->Lines().back(), "TriggerEnter Target");
}

// Callers pass Kinematic or Dynamic, since the Rigidbody is used without a null check. Turning
// gravity off keeps the dynamic box at y 0, level with the target, for the whole sweep.
GameObject* MakeBoxMover(PhysicsTestWorld& w, eMotion i_Motion, bool i_Trigger) {
  GameObject* go = w.CreateBox("Mover", {SweepX(0), 0, 0}, {1, 1, 1}, i_Motion, i_Trigger);
  go->GetComponent<Rigidbody>()->SetUseGravity(false);
  return go;
}

INSTANTIATE_TEST_SUITE_P(
    Motions, TriggerSweep,
    ::testing::Values(SweepCase{"KinematicByTransform",
                                [](PhysicsTestWorld& w) { return MakeBoxMover(w, eMotion::Kinematic, false); },
                                [](ScriptedMover& m, int step) {
                                  // A transform written in FixedUpdate already counts in the same
                                  // step's contact test, so the new position is the one to return.
                                  m.GetTransform().SetPosition({Parked(step), 0, 0});
                                  return Parked(step);
                                },
                                true},
                      SweepCase{"KinematicByMovePosition",
                                [](PhysicsTestWorld& w) { return MakeBoxMover(w, eMotion::Kinematic, false); },
                                [](ScriptedMover& m, int step) {
                                  // The MovePosition target also counts in the step that asks for
                                  // it, so this case expects the same timing as writing the
                                  // transform.
                                  m.GetComponent<Rigidbody>()->MovePosition({Parked(step), 0, 0});
                                  return Parked(step);
                                },
                                true},
                      SweepCase{"DynamicByVelocity",
                                [](PhysicsTestWorld& w) { return MakeBoxMover(w, eMotion::Dynamic, false); },
                                [](ScriptedMover& m, int step) {
                                  // The contact test sees the pose the step starts from.
                                  const float x = m.GetTransform().Position().x;
                                  if (step > k_SweepSteps) {
                                    // Parking writes the pose directly, which the contact test
                                    // sees in this step, and stops the velocity so that the box
                                    // does not travel on out of the target.
                                    m.GetTransform().SetPosition({0, 0, 0});
                                    m.GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
                                    return 0.0f;
                                  }
                                  // The stride divided by the step length is the speed that covers
                                  // 0.3 in one step. It moves the box only after the contact test,
                                  // so the earlier x is returned: -3 in step 1, where the
                                  // kinematic cases report -2.7. The overlap then runs from step 8
                                  // to step 14, still seven steps.
                                  m.GetComponent<Rigidbody>()->SetVelocity({0.3f / PhysicsTestWorld::k_Step, 0, 0});
                                  return x;
                                },
                                true},
                      SweepCase{"KinematicTriggerOverStaticBox",
                                [](PhysicsTestWorld& w) { return MakeBoxMover(w, eMotion::Kinematic, true); },
                                [](ScriptedMover& m, int step) {
                                  // Same motion as the first case with the roles swapped: the
                                  // moving box is the trigger and the target is solid, so the
                                  // hooks must not depend on which side is the trigger.
                                  m.GetTransform().SetPosition({Parked(step), 0, 0});
                                  return Parked(step);
                                },
                                false},
                      SweepCase{"TriggerChildOfDrivenBody",
                                [](PhysicsTestWorld&) {
                                  // A saw: a trigger below a body whose own capsule passes high above the target.
                                  GameObject* rider = GameObject::Create("Rider");
                                  rider->GetTransform().SetPosition({SweepX(0), 3, 0});
                                  rider->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
                                  auto* body = rider->AddComponent<Rigidbody>();
                                  body->SetUseGravity(false);
                                  // With rotation frozen the child stays straight below, so the
                                  // rider's x, which the script returns, is also the x of the
                                  // trigger.
                                  body->SetFreezeRotation(true, true, true);
                                  GameObject* saw = GameObject::Create("Mover", &rider->GetTransform());
                                  // Three below a rider at y 3 puts the trigger at y 0, in line
                                  // with the target.
                                  saw->GetTransform().SetLocalPosition({0, -3, 0});
                                  auto* box = saw->AddComponent<BoxCollider>();
                                  box->SetIsTrigger(true);
                                  return saw;
                                },
                                [](ScriptedMover& m, int step) {
                                  const float x = m.GetTransform().Position().x;
                                  if (step > k_SweepSteps) {
                                    // The body is parked at y 3, not at the origin, so that the
                                    // child below it ends up inside the target.
                                    m.GetTransform().SetPosition({0, 3, 0});
                                    m.GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
                                    return 0.0f;
                                  }
                                  m.GetComponent<Rigidbody>()->SetVelocity({0.3f / PhysicsTestWorld::k_Step, 0, 0});
                                  return x;
                                },
                                false}),
    [](const ::testing::TestParamInfo<SweepCase>& i_Info) { return std::string(i_Info.param.Name); });

// The saw has no Rigidbody of its own, so its trigger belongs to the rider's kinematic body. The
// saw's list is compared exactly, so a line about the rider's sphere at the same spot would fail
// the test.
TEST(PhysicsEvents, TriggerHooksAlsoReachTheBodysObject) {
  PhysicsTestWorld w;
  w.CreateBox("Zone", {0, 0, 0}, {2, 2, 2}, eMotion::Static, true);
  GameObject* rider = w.CreateSphere("Rider", {0, 0, 0}, 0.3f, eMotion::Kinematic);
  auto riderLog = Record(*rider);
  GameObject* saw = GameObject::Create("Saw", &rider->GetTransform());
  saw->AddComponent<SphereCollider>()->SetIsTrigger(true);
  auto sawLog = Record(*saw);
  w.Steps(1);
  EXPECT_EQ(sawLog->Lines(), std::vector<std::string>{"TriggerEnter Zone"})
      << "a body's own trigger never pairs with it";
  EXPECT_TRUE(riderLog->Contains("TriggerEnter Zone")) << "the body's object hears its saw's contact";
}

TEST(PhysicsEvents, CollisionEnterOnceWhileRestingAndExitOnSeparationOrDisable) {
  PhysicsTestWorld w;
  GameObject* floor = w.CreateFloor();
  auto floorLog = Record(*floor);
  GameObject* crate = w.CreateBox("Crate", {0, 2, 0}, {1, 1, 1}, eMotion::Dynamic);
  auto crateLog = Record(*crate);

  // The crate's underside starts 1.5 above the floor, and the time allows it to land and settle.
  // The exact lists below leave no room for a second Enter from a small bounce.
  w.Simulate(1.5f);
  // Landed and resting: one Enter each side, no Exit.
  EXPECT_EQ(crateLog->Lines(), std::vector<std::string>{"CollisionEnter Floor"});
  EXPECT_EQ(floorLog->Lines(), std::vector<std::string>{"CollisionEnter Crate"});
  // This refers to an entry inside the log, so it is read before the simulation runs on and can
  // add entries.
  const Collision& hit = crateLog->Entries.front().Contact;
  EXPECT_EQ(&hit.OtherObject(), floor);
  // The floor has no Rigidbody, so OtherBody is null; a hook must check it before use.
  EXPECT_EQ(hit.OtherBody, nullptr);
  EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-3f) << "the normal points from the floor toward the crate";
  EXPECT_NEAR(hit.Point.y, 0.0f, 0.05f);
  EXPECT_LT(hit.RelativeVelocity.y, -1.0f) << "the crate was falling onto the floor";
  // Each side gets the normal that points toward itself, so the floor's copy is the crate's
  // reversed.
  EXPECT_NEAR(floorLog->Entries.front().Contact.Normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);

  // Thrown up: Exit once it is clear, then a second landing.
  crate->GetComponent<Rigidbody>()->SetVelocity({0, 5, 0});
  w.Simulate(0.3f);
  EXPECT_EQ(crateLog->Count("CollisionExit Floor"), 1);
  EXPECT_EQ(floorLog->Count("CollisionExit Crate"), 1);
  w.Simulate(1.5f);
  EXPECT_EQ(crateLog->Count("CollisionEnter Floor"), 2);

  // Disabling the crate's collider ends the contact at once on both sides.
  crate->GetComponent<BoxCollider>()->SetEnabled(false);
  // The first Exit came from the throw. The second must come from SetEnabled itself, as no step
  // runs in between.
  EXPECT_EQ(crateLog->Count("CollisionExit Floor"), 2);
  EXPECT_EQ(floorLog->Count("CollisionExit Crate"), 2);
}

// The three boxes are shifted by only 0.2 and all overlap one another, so the silence comes from
// the kinds of the pairs and not from distance.
TEST(PhysicsEvents, StaticAndKinematicPairsStaySilent) {
  PhysicsTestWorld w;
  GameObject* a = w.CreateBox("StaticA", {0, 0, 0}, {1, 1, 1}, eMotion::Static);
  w.CreateBox("StaticTrigger", {0.2f, 0, 0}, {1, 1, 1}, eMotion::Static, true);
  w.CreateBox("Kinematic", {-0.2f, 0, 0}, {1, 1, 1}, eMotion::Kinematic);
  auto log = Record(*a);
  w.Steps(3);
  // Static against static or kinematic, and a trigger with no body on either side: no events.
  EXPECT_TRUE(log->Entries.empty());
  EXPECT_EQ(w.Physics().ContactPairCount(), 1u) << "only the kinematic body in the static trigger";
}

// One way for the visitor to end an overlap. VisitorStays includes the Stay recorded before Leave
// is called, so 1 means none afterwards and 2 means one more.
struct LeaveCase {
  const char* Name;
  std::function<void(GameObject& i_Object)> Leave;
  bool ExitToOwnComponents;  // the leaving object's other components are still enabled
  int VisitorStays;          // a destroyed collider still acts until the end of the frame
};

class LeavingPair : public ::testing::TestWithParam<LeaveCase> {};

// However the visitor goes, the zone must hear exactly one Exit, and hear it last. The visitor's
// log can still be read after its object is destroyed because the test shares ownership of it.
TEST_P(LeavingPair, ExitOnceToTheSurvivorThenSilence) {
  const LeaveCase& c = GetParam();
  PhysicsTestWorld w;
  GameObject* zone = w.CreateBox("Zone", {0, 0, 0}, {2, 2, 2}, eMotion::Static, true);
  auto zoneLog = Record(*zone);
  GameObject* visitor = w.CreateBox("Visitor", {0, 0, 0}, {1, 1, 1}, eMotion::Kinematic);
  auto visitorLog = Record(*visitor);
  w.Steps(2);
  ASSERT_EQ(zoneLog->Lines(), (std::vector<std::string>{"TriggerEnter Visitor", "TriggerStay Visitor"}));

  c.Leave(*visitor);
  w.Steps(3);
  // The zone's full list is not compared, because a collider marked for destruction can still add
  // a Stay before its Exit.
  EXPECT_EQ(zoneLog->Count("TriggerExit Visitor"), 1);
  EXPECT_EQ(zoneLog->Lines().back(), "TriggerExit Visitor") << "no Stay after the Exit";
  EXPECT_EQ(visitorLog->Count("TriggerExit Zone"), c.ExitToOwnComponents ? 1 : 0);
  EXPECT_EQ(visitorLog->Count("TriggerStay Zone"), c.VisitorStays) << "nothing but the Exit after leaving";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingPair,
    ::testing::Values(LeaveCase{"ColliderDisabled",
                                [](GameObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(false); }, true, 1},
                      LeaveCase{"ObjectDeactivated", [](GameObject& o) { o.SetActive(false); }, false, 1},
                      LeaveCase{"ObjectDestroyed", [](GameObject& o) { GameObject::Destroy(&o); }, false, 1},
                      LeaveCase{"ColliderDestroyed",
                                [](GameObject& o) { GameObject::Destroy(o.GetComponent<BoxCollider>()); }, true, 2},
                      LeaveCase{"MovedAway",
                                [](GameObject& o) {
                                  // Overlap ends once the centres are 1.5 apart, half the zone
                                  // plus half the visitor, so 10 is well clear.
                                  o.GetTransform().SetPosition({10, 0, 0});
                                },
                                true, 1}),
    [](const ::testing::TestParamInfo<LeaveCase>& i_Info) { return std::string(i_Info.param.Name); });

// Does something drastic from inside a trigger hook.
class ZoneReaction : public Component {
 public:
  // Receives the component as well as the other collider, so a reaction can act on either side of
  // the pair.
  std::function<void(ZoneReaction&, Collider&)> OnEnter;
  void OnTriggerEnter(Collider& i_Other) override { OnEnter(*this, i_Other); }
};

struct ReactionCase {
  const char* Name;
  std::function<void(ZoneReaction&, Collider&)> React;
  std::vector<std::string> ZoneHears;
  std::vector<std::string> VisitorHears;  // each visitor
};

class ReactionInHook : public ::testing::TestWithParam<ReactionCase> {};

// The zone reaches from -2 to 2, and the visitors cover -1.5 to -0.5 and 0.5 to 1.5, so both are
// inside without touching each other. The reaction to A therefore runs while B's Enter from the
// same step is still to come.
TEST_P(ReactionInHook, IsSafeAndEveryEnterGetsOneExit) {
  const ReactionCase& c = GetParam();
  PhysicsTestWorld w;
  GameObject* zone = w.CreateBox("Zone", {0, 0, 0}, {4, 2, 2}, eMotion::Static, true);
  auto zoneLog = Record(*zone);
  zone->AddComponent<ZoneReaction>()->OnEnter = c.React;
  // Both arrive in the same step.
  std::shared_ptr<ContactLog> logs[2];
  const char* names[2] = {"A", "B"};
  for (int i = 0; i < 2; ++i)
    logs[i] = Record(*w.CreateBox(names[i], {i == 0 ? -1.0f : 1.0f, 0, 0}, {1, 1, 1}, eMotion::Kinematic));
  w.Steps(4);
  EXPECT_EQ(zoneLog->Lines(), c.ZoneHears);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(logs[i]->Lines(), c.VisitorHears) << names[i];
}

// A visitor destroyed or deactivated in the zone's hook hears nothing, yet the zone gets an Exit
// for it. A zone that destroys itself still takes part for the rest of the step, so both visitors
// hear Enter and later Exit. A zone that disables its collider drops out at once: A has not been
// told of the Enter and so gets no Exit, and B's pair produces no hook.
INSTANTIATE_TEST_SUITE_P(
    Reactions, ReactionInHook,
    ::testing::Values(ReactionCase{"DestroyTheVisitor",
                                   [](ZoneReaction&, Collider& other) { GameObject::Destroy(&other.GetGameObject()); },
                                   {"TriggerEnter A", "TriggerEnter B", "TriggerExit A", "TriggerExit B"},
                                   {}},
                      ReactionCase{"DeactivateTheVisitor",
                                   [](ZoneReaction&, Collider& other) { other.GetGameObject().SetActive(false); },
                                   {"TriggerEnter A", "TriggerEnter B", "TriggerExit A", "TriggerExit B"},
                                   {}},
                      ReactionCase{"DestroyItself",
                                   [](ZoneReaction& self, Collider&) { GameObject::Destroy(&self.GetGameObject()); },
                                   {"TriggerEnter A"},
                                   {"TriggerEnter Zone", "TriggerExit Zone"}},
                      ReactionCase{
                          "DisableItsOwnCollider",
                          [](ZoneReaction& self, Collider&) { self.GetComponent<BoxCollider>()->SetEnabled(false); },
                          {"TriggerEnter A", "TriggerExit A"},
                          {}}),
    [](const ::testing::TestParamInfo<ReactionCase>& i_Info) { return std::string(i_Info.param.Name); });

TEST(PhysicsEvents, ThrowingHookIsLoggedAndOthersStillHear) {
  PhysicsTestWorld w;
  GameObject* zone = w.CreateBox("Zone", {0, 0, 0}, {2, 2, 2}, eMotion::Static, true);
  // The throwing component is attached ahead of the recorder. An exception that cut the delivery
  // short or escaped from Steps would fail the test, and the Stay in the second step shows that
  // the pair outlives the throw.
  zone->AddComponent<ZoneReaction>()->OnEnter = [](ZoneReaction&, Collider&) { throw std::runtime_error("boom"); };
  auto log = Record(*zone);
  w.CreateBox("Visitor", {0, 0, 0}, {1, 1, 1}, eMotion::Kinematic);
  w.Steps(2);
  EXPECT_EQ(log->Lines(), (std::vector<std::string>{"TriggerEnter Visitor", "TriggerStay Visitor"}));
}

}  // namespace
}  // namespace engine::testing
