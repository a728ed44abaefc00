#include "engine/anim/animator.h"
#include "engine/anim/stick_figure_poses.h"
#include "engine/anim/stick_figure_rig.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/engine/core/test_world.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using engine::testing::TestWorld;
using C = AnimatorController;

namespace {

float AngleBetween(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

// A rider skin: the reference skeleton under a root that carries the default rider animator.
class AnimatorTest : public ::testing::Test {
 protected:
  TestWorld World;
  GameObject* Skin = GameObject::Create("Skin");
  Transform* Hips = StickFigureRig::BuildSkeleton(&Skin->GetTransform());
  Animator* Anim = Skin->AddComponent<Animator>();

  Transform& Bone(eBone i_Bone) { return *Skin->GetTransform().FindDeepChild(StickFigureRig::BoneName(i_Bone)); }
  // How far the left knee sits in front of the left hip joint: > 0.3 m when seated.
  float KneeForward() {
    return Bone(eBone::LowerLegL).Position().z - Bone(eBone::UpperLegL).Position().z;
  }
};

TEST_F(AnimatorTest, SkeletonHasEveryBoneUnderItsParent) {
  World.Frames(1);
  EXPECT_EQ(Anim->BoundBoneCount(), StickFigureRig::k_BoneCount);
  EXPECT_EQ(Hips->GetGameObject().Name(), "Hips");
  for (size_t i = 1; i < StickFigureRig::k_BoneCount; ++i) {
    const auto bone = static_cast<eBone>(i);
    EXPECT_EQ(Bone(bone).Parent(), &Bone(StickFigureRig::Parent(bone))) << StickFigureRig::BoneName(bone);
  }
  EXPECT_EQ(Anim->CurrentStateName(), C::k_IdleState);
  EXPECT_LT(std::fabs(KneeForward()), 0.05f) << "standing";
}

TEST_F(AnimatorTest, RiderParametersDriveTheStatesWithSmoothCrossfades) {
  World.Frames(1);
  Anim->SetBool(C::k_Driving, true);
  World.Frames(1);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_DrivingState);
  EXPECT_TRUE(Anim->IsInTransition());
  float previous = KneeForward();
  float largestStep = 0.0f;
  for (int i = 0; i < 30; ++i) {
    World.Frames(1);
    largestStep = std::max(largestStep, std::fabs(KneeForward() - previous));
    previous = KneeForward();
  }
  EXPECT_FALSE(Anim->IsInTransition());
  EXPECT_GT(KneeForward(), 0.3f) << "seated: thighs forward";
  EXPECT_LT(largestStep, 0.08f) << "the crossfade has no jump";
  // Taunt wins over Driving, and hands back to Driving when it ends.
  Anim->SetBool(C::k_Taunt, true);
  World.Frames(1);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_TauntState);
  Anim->SetBool(C::k_Taunt, false);
  World.Frames(1);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_DrivingState);
  Anim->SetBool(C::k_Driving, false);
  World.Frames(30);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_IdleState);
  EXPECT_LT(std::fabs(KneeForward()), 0.05f);
}

TEST_F(AnimatorTest, ATriggerIsConsumedOnce) {
  std::vector<std::string> entered;
  Anim->OnStateEntered.Add([&](const std::string& s) { entered.push_back(s); });
  Anim->SetTrigger(C::k_Victory);
  Anim->SetTrigger(C::k_Victory);  // setting twice is still one trigger
  World.Frames(1);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_VictoryState);
  EXPECT_FALSE(Anim->IsTriggerSet(C::k_Victory));
  World.Simulate(C::k_VictoryLength + 0.5f);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_IdleState) << "the celebration hands back after its length";
  World.Simulate(3.0f);
  EXPECT_EQ(entered, (std::vector<std::string>{C::k_VictoryState, C::k_IdleState}));

  Anim->SetTrigger(C::k_Victory);
  Anim->ResetTrigger(C::k_Victory);
  World.Frames(2);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_IdleState);
}

