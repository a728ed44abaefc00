// Cut requests: the cool-downs that refuse them, and what the saw does with the slicer's answer.
#include "tests/game/arena_fixture.h"

#include <gtest/gtest.h>

namespace game_testing {
namespace {

// Far from every object: the slicer answers "not cut" and the object stays for the next request.
const engine::Plane k_Miss = engine::Plane::FromPointNormal({100.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
constexpr glm::vec3 k_InFront{0.0f, 0.0f, 1.6f};

class SliceableTest : public ::testing::Test {
 protected:
  // One prop, loaded; time runs until i_SinceEnable seconds after it was enabled.
  SliceableObject& LoadProp() {
    Arena.AddProp({"Crate", {5.0f, 0.0f, 5.0f}, glm::vec3(1.0f), 100.0f});
    Arena.LoadLevel();
    return *Arena.Prop(0);
  }
  void RunUntil(const SliceableObject& i_Object, double i_SinceEnable) {
    while (Arena.Now() - i_Object.EnableTime() < i_SinceEnable - 1e-4) Arena.Steps(1);
  }
  SliceableObject::SliceCallback Count() {
    return [this](const SliceResult&) { ++Answers; };
  }

  ArenaWorld Arena;
  int Answers = 0;
};

TEST_F(SliceableTest, FreshObjectsAndQuickRepeatsAreRefusedWithoutAnAnswer) {
  SliceableObject& crate = LoadProp();
  RunUntil(crate, 1.4);
  EXPECT_FALSE(crate.Slice(k_Miss, 0, Count())) << "1.4 s after it was enabled";
  Arena.Steps(5);
  EXPECT_EQ(Answers, 0) << "a refused request calls nothing back";

  RunUntil(crate, 1.6);
  EXPECT_TRUE(crate.Slice(k_Miss, 0, Count()));
  const double accepted = Arena.Now();
  Arena.Steps(2);
  EXPECT_EQ(Answers, 1);

  while (Arena.Now() - accepted < 0.5) Arena.Steps(1);
  EXPECT_FALSE(crate.Slice(k_Miss, 0, Count())) << "0.5 s after the last accepted cut";
  while (Arena.Now() - accepted < 1.05) Arena.Steps(1);
  EXPECT_TRUE(crate.Slice(k_Miss, 0, Count())) << "1 s after it";
  Arena.Steps(2);
  EXPECT_EQ(Answers, 2);
}

TEST_F(SliceableTest, APendingCutRefusesTheNextUntilItsAnswerComes) {
  SliceableObject& crate = LoadProp();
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
  EXPECT_TRUE(crate.Slice(k_Miss, 7, Count()));
  Arena.Steps(2);
  EXPECT_FALSE(crate.Slice(k_Miss, 7, Count())) << "the same cut again";
  EXPECT_TRUE(crate.Slice(k_Miss, 8, Count())) << "another cut, at once";
}

TEST_F(SliceableTest, ThePlayerPropertyIsTheVehiclesRider) {
  Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  LoadProp();
  EXPECT_EQ(Arena.Rider(0).Core->Player(), Arena.Rider(0).Controller.Get());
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
  // 5 HP go in a quarter second, again and again: each refused request restores them.
  int restored = 0;
  float last = crate.CurrentHealthPoints;
  while (Arena.Now() - crate.EnableTime() < 1.4) {
    Arena.Steps(1);
    if (crate.CurrentHealthPoints > last) {
      EXPECT_FLOAT_EQ(crate.CurrentHealthPoints, 5.0f);
      ++restored;
    }
    last = crate.CurrentHealthPoints;
  }
  EXPECT_GE(restored, 4);
  EXPECT_EQ(crateObject.Tag(), "Sliceable") << "not cut during its cool-down";
  EXPECT_TRUE(crateObject.ActiveSelf());
  EXPECT_FLOAT_EQ(Arena.Rider(player).Controller->TurboTime, 0.0f);

  RunUntil(crate, 2.0);
  EXPECT_FLOAT_EQ(Arena.Rider(player).Controller->TurboTime, Arena.GamePlay().TurboTime) << "the cutter's boost";
}

TEST_F(SliceableTest, ARiderWornDownWithSlicingOnDiesWhenTheCutIsAnswered) {
  Arena.GamePlay().IsSlicingEnabled = true;
  const size_t player = Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  const size_t bot = Arena.AddRider({"Bot", true, k_InFront, 0.0f, 1.0f});
  Arena.AddRider({"Far", true, {8.0f, 0.0f, 8.0f}, 0.0f, 100.0f});
  Arena.LoadLevel();
  Arena.ArmSawsOnly();
  SliceableObject& core = *Arena.Rider(bot).Core;
  RunUntil(core, 1.4);
  EXPECT_FALSE(Arena.Rider(bot).Controller->IsDead) << "its core cannot be cut yet";
  RunUntil(core, 1.7);
  EXPECT_TRUE(Arena.Rider(bot).Controller->IsDead);
  EXPECT_EQ(Arena.Rider(player).Controller->NumKills, 1);
  EXPECT_FLOAT_EQ(Arena.Rider(player).Controller->Size, 1.5f);
}

TEST_F(SliceableTest, TheAnswerGoesToTheRiderTheCutWasAskedFor) {
  Arena.GamePlay().IsSlicingEnabled = true;
  const size_t player = Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  const size_t first = Arena.AddRider({"First", true, {6.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  const size_t second = Arena.AddRider({"Second", true, {-6.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  const size_t third = Arena.AddRider({"Third", true, {0.0f, 0.0f, 8.0f}, 0.0f, 100.0f});
  Arena.LoadLevel();
  Arena.ArmSawsOnly();
  RunUntil(*Arena.Rider(first).Core, 1.6);
  SlicingSaw& saw = *Arena.Rider(player).Saw;
  auto collider = [&](size_t i_Rider) { return Arena.Rider(i_Rider).Core->GetGameObject().GetComponent<engine::Collider>(); };

  // The first rider's core is worn out: this contact asks for its cut. Before the answer comes
  // the saw touches the second rider.
  Arena.Rider(first).Core->CurrentHealthPoints = 0.0f;
  saw.OnTriggerStay(*collider(first));
  saw.OnTriggerStay(*collider(second));
  ASSERT_EQ(saw.Slicebale(), Arena.Rider(second).Core.Get());
  Arena.Steps(2);
  EXPECT_TRUE(Arena.Rider(first).Controller->IsDead);
  EXPECT_FALSE(Arena.Rider(second).Controller->IsDead);
  EXPECT_EQ(Arena.Rider(player).Controller->NumKills, 1);

  // A rider that dies some other way while its cut is pending is not credited to the saw.
  Arena.Rider(third).Core->CurrentHealthPoints = 0.0f;
  saw.OnTriggerStay(*collider(third));
  Arena.Rider(third).Controller->GotCut();
  Arena.Steps(2);
  EXPECT_EQ(Arena.Rider(player).Controller->NumKills, 1);
  EXPECT_FLOAT_EQ(Arena.Rider(player).Controller->Size, 1.5f);
}

}  // namespace
}  // namespace game_testing
