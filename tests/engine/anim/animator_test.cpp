/*
 * Runs an Animator inside a small test world, once with no controller on a stick figure's skeleton
 * and once with a state machine built in code on an object without bones. Parameters are set
 * first, then the world is stepped, then the state's name is read, since a transition is taken
 * while the world advances. Both tests also check that writes to unknown or wrongly typed
 * parameters change nothing.
 */
#include "engine/anim/animator.h"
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

namespace {

TEST(Animator, WithoutAControllerItHoldsNoStateAndLeavesTheBones) {
  TestWorld world;
  GameObject* skin = GameObject::Create("Skin");
  StickFigureRig::BuildSkeleton(&skin->GetTransform());
  Animator* a = skin->AddComponent<Animator>();
  Transform& head = *skin->GetTransform().FindDeepChild(StickFigureRig::BoneName(eBone::Head));
  const glm::quat tilted = glm::angleAxis(0.5f, glm::vec3(1, 0, 0));
  // Set after the Animator is added and compared exactly after three frames, so any pose the
  // Animator wrote to the head would show.
  head.SetLocalRotation(tilted);
  a->SetBool("Driving", true);  // unknown: ignored
  world.Frames(3);
  EXPECT_EQ(a->CurrentStateName(), "");
  EXPECT_FALSE(a->HasParameter("Driving"));
  EXPECT_EQ(head.LocalRotation(), tilted);
}

TEST(AnimatorController, CodeConfiguredMachineWithComparisonsAndExitTime) {
  TestWorld world;
  auto controller = std::make_shared<AnimatorController>();
  // The first state added, Stand, is where the machine starts. The last number of the Run to Rest
  // transition is its exit time; the others give none.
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
  // Five transitions were offered and two refused, which leaves three.
  EXPECT_EQ(controller->Transitions().size(), 3u);
  GameObject* go = GameObject::Create("machine");  // no bones: a bare state machine
  Animator* a = go->AddComponent<Animator>(controller);
  EXPECT_EQ(a->GetInteger("Lap"), 2) << "defaults come from the controller";
  // 0.4 isn't greater than 0.5, so two frames pass without leaving Stand.
  a->SetFloat("Speed", 0.4f);
  world.Frames(2);
  EXPECT_EQ(a->CurrentStateName(), "Stand");
  a->SetFloat("Speed", 0.6f);
  // Lap meets the Run to Rest condition before Run is even entered, so from there the exit time
  // alone holds the machine in Run.
  a->SetInteger("Lap", 3);
  world.Frames(1);
  EXPECT_EQ(a->CurrentStateName(), "Run");
  world.Simulate(0.5f);
  EXPECT_EQ(a->CurrentStateName(), "Run") << "waits for its exit time";
  // 0.5 and 0.6 seconds make 1.1, past the exit time of 1.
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
