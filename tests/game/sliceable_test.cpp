// Cut requests: the cool-downs that refuse them, and what the saw does with the slicer's answer.
#include "tests/game/arena_fixture.h"

#include "engine/slicer/object_slicer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace game_testing {
namespace {

// Far from every object: the slicer answers "not cut" and the object stays for the next request.
const engine::Plane k_Miss = engine::Plane::FromPointNormal({100.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
// Close enough to a rider at the origin for its saws to touch what is placed here.
constexpr glm::vec3 k_InFront{0.0f, 0.0f, 1.6f};

class SliceableTest : public ::testing::Test {
 protected:
  // One prop, loaded; time runs until i_SinceEnable seconds after it was enabled.
  SliceableObject& LoadProp() {
    // Placed away from the origin and given 100 health. The prop exists as an object once the
    // level is loaded, so the reference is taken after that.
    Arena.AddProp({"Crate", {5.0f, 0.0f, 5.0f}, glm::vec3(1.0f), 100.0f});
    Arena.LoadLevel();
    return *Arena.Prop(0);
  }
  void RunUntil(const SliceableObject& i_Object, double i_SinceEnable) {
    // The enable time is read once, before the first step, so the object may be destroyed while
    // time runs. The loop's margin of 0.0001 absorbs rounding in the summed clock, so it stops at
    // the step that reaches the mark and not one later.
    RunUntil(i_Object.EnableTime(), i_SinceEnable);
  }
  // The same, for an object that may be cut (and gone) meanwhile.
  void RunUntil(double i_EnableTime, double i_SinceEnable) {
    while (Arena.Now() - i_EnableTime < i_SinceEnable - 1e-4) Arena.Steps(1);
  }
  SliceableObject::SliceCallback Count() {
    // Counts answers whatever they say, "not cut" included. It keeps a pointer to the fixture,
    // which outlives the requests.
    return [this](const SliceResult&) { ++Answers; };
  }

  ArenaWorld Arena;
  int Answers = 0;
};

TEST_F(SliceableTest, FreshObjectsAndQuickRepeatsAreRefusedWithoutAnAnswer) {
  SliceableObject& crate = LoadProp();
  // Together with the request at 1.6 s this brackets the first cool-down: its limit lies between
  // the two times.
  RunUntil(crate, 1.4);
  EXPECT_FALSE(crate.Slice(k_Miss, 0, Count())) << "1.4 s after it was enabled";
  // More steps than the two an accepted request is given below, so an answer that was merely on
  // its way would have arrived.
  Arena.Steps(5);
  EXPECT_EQ(Answers, 0) << "a refused request calls nothing back";

  RunUntil(crate, 1.6);
  EXPECT_TRUE(crate.Slice(k_Miss, 0, Count()));
  // The second cool-down is measured from the accepted request, not from its answer. It starts
  // even though the plane misses and nothing is cut.
  const double accepted = Arena.Now();
  Arena.Steps(2);
  EXPECT_EQ(Answers, 1);

  while (Arena.Now() - accepted < 0.5) Arena.Steps(1);
  EXPECT_FALSE(crate.Slice(k_Miss, 0, Count())) << "0.5 s after the last accepted cut";
  while (Arena.Now() - accepted < 1.05) Arena.Steps(1);
  // The request uses id 0 again and is accepted, so 0 does not count as a cut already taken,
  // unlike the 7 in ACutIdIsTakenOnce.
  EXPECT_TRUE(crate.Slice(k_Miss, 0, Count())) << "1 s after it";
  Arena.Steps(2);
  EXPECT_EQ(Answers, 2);
}

TEST_F(SliceableTest, APendingCutRefusesTheNextUntilItsAnswerComes) {
  SliceableObject& crate = LoadProp();
  // With no delay between cuts, the pending request is the one thing left that can refuse the
  // next, and a new one passes as soon as the answer is in.
  crate.delayBetweenSlices = 0.0f;
  RunUntil(crate, 1.6);
  EXPECT_TRUE(crate.Slice(k_Miss, 0, Count()));
  EXPECT_TRUE(crate.IsSlicePending());
  EXPECT_FALSE(crate.Slice(k_Miss, 0, Count())) << "pending";
  Arena.Steps(2);
  EXPECT_EQ(Answers, 1);
  EXPECT_FALSE(crate.IsSlicePending());
  EXPECT_TRUE(crate.Slice(k_Miss, 0, Count()));
}

TEST_F(SliceableTest, ACutIdIsTakenOnce) {
  SliceableObject& crate = LoadProp();
  RunUntil(crate, 1.6);
  // The same id is refused two steps later and a new id is accepted at that same moment, so the
  // delay between cuts that holds back a repeated 0 does not hold back a new cut with its own id.
  EXPECT_TRUE(crate.Slice(k_Miss, 7, Count()));
  Arena.Steps(2);
  EXPECT_FALSE(crate.Slice(k_Miss, 7, Count())) << "the same cut again";
  EXPECT_TRUE(crate.Slice(k_Miss, 8, Count())) << "another cut, at once";
}

TEST_F(SliceableTest, ThePlayerPropertyIsTheVehiclesRider) {
  Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  LoadProp();
  EXPECT_EQ(Arena.Rider(0).Core->Player(), Arena.Rider(0).Controller.Get());
  // A prop has no rider, so code that asks for one must be ready for null.
  EXPECT_EQ(Arena.Prop(0)->Player(), nullptr);
  EXPECT_FLOAT_EQ(Arena.Rider(0).Controller->MaxHealth(), 100.0f) << "the core's health is the rider's";
}

// ---- The saw with slicing on ---------------------------------------------------------------

TEST_F(SliceableTest, APropWornDownDuringItsCoolDownIsRestoredThenCutLater) {
  Arena.GamePlay().IsSlicingEnabled = true;
  const size_t player = Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  Arena.AddProp({"Crate", k_InFront, glm::vec3(1.0f), 5.0f});
  Arena.LoadLevel();
  Arena.ArmSawsOnly();
  SliceableObject& crate = *Arena.Prop(0);
  engine::GameObject& crateObject = crate.GetGameObject();
  // Kept as a number because the crate may be cut, and gone, before the last wait below is over.
  const double enabled = crate.EnableTime();
  // 5 HP go in a quarter second, again and again: each refused request restores them.
  int restored = 0;
  // Sawing can only lower the health, so a rise from one step to the next marks a refused request
  // that put it back.
  float last = crate.CurrentHealthPoints;
  while (Arena.Now() - crate.EnableTime() < 1.4) {
    Arena.Steps(1);
    if (crate.CurrentHealthPoints > last) {
      EXPECT_FLOAT_EQ(crate.CurrentHealthPoints, 5.0f);
      ++restored;
    }
    last = crate.CurrentHealthPoints;
  }
  // At a quarter second per round, 1.4 s has room for about five restores; four leaves slack for
  // the time the saw needs to start.
  EXPECT_GE(restored, 4);
  EXPECT_EQ(crateObject.Tag(), "Sliceable") << "not cut during its cool-down";
  EXPECT_TRUE(crateObject.ActiveSelf());
  // A refused request earns nothing: the boost comes with a cut that was really made.
  EXPECT_FLOAT_EQ(Arena.Rider(player).Controller->TurboTime, 0.0f);

  // The cool-down ends between 1.4 and 2.0 s, so the next time the crate is worn out the request
  // is accepted and answered within this wait.
  RunUntil(enabled, 2.0);
  EXPECT_FLOAT_EQ(Arena.Rider(player).Controller->TurboTime, Arena.GamePlay().TurboTime) << "the cutter's boost";
}

// What becomes of a prop's pieces: debris that vanishes, or, while the holder has fewer than
// MaxSlices objects, loose pieces that can be cut again.
struct PiecesCase {
  const char* Name;
  bool MultipleSlicing;
  // One cut leaves two pieces under the holder. With repeated slicing on, a limit of 2 is then
  // reached and they become debris, while a limit of 3 leaves room and they stay cuttable.
  int MaxSlices;
  const char* PieceTag;
};

// Googletest finds this by argument-dependent lookup and prints the case's name in a failure,
// where it would otherwise dump the struct's bytes.
void PrintTo(const PiecesCase& i_Case, std::ostream* o_Stream) { *o_Stream << i_Case.Name; }

// SliceableTest is already a googletest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PiecesTest : public SliceableTest, public ::testing::WithParamInterface<PiecesCase> {};

TEST_P(PiecesTest, ACutPropLeavesTwoSimulatedPiecesUnderItsHolder) {
  const PiecesCase& c = GetParam();
  Arena.GamePlay().IsSlicingEnabled = true;
  Arena.GamePlay().MultipleSlicing = c.MultipleSlicing;
  Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  Arena.AddProp({"Crate", k_InFront, glm::vec3(1.0f), 5.0f});
  Arena.LoadLevel();
  SliceableObject& crate = *Arena.Prop(0);
  // Set after loading because the prop's component does not exist earlier, and before the saws are
  // armed, so it is in force when the cut comes.
  crate.MaxSlices = c.MaxSlices;
  // The reference turns false once the object is destroyed, which the loop below waits for. The
  // holder is fetched now as well, since the crate cannot be asked for its parent later.
  engine::Ref<engine::GameObject> original(&crate.GetGameObject());
  engine::Transform& holder = *crate.GetTransform().Parent();
  Arena.ArmSawsOnly();
  RunUntil(crate, 1.5);
  // Stops at the first step without the original, so the checks see the pieces fresh, before
  // debris has had time to vanish. If no cut comes, 20 steps end the wait and the assertion fails.
  for (int i = 0; i < 20 && original; ++i) Arena.Steps(1);
  ASSERT_FALSE(original) << "the cut object is gone";
  ASSERT_EQ(holder.ChildCount(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    engine::GameObject& piece = holder.GetChild(i)->GetGameObject();
    EXPECT_EQ(piece.Tag(), c.PieceTag) << piece.Name();
    ASSERT_NE(piece.GetComponent<engine::Rigidbody>(), nullptr) << piece.Name();
    // Not kinematic means that physics moves the piece, so it falls and tumbles.
    EXPECT_FALSE(piece.GetComponent<engine::Rigidbody>()->IsKinematic()) << piece.Name();
    ASSERT_NE(piece.GetComponent<SliceableObject>(), nullptr) << "a piece carries the object's settings";
    EXPECT_EQ(piece.GetComponent<SliceableObject>()->MaxSlices, c.MaxSlices);
  }
  Arena.Simulate(1.1f);
  // Compared as a std::string, since == on two C strings would compare their addresses.
  const bool debris = std::string(c.PieceTag) == "Debris";
  // Vanishing shows as an inactive object: what is still under the holder is switched off for
  // debris and stays active for cuttable pieces.
  for (size_t i = 0; i < holder.ChildCount(); ++i)
    EXPECT_EQ(holder.GetChild(i)->GetGameObject().ActiveSelf(), !debris) << "debris vanishes after DestroyDelay";
}

INSTANTIATE_TEST_SUITE_P(Pieces, PiecesTest,
                         ::testing::Values(PiecesCase{"Debris", false, 2, "Debris"},
                                           PiecesCase{"DebrisAtMaxSlices", true, 2, "Debris"},
                                           PiecesCase{"CuttableAgain", true, 3, "Sliceable"}),
                         [](const auto& i_Info) { return std::string(i_Info.param.Name); });

TEST_F(SliceableTest, PiecesComeBackAtTheNextFrameAndKeepTheCutThatMadeThem) {
  SliceableObject& crate = LoadProp();
  // Unlike the 100 the prop was loaded with, so the 40 found on the pieces shows that they start
  // with full health taken from this setting.
  crate.HealthPoints = 40.0f;
  engine::Ref<SliceableObject> original(&crate);
  engine::Transform& holder = *crate.GetTransform().Parent();
  RunUntil(crate, 1.6);
  const engine::Plane through = engine::Plane::FromPointNormal(crate.GetTransform().Position(), {1.0f, 0.0f, 0.0f});
  SliceResult answer;
  std::pair<engine::GameObject*, engine::GameObject*> pieces{nullptr, nullptr};
  // The callback runs during a later step and writes to locals by reference, so they have to
  // outlive it. It asks the crate for its new objects while the crate still exists; one step later
  // the crate is gone.
  ASSERT_TRUE(crate.Slice(through, 5, [&](const SliceResult& i_Result) {
    answer = i_Result;
    pieces = crate.GetNewObjects();
  }));
  // The mark is there as soon as the request is accepted, before a frame has run.
  EXPECT_NE(crate.GetGameObject().GetComponent<engine::SlicePending>(), nullptr) << "marked while it is cut";
  Arena.Steps(1);
  ASSERT_TRUE(answer.Sliced);
  // The pair is ordered by side of the plane: first the negative piece, then the positive one.
  EXPECT_EQ(pieces.first, answer.Negative.Get());
  EXPECT_EQ(pieces.second, answer.Positive.Get());
  // The first step brought the answer; this one removes the original and leaves its two pieces
  // under the holder.
  Arena.Steps(1);
  EXPECT_FALSE(original);
  ASSERT_EQ(holder.ChildCount(), 2u);
  std::vector<SliceableObject*> copies;
  for (engine::GameObject* piece : {answer.Negative.Get(), answer.Positive.Get()}) {
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->Tag(), "Sliceable");
    SliceableObject* copy = piece->GetComponent<SliceableObject>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->CurrentHealthPoints, 40.0f);
    EXPECT_EQ(copy->_sliceId, 5);
    // Id 6 is new to the piece, so what refuses it is the age: the piece was enabled a moment ago
    // and its own waiting time has just begun.
    EXPECT_FALSE(copy->Slice(through, 6, {})) << "a fresh piece waits for its own cool-down";
    copies.push_back(copy);
  }
  // By now that waiting time is over, as id 0 at 1.6 s shows in the first test, so the refusal
  // comes from the inherited id 5.
  RunUntil(*copies[0], 1.6);
  for (SliceableObject* copy : copies) EXPECT_FALSE(copy->Slice(through, 5, {})) << "never by the cut that made it";
}

TEST_F(SliceableTest, ARiderWornDownWithSlicingOnDiesWhenTheCutIsAnswered) {
  Arena.GamePlay().IsSlicingEnabled = true;
  const size_t player = Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  const size_t bot = Arena.AddRider({"Bot", true, k_InFront, 0.0f, 1.0f});
  Arena.AddRider({"Far", true, {8.0f, 0.0f, 8.0f}, 0.0f, 100.0f});
  Arena.LoadLevel();
  Arena.ArmSawsOnly();
  // The waiting time that counts is that of the rider's core, the part that gets cut, and it is
  // saved before the rider can die.
  const double enabled = Arena.Rider(bot).Core->EnableTime();
  RunUntil(enabled, 1.4);
  // One point of health is worn away long before this, yet the rider lives: with slicing on, death
  // waits for an accepted cut.
  EXPECT_FALSE(Arena.Rider(bot).Controller->IsDead) << "its core cannot be cut yet";
  RunUntil(enabled, 1.7);
  EXPECT_TRUE(Arena.Rider(bot).Controller->IsDead);
  EXPECT_EQ(Arena.Rider(player).Controller->NumKills, 1);
  EXPECT_FLOAT_EQ(Arena.Rider(player).Controller->Size, 1.5f);
}

TEST_F(SliceableTest, TheAnswerGoesToTheRiderTheCutWasAskedFor) {
  Arena.GamePlay().IsSlicingEnabled = true;
  // The others stand 6 to 8 units from the player, out of the saw's reach, so the contacts are the
  // ones the test makes by calling OnTriggerStay itself.
  const size_t player = Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  const size_t first = Arena.AddRider({"First", true, {6.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  const size_t second = Arena.AddRider({"Second", true, {-6.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  const size_t third = Arena.AddRider({"Third", true, {0.0f, 0.0f, 8.0f}, 0.0f, 100.0f});
  Arena.LoadLevel();
  Arena.ArmSawsOnly();
  // The cores are loaded together, so waiting for the first one brings the others past their
  // cool-down too.
  RunUntil(*Arena.Rider(first).Core, 1.6);
  SlicingSaw& saw = *Arena.Rider(player).Saw;
  auto collider = [&](size_t i_Rider) {
    return Arena.Rider(i_Rider).Core->GetGameObject().GetComponent<engine::Collider>();
  };

  // The first rider's core is worn out: this contact asks for its cut. Before the answer comes
  // the saw touches the second rider.
  Arena.Rider(first).Core->CurrentHealthPoints = 0.0f;
  saw.OnTriggerStay(*collider(first));
  saw.OnTriggerStay(*collider(second));
  // The saw now points at the second rider while the first one's cut is pending. An answer handed
  // to the saw's current target would kill the wrong rider.
  ASSERT_EQ(saw.Slicebale(), Arena.Rider(second).Core.Get());
  Arena.Steps(2);
  EXPECT_TRUE(Arena.Rider(first).Controller->IsDead);
  EXPECT_FALSE(Arena.Rider(second).Controller->IsDead);
  EXPECT_EQ(Arena.Rider(player).Controller->NumKills, 1);

  // A rider that dies some other way while its cut is pending is not credited to the saw.
  Arena.Rider(third).Core->CurrentHealthPoints = 0.0f;
  saw.OnTriggerStay(*collider(third));
  // No step runs between the request and this death, so the answer finds a rider who is already
  // dead. The kill count and the size must stay at what the first rider's cut gave.
  Arena.Rider(third).Controller->GotCut();
  Arena.Steps(2);
  EXPECT_EQ(Arena.Rider(player).Controller->NumKills, 1);
  EXPECT_FLOAT_EQ(Arena.Rider(player).Controller->Size, 1.5f);
}

}  // namespace
}  // namespace game_testing
