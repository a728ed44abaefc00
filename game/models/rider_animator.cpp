/*
 * Defines how a rider's figure passes between its poses, as one controller that RiderAnimator
 * hands to its base class. Parameters set from outside steer the transitions, and the states point
 * at the pose functions of RiderPoses. Death can interrupt any state and rules out a new
 * celebration, while Victory runs for k_VictoryLength and then goes to Taunt, Driving or Idle, in
 * that order of preference.
 */
#include "game/models/rider_animator.h"

#include "game/models/rider_poses.h"

using engine::AnimatorController;
using engine::AnimatorState;
using engine::eAnimatorParameter;
using engine::eConditionMode;

// The lambda runs on the first call only, which C++ guards against concurrent callers; later calls
// return the same const controller.
std::shared_ptr<const AnimatorController> RiderAnimator::Controller() {
  static const std::shared_ptr<const AnimatorController> s_Rider = [] {
    using M = eConditionMode;
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter(k_Driving, eAnimatorParameter::Bool)
        .AddParameter(k_Taunt, eAnimatorParameter::Bool)
        .AddParameter(k_Index, eAnimatorParameter::Int)
        .AddParameter(k_Victory, eAnimatorParameter::Trigger)
        .AddParameter(k_Dead, eAnimatorParameter::Bool);
    AnimatorState taunt;
    taunt.Name = k_TauntState;
    // Index picks by position in this list: 0 is DanceWave, 3 is TauntFlex.
    taunt.Variants = RiderPoses::TauntVariants();
    taunt.VariantParameter = k_Index;
    c->AddState(k_IdleState, RiderPoses::Idle)
        .AddState(k_DrivingState, RiderPoses::Driving)
        .AddState(std::move(taunt))
        .AddState(k_VictoryState, RiderPoses::Victory)
        .AddState(k_DeadState, RiderPoses::Limp);
    // From any state first: death, then the celebration.
    c->AddTransition({"", k_DeadState, {{k_Dead, M::If}}, 0.2f})
        .AddTransition({"", k_VictoryState, {{k_Victory, M::If}, {k_Dead, M::IfNot}}, 0.25f})
        .AddTransition({k_DeadState, k_IdleState, {{k_Dead, M::IfNot}}, 0.3f})
        .AddTransition({k_IdleState, k_TauntState, {{k_Taunt, M::If}}, 0.3f})
        .AddTransition({k_IdleState, k_DrivingState, {{k_Driving, M::If}}, 0.25f})
        .AddTransition({k_DrivingState, k_TauntState, {{k_Taunt, M::If}}, 0.3f})
        .AddTransition({k_DrivingState, k_IdleState, {{k_Driving, M::IfNot}}, 0.25f})
        .AddTransition({k_TauntState, k_DrivingState, {{k_Taunt, M::IfNot}, {k_Driving, M::If}}, 0.3f})
        .AddTransition({k_TauntState, k_IdleState, {{k_Taunt, M::IfNot}, {k_Driving, M::IfNot}}, 0.3f})
        .AddTransition({k_VictoryState, k_TauntState, {{k_Taunt, M::If}}, 0.3f, k_VictoryLength})
        .AddTransition({k_VictoryState, k_DrivingState, {{k_Driving, M::If}}, 0.3f, k_VictoryLength})
        .AddTransition({k_VictoryState, k_IdleState, {}, 0.3f, k_VictoryLength});
    return std::shared_ptr<const AnimatorController>(std::move(c));
  }();
  return s_Rider;
}
