/*
 * Drives a rider's animation state machine on a freshly built skeleton and checks both the state
 * it reports and the bones it poses. The tests set bools, triggers or the variant index, let the
 * test world run some frames, then read back the state name, the transition flag and bone
 * transforms. Parameters take effect only when a frame runs, so a check made straight after a
 * setter would still see the old state. The distance from hip joint to knee tells a standing pose
 * from a seated one, and a rotation put on the head by hand shows whether the animator has written
 * to the bones.
 */
#include "game/models/rider_animator.h"

#include "engine/anim/stick_figure_rig.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/models/rider_poses.h"
#include "tests/engine/core/test_world.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using engine::testing::TestWorld;
using C = RiderAnimator;

namespace {

// The dot product of two unit quaternions is the cosine of half the angle between them, hence the
// factor 2: a dot of 0.5 gives 2 × 60 = 120 degrees. The absolute value treats q and -q as the
// same rotation, and the min keeps rounding above 1 from turning acos into NaN.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

// A rider skin: the reference skeleton under a root that carries the rider animator.
class RiderAnimatorTest : public ::testing::Test {
 protected:
  // Declaration order is construction order here: the world before the objects in it, and the
  // skeleton before the animator that binds to its bones.
  TestWorld World;
  GameObject* Skin = GameObject::Create("Skin");
  Transform* Hips = StickFigureRig::BuildSkeleton(&Skin->GetTransform());
  RiderAnimator* Anim = Skin->AddComponent<RiderAnimator>();

  // Searches by name on each call and dereferences the result unchecked, so the bone must exist
  // under the skin.
  Transform& Bone(eBone i_Bone) { return *Skin->GetTransform().FindDeepChild(StickFigureRig::BoneName(i_Bone)); }
  // How far the left knee sits in front of the left hip joint: > 0.3 m when seated.
  float KneeForward() {
    return Bone(eBone::LowerLegL).Position().z - Bone(eBone::UpperLegL).Position().z;
  }
};

TEST_F(RiderAnimatorTest, SkeletonHasEveryBoneUnderItsParent) {
  World.Frames(1);
  EXPECT_EQ(Anim->BoundBoneCount(), StickFigureRig::k_BoneCount);
  EXPECT_EQ(Hips->GetGameObject().Name(), "Hips");
  // Starts at 1 because bone 0 is the root of the skeleton and has no parent bone to compare with.
  for (size_t i = 1; i < StickFigureRig::k_BoneCount; ++i) {
    const auto bone = static_cast<eBone>(i);
    EXPECT_EQ(Bone(bone).Parent(), &Bone(StickFigureRig::Parent(bone))) << StickFigureRig::BoneName(bone);
  }
  EXPECT_EQ(Anim->CurrentStateName(), C::k_IdleState);
  EXPECT_LT(std::fabs(KneeForward()), 0.05f) << "standing";
}

TEST_F(RiderAnimatorTest, RiderParametersDriveTheStatesWithSmoothCrossfades) {
  World.Frames(1);
  Anim->SetBool(C::k_Driving, true);
  World.Frames(1);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_DrivingState);
  EXPECT_TRUE(Anim->IsInTransition());
  float previous = KneeForward();
  float largestStep = 0.0f;
  for (int i = 0; i < 30; ++i) {
    World.Frames(1);
    // Keeps the largest knee movement within one frame. A hard cut from standing (under 0.05) to
    // seated (over 0.3) would show as a step of at least 0.25, far above the 0.08 allowed.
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
  // Driving was left set during the taunt, so clearing Taunt alone is enough to return to it.
  Anim->SetBool(C::k_Taunt, false);
  World.Frames(1);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_DrivingState);
  Anim->SetBool(C::k_Driving, false);
  // The state name changes at once, but the knee is back only after the crossfade, hence 30 frames
  // instead of one.
  World.Frames(30);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_IdleState);
  EXPECT_LT(std::fabs(KneeForward()), 0.05f);
}

TEST_F(RiderAnimatorTest, ATriggerIsConsumedOnce) {
  std::vector<std::string> entered;
  // Records the states as they are entered, which exposes a second celebration that a look at the
  // final state would miss.
  Anim->OnStateEntered.Add([&](const std::string& s) { entered.push_back(s); });
  Anim->SetTrigger(C::k_Victory);
  Anim->SetTrigger(C::k_Victory);  // setting twice is still one trigger
  World.Frames(1);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_VictoryState);
  EXPECT_FALSE(Anim->IsTriggerSet(C::k_Victory));
  World.Simulate(C::k_VictoryLength + 0.5f);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_IdleState) << "the celebration hands back after its length";
  // Time for a leftover trigger to start the celebration again; the list must still hold one
  // Victory and one Idle.
  World.Simulate(3.0f);
  EXPECT_EQ(entered, (std::vector<std::string>{C::k_VictoryState, C::k_IdleState}));

  Anim->SetTrigger(C::k_Victory);
  // Withdrawn before a frame could consume it, so the state machine does not react.
  Anim->ResetTrigger(C::k_Victory);
  World.Frames(2);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_IdleState);
}

TEST_F(RiderAnimatorTest, IndexSelectsTheDanceOrTauntVariant) {
  const size_t variants = RiderPoses::TauntVariants().size();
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
  // Compares each pair once, as b starts after a: four variants make six pairs.
  for (size_t a = 0; a < rightArms.size(); ++a)
    for (size_t b = a + 1; b < rightArms.size(); ++b)
      EXPECT_GT(AngleBetween(rightArms[a], rightArms[b]), 5.0f) << "variants " << a << " and " << b << " look alike";
  // With four variants index 5 wraps to 1. The loop ended on the last variant, which is at least
  // 3, so this is a real change and starts a fade.
  Anim->SetInteger(C::k_Index, static_cast<int>(variants) + 1);
  World.Frames(1);
  EXPECT_EQ(Anim->CurrentVariant(), 1) << "the index wraps";
  EXPECT_TRUE(Anim->IsInTransition()) << "a new variant fades in";
}

TEST_F(RiderAnimatorTest, ADisabledAnimatorLeavesTheBonesAlone) {
  World.Frames(1);
  Anim->SetEnabled(false);
  // A marker rotation of 1 radian. Finding it exactly unchanged after the frames below means that
  // no pose was written over it.
  const glm::quat limp = glm::angleAxis(1.0f, glm::vec3(1, 0, 0));
  Bone(eBone::Head).SetLocalRotation(limp);
  Anim->SetBool(C::k_Driving, true);
  World.Frames(20);
  EXPECT_EQ(Bone(eBone::Head).LocalRotation(), limp);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_IdleState) << "a disabled animator does not run its state machine";
  // The parameter set while disabled was kept, so the first enabled frame moves to Driving and
  // poses the head again.
  Anim->SetEnabled(true);
  World.Frames(1);
  EXPECT_EQ(Anim->CurrentStateName(), C::k_DrivingState);
  EXPECT_NE(Bone(eBone::Head).LocalRotation(), limp);
}

TEST_F(RiderAnimatorTest, CulledWhileNothingIsDrawnItRunsItsStatesButLeavesTheBones) {
  // Unlike a disabled animator, a culled one keeps its states, crossfade and state time going;
  // only the writing of bones stops.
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

}  // namespace