TEST_F(AnimatorTest, IndexSelectsTheDanceOrTauntVariant) {
  const size_t variants = StickFigurePoses::TauntVariants().size();
  ASSERT_GE(variants, 4u) << "at least three dances and a taunt";
  Anim->SetBool(C::k_Taunt, true);
  std::vector<glm::quat> rightArms;
  for (int index = 0; index < static_cast<int>(variants); ++index) {
    Anim->SetInteger(C::k_Index, index);
    World.Simulate(1.3f);  // past the variant crossfade, at the same beat for each
    EXPECT_EQ(Anim->CurrentVariant(), index);
    EXPECT_FALSE(Anim->IsInTransition());
    Anim->Play(C::k_TauntState);  // the same moment of every variant
    World.Frames(30);
    rightArms.push_back(Bone(eBone::UpperArmR).LocalRotation());
  }
  for (size_t a = 0; a < rightArms.size(); ++a)
    for (size_t b = a + 1; b < rightArms.size(); ++b)
      EXPECT_GT(AngleBetween(rightArms[a], rightArms[b]), 5.0f) << "variants " << a << " and " << b << " look alike";
  Anim->SetInteger(C::k_Index, static_cast<int>(variants) + 1);
  World.Frames(1);
  EXPECT_EQ(Anim->CurrentVariant(), 1) << "the index wraps";
  EXPECT_TRUE(Anim->IsInTransition()) << "a new variant fades in";
}

TEST_F(AnimatorTest, ADisabledAnimatorLeavesTheBonesAlone) {
  World.Frames(1);
  Anim->SetEnabled(false);
  const glm::quat limp = glm::angleAxis(1.0f, glm::vec3(1, 0, 0));
  Bone(eBone::Head).SetLocalRotation(limp);
  Anim->SetBool(C::k_Driving, true);
  World.Frames(20);
  EXPECT_EQ(Bone(eBone::Head).LocalRotation(), limp);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_IdleState) << "a disabled animator does not run its state machine";
  Anim->SetEnabled(true);
  World.Frames(1);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_DrivingState);
  EXPECT_NE(Bone(eBone::Head).LocalRotation(), limp);
}

TEST_F(AnimatorTest, CulledWhileNothingIsDrawnItRunsItsStatesButLeavesTheBones) {
  Anim->SetCullingMode(eAnimatorCulling::CullUpdateTransforms);
  World.Frames(1);
  const glm::quat limp = glm::angleAxis(1.0f, glm::vec3(1, 0, 0));
  Bone(eBone::Head).SetLocalRotation(limp);
  Anim->SetBool(C::k_Driving, true);
  World.Frames(1);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_DrivingState);
  EXPECT_TRUE(Anim->IsInTransition());
  World.Frames(30);
  EXPECT_FALSE(Anim->IsInTransition()) << "the crossfade's clock still runs";
  EXPECT_GT(Anim->StateTime(), 0.4f);
  EXPECT_EQ(Bone(eBone::Head).LocalRotation(), limp) << "no pose is written in a world that draws nothing";
}

TEST(AnimatorController, CodeConfiguredMachineWithComparisonsAndExitTime) {
  TestWorld world;
  auto controller = std::make_shared<AnimatorController>();
  controller->AddParameter("Speed", eAnimatorParameter::Float)
      .AddParameter("Lap", eAnimatorParameter::Int, 2.0f)
      .AddState("Stand", nullptr)
      .AddState("Run", nullptr)
      .AddState("Rest", nullptr)
      .AddTransition({"Stand", "Run", {{"Speed", eConditionMode::Greater, 0.5f}}, 0.0f})
      .AddTransition({"Run", "Rest", {{"Lap", eConditionMode::Equals, 3.0f}}, 0.0f, 1.0f})
      .AddTransition({"Rest", "Stand", {{"Speed", eConditionMode::Less, 0.5f}}, 0.0f})
      .AddTransition({"Rest", "Nowhere", {}, 0.0f})                                      // refused
      .AddTransition({"Run", "Stand", {{"Speed", eConditionMode::If}}, 0.0f});            // refused: a float
  EXPECT_EQ(controller->Transitions().size(), 3u);
  GameObject* go = GameObject::Create("machine");  // no bones: a bare state machine
  Animator* a = go->AddComponent<Animator>(controller);
  EXPECT_EQ(a->GetInteger("Lap"), 2) << "defaults come from the controller";
  a->SetFloat("Speed", 0.4f);
  world.Frames(2);
  EXPECT_EQ(a->CurrentStateName(), "Stand");
  a->SetFloat("Speed", 0.6f);
  a->SetInteger("Lap", 3);
  world.Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Run");
  world.Simulate(0.5f);
  EXPECT_EQ(a->CurrentStateName(), "Run") << "waits for its exit time";
  world.Simulate(0.6f);
  EXPECT_EQ(a->CurrentStateName(), "Rest");
  a->SetFloat("Speed", 0.0f);
  world.Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Stand");
  EXPECT_EQ(a->BoundBoneCount(), 0u);

  a->SetBool("Speed", true);  // wrong type: ignored with a warning
  a->SetTrigger("Missing");   // unknown: ignored with a warning
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.0f);
  EXPECT_FALSE(a->GetBool("Missing"));
}

}  // namespace
