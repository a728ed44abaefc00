/*
 * Builds the tables of a state machine one entry at a time and resolves names to vector indices as
 * transitions go in. Call order matters: a parameter must exist before a state or transition
 * refers to it, and both end states before the transition between them. A refused entry is logged
 * and leaves the tables as they were, and the call still returns the controller, so a chain
 * carries on. Entries are only appended, so stored indices stay valid.
 */
#include "engine/anim/animator_controller.h"

#include "engine/core/log.h"

namespace engine {

AnimatorController& AnimatorController::AddParameter(std::string i_Name, eAnimatorParameter i_Type, float i_Default) {
  if (FindParameter(i_Name) >= 0) {
    Log::Error("AnimatorController: parameter '{}' exists already", i_Name);
    return *this;
  }
  m_Parameters.push_back({std::move(i_Name), i_Type, i_Default});
  return *this;
}

AnimatorController& AnimatorController::AddState(std::string i_Name, PoseFunction i_Pose, float i_Speed) {
  AnimatorState state;
  state.Name = std::move(i_Name);
  // An empty function is not stored, so such a state has no variants at all.
  if (i_Pose) state.Variants.push_back(std::move(i_Pose));
  state.Speed = i_Speed;
  return AddState(std::move(state));
}

AnimatorController& AnimatorController::AddState(AnimatorState i_State) {
  if (FindState(i_State.Name) >= 0) {
    Log::Error("AnimatorController: state '{}' exists already", i_State.Name);
    return *this;
  }
  if (!i_State.VariantParameter.empty()) {
    const int p = FindParameter(i_State.VariantParameter);
    if (p < 0 || m_Parameters[static_cast<size_t>(p)].Type != eAnimatorParameter::Int) {
      Log::Error("AnimatorController: state '{}' picks its variant by '{}', which is not an int parameter",
                 i_State.Name, i_State.VariantParameter);
      // Only the link is dropped. The state is still added below, so transitions that name it
      // resolve.
      i_State.VariantParameter.clear();
    }
  }
  m_States.push_back(std::move(i_State));
  // The default is negative only until the first state goes in, so 0 is the index of the state
  // just pushed.
  if (m_DefaultState < 0) m_DefaultState = 0;
  return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition i_Transition) {
  if ((!i_Transition.From.empty() && FindState(i_Transition.From) < 0) || FindState(i_Transition.To) < 0) {
    Log::Error("AnimatorController: transition '{}' -> '{}' names an unknown state", i_Transition.From,
               i_Transition.To);
    return *this;
  }
  // The indices are written into the by-value argument, so returning halfway leaves the controller
  // untouched.
  for (AnimatorCondition& c : i_Transition.Conditions) {
    const int p = FindParameter(c.Parameter);
    c.ParameterIndex = p;
    if (p < 0) {
      Log::Error("AnimatorController: transition '{}' -> '{}' tests unknown parameter '{}'", i_Transition.From,
                 i_Transition.To, c.Parameter);
      return *this;
    }
    const eAnimatorParameter type = m_Parameters[static_cast<size_t>(p)].Type;
    const bool flag = type == eAnimatorParameter::Bool || type == eAnimatorParameter::Trigger;
    const bool flagMode = c.Mode == eConditionMode::If || c.Mode == eConditionMode::IfNot;
    // Both sides must be flags or both numeric: a Float with Greater compares false with false and
    // passes, a Float with If compares false with true and is refused.
    if (flag != flagMode) {
      Log::Error("AnimatorController: transition '{}' -> '{}' compares '{}' in a way its type does not allow",
                 i_Transition.From, i_Transition.To, c.Parameter);
      return *this;
    }
  }
  // FindState also gives -1 for a miss, but unknown names were turned away at the top, so -1 can
  // only mean any state here.
  i_Transition.FromIndex = i_Transition.From.empty() ? -1 : FindState(i_Transition.From);
  i_Transition.ToIndex = FindState(i_Transition.To);
  m_Transitions.push_back(std::move(i_Transition));
  return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string_view i_Name) {
  const int s = FindState(i_Name);
  if (s < 0)
    Log::Error("AnimatorController: no state '{}' to start in", i_Name);
  else
    m_DefaultState = s;
  return *this;
}

int AnimatorController::FindState(std::string_view i_Name) const {
  for (size_t i = 0; i < m_States.size(); ++i)
    if (m_States[i].Name == i_Name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view i_Name) const {
  for (size_t i = 0; i < m_Parameters.size(); ++i)
    if (m_Parameters[i].Name == i_Name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
