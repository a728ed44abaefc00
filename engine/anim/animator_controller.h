#pragma once
// A small state machine configured in code: parameters, states that drive poses, and transitions
// on parameter conditions with a crossfade. One controller is shared (read-only) by every
// Animator that uses it; each animator keeps its own parameter values and state.
//
//   auto controller = std::make_shared<AnimatorController>();
//   controller->AddParameter("Speed", eAnimatorParameter::Float)
//       .AddState("Idle", IdlePose)
//       .AddState("Run", RunPose)
//       .AddTransition({"Idle", "Run", {{"Speed", eConditionMode::Greater, 0.1f}}, 0.2f})
//       .AddTransition({"Run", "Idle", {{"Speed", eConditionMode::Less, 0.1f}}, 0.2f});
#include "engine/anim/pose.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class eAnimatorParameter : uint8_t { Bool, Int, Float, Trigger };

// If / IfNot: a bool or trigger is set / not set. The others compare an int or float with the
// threshold.
enum class eConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string Parameter;
  eConditionMode Mode = eConditionMode::If;
  float Threshold = 0.0f;
  int ParameterIndex = -1;  // filled in by AddTransition
};

struct AnimatorTransition {
  std::string From;  // empty: from any state (never into the state it is already in)
  std::string To;
  std::vector<AnimatorCondition> Conditions;  // all must hold; triggers among them are consumed
  float Duration = 0.25f;  // crossfade, s
  float ExitTime = -1.0f;  // s in the source state before it may fire; below 0: any time
  // Filled in by AddTransition, so animators never look names up while they play.
  int FromIndex = -1;  // -1: any state
  int ToIndex = -1;
};

struct AnimatorState {
  std::string Name;
  // The pose; with several, an int parameter picks one (its value modulo the count), latched
  // on entry and crossfaded when the parameter changes while the state plays.
  std::vector<PoseFunction> Variants;
  std::string VariantParameter;
  float Speed = 1.0f;  // time scale of the state's poses
};

class AnimatorController {
 public:
  struct Parameter {
    std::string Name;
    eAnimatorParameter Type = eAnimatorParameter::Bool;
    float Default = 0.0f;  // bools and triggers: non-zero is set
  };

  // Adding a parameter, state or transition whose name exists replaces nothing: it is refused
  // with a log line. The first state added is the default state.
  AnimatorController& AddParameter(std::string i_Name, eAnimatorParameter i_Type, float i_Default = 0.0f);
  AnimatorController& AddState(std::string i_Name, PoseFunction i_Pose, float i_Speed = 1.0f);
  AnimatorController& AddState(AnimatorState i_State);
  // A transition naming an unknown state or parameter is refused with a log line.
  AnimatorController& AddTransition(AnimatorTransition i_Transition);
  AnimatorController& SetDefaultState(std::string_view i_Name);

  const std::vector<Parameter>& Parameters() const { return m_Parameters; }
  const std::vector<AnimatorState>& States() const { return m_States; }
  const std::vector<AnimatorTransition>& Transitions() const { return m_Transitions; }
  int DefaultState() const { return m_DefaultState; }
  int FindState(std::string_view i_Name) const;
  int FindParameter(std::string_view i_Name) const;

 private:
  std::vector<Parameter> m_Parameters;
  std::vector<AnimatorState> m_States;
  std::vector<AnimatorTransition> m_Transitions;
  int m_DefaultState = -1;
};

}  // namespace engine
