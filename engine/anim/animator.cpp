/*
 * Runs a state machine over named parameters and turns the current state into bone transforms.
 * Parameters of every type live as floats in one array, indexed like the controller's list, and
 * both transitions and pose functions read them. Advance drives each step: it binds the bones on
 * first use, lets CheckTransitions pick a state, moves the clocks, evaluates and blends poses,
 * then writes the bones. Every later state change goes through Enter, which sets up the crossfade
 * and raises the event; the default state set by SetController raises none.
 */
#include "engine/anim/animator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Words that complete the warning in Warn, naming the type the parameter really has rather than
// the one asked for.
const char* TypeProblem(eAnimatorParameter i_Type) {
  switch (i_Type) {
    case eAnimatorParameter::Bool: return "is a bool";
    case eAnimatorParameter::Int: return "is an int";
    case eAnimatorParameter::Float: return "is a float";
    case eAnimatorParameter::Trigger: return "is a trigger";
  }
  return "has another type";
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> i_Controller) { SetController(std::move(i_Controller)); }

// Drops the running state, any crossfade and the list of names already warned about, but keeps the
// bone bindings and rest pose. The values must be filled before VariantOf is called, since it
// reads the variant parameter from them. A null controller leaves State at -1, which makes Advance
// return at once.
void Animator::SetController(std::shared_ptr<const AnimatorController> i_Controller) {
  m_Controller = std::move(i_Controller);
  m_Values.clear();
  m_Current = {};
  m_Blend = {};
  m_Warned.clear();
  if (!m_Controller) return;
  for (const AnimatorController::Parameter& p : m_Controller->Parameters()) m_Values.push_back(p.Default);
  if (m_Controller->DefaultState() >= 0) {
    m_Current.State = m_Controller->DefaultState();
    m_Current.Variant = VariantOf(m_Current.State);
  }
}

// ---- Parameters -----------------------------------------------------------------------------

void Animator::Warn(std::string_view i_Name, const char* i_Problem) const {
  // One warning per name, whatever the problem, so a call repeated each frame does not flood the
  // log.
  if (std::find(m_Warned.begin(), m_Warned.end(), i_Name) != m_Warned.end()) return;
  m_Warned.emplace_back(i_Name);
  Log::Warning("Animator: parameter '{}' {}", i_Name, i_Problem);
}

// Index of the parameter, or -1 when the name or type does not fit; setters then do nothing and
// getters return false or zero. Without a controller it stays silent.
int Animator::Parameter(std::string_view i_Name, eAnimatorParameter i_Type) const {
  if (!m_Controller) return -1;
  const int index = m_Controller->FindParameter(i_Name);
  if (index < 0) {
    Warn(i_Name, "does not exist in this controller");
    return -1;
  }
  const eAnimatorParameter type = m_Controller->Parameters()[static_cast<size_t>(index)].Type;
  if (type != i_Type) {
    Warn(i_Name, TypeProblem(type));
    return -1;
  }
  return index;
}

void Animator::SetBool(std::string_view i_Name, bool i_Value) {
  if (const int i = Parameter(i_Name, eAnimatorParameter::Bool); i >= 0) m_Values[static_cast<size_t>(i)] = i_Value;
}
bool Animator::GetBool(std::string_view i_Name) const {
  const int i = Parameter(i_Name, eAnimatorParameter::Bool);
  return i >= 0 && m_Values[static_cast<size_t>(i)] != 0.0f;
}
void Animator::SetInteger(std::string_view i_Name, int i_Value) {
  // Stored as a float, so whole numbers are exact up to 16,777,216 in size; 16,777,217 would read
  // back one lower.
  if (const int i = Parameter(i_Name, eAnimatorParameter::Int); i >= 0)
    m_Values[static_cast<size_t>(i)] = static_cast<float>(i_Value);
}
int Animator::GetInteger(std::string_view i_Name) const {
  const int i = Parameter(i_Name, eAnimatorParameter::Int);
  return i >= 0 ? static_cast<int>(std::lround(m_Values[static_cast<size_t>(i)])) : 0;
}
void Animator::SetFloat(std::string_view i_Name, float i_Value) {
  // NaN and infinities are stored as 0, so they reach neither the comparisons nor the pose
  // functions.
  if (const int i = Parameter(i_Name, eAnimatorParameter::Float); i >= 0)
    m_Values[static_cast<size_t>(i)] = std::isfinite(i_Value) ? i_Value : 0.0f;
}
float Animator::GetFloat(std::string_view i_Name) const {
  const int i = Parameter(i_Name, eAnimatorParameter::Float);
  return i >= 0 ? m_Values[static_cast<size_t>(i)] : 0.0f;
}
void Animator::SetTrigger(std::string_view i_Name) {
  if (const int i = Parameter(i_Name, eAnimatorParameter::Trigger); i >= 0) m_Values[static_cast<size_t>(i)] = 1.0f;
}
void Animator::ResetTrigger(std::string_view i_Name) {
  if (const int i = Parameter(i_Name, eAnimatorParameter::Trigger); i >= 0) m_Values[static_cast<size_t>(i)] = 0.0f;
}
bool Animator::IsTriggerSet(std::string_view i_Name) const {
  const int i = Parameter(i_Name, eAnimatorParameter::Trigger);
  return i >= 0 && m_Values[static_cast<size_t>(i)] != 0.0f;
}
bool Animator::HasParameter(std::string_view i_Name) const {
  return m_Controller && m_Controller->FindParameter(i_Name) >= 0;
}

// ---- States ---------------------------------------------------------------------------------

const std::string& Animator::CurrentStateName() const {
  // A static empty string, because the method returns a reference that must outlive the call.
  static const std::string s_None;
  if (!m_Controller || m_Current.State < 0) return s_None;
  return m_Controller->States()[static_cast<size_t>(m_Current.State)].Name;
}

int Animator::VariantOf(int i_State) const {
  const AnimatorState& state = m_Controller->States()[static_cast<size_t>(i_State)];
  const int count = static_cast<int>(state.Variants.size());
  if (count <= 1 || state.VariantParameter.empty()) return 0;
  const int p = m_Controller->FindParameter(state.VariantParameter);
  if (p < 0) return 0;
  const int value = static_cast<int>(std::lround(m_Values[static_cast<size_t>(p)]));
  // Wraps any integer into 0 to count - 1, negatives too: with 3 variants, 4 gives 1, and -1 gives
  // (-1 + 3) % 3 = 2.
  return ((value % count) + count) % count;
}

// All conditions must hold together, and a negative ExitTime means no waiting. ExitTime is
// compared with the state's own clock in seconds, which the state's Speed scales. With no
// conditions and no exit time the result is true at once.
bool Animator::ConditionsHold(const AnimatorTransition& i_Transition) const {
  if (i_Transition.ExitTime >= 0.0f && m_Current.Time < i_Transition.ExitTime) return false;
  for (const AnimatorCondition& c : i_Transition.Conditions) {
    const int p = c.ParameterIndex;
    // A condition whose parameter was not resolved blocks its transition; CheckTransitions relies
    // on this when it indexes by the same number.
    if (p < 0) return false;
    const float v = m_Values[static_cast<size_t>(p)];
    const bool isInt = m_Controller->Parameters()[static_cast<size_t>(p)].Type == eAnimatorParameter::Int;
    // Int parameters hold whole numbers, so the threshold is rounded too; otherwise Equals against
    // 1.9999 could never match 2.
    const float threshold = isInt ? std::round(c.Threshold) : c.Threshold;
    bool holds = false;
    switch (c.Mode) {
      case eConditionMode::If: holds = v != 0.0f; break;
      case eConditionMode::IfNot: holds = v == 0.0f; break;
      case eConditionMode::Greater: holds = v > threshold; break;
      case eConditionMode::Less: holds = v < threshold; break;
      case eConditionMode::Equals: holds = v == threshold; break;
      case eConditionMode::NotEqual: holds = v != threshold; break;
    }
    if (!holds) return false;
  }
  return true;
}

// Takes at most one transition per call, so a chain of states needs one step for each link. It
// runs before the clock moves, so an exit time reached in this step fires in the next.
void Animator::CheckTransitions() {
  const auto& transitions = m_Controller->Transitions();
  for (int pass = 0; pass < 2; ++pass) {
    const bool anyState = pass == 0;
    for (const AnimatorTransition& t : transitions) {
      if ((t.FromIndex < 0) != anyState) continue;
      const int to = t.ToIndex;
      // An any-state transition into the state already playing is skipped, or it would restart
      // that state on every step while its conditions hold. A transition from a state to itself is
      // allowed and does restart it.
      if (anyState ? to == m_Current.State : t.FromIndex != m_Current.State) continue;
      if (!ConditionsHold(t)) continue;
      // Only the triggers tested by the transition that fires are cleared; others stay set for a
      // later step.
      for (const AnimatorCondition& c : t.Conditions) {
        const int p = c.ParameterIndex;
        if (m_Controller->Parameters()[static_cast<size_t>(p)].Type == eAnimatorParameter::Trigger)
          m_Values[static_cast<size_t>(p)] = 0.0f;
      }
      Enter(to, t.Duration);
      return;
    }
  }
  // Same state, another variant asked for: fade into it.
  const int variant = VariantOf(m_Current.State);
  // Reached only when no transition fired. Entering the same state again restarts its clock at 0
  // while the old variant fades out.
  if (variant != m_Current.Variant) {
    const int state = m_Current.State;
    Enter(state, k_VariantCrossfade);
  }
}

// Without an interruption the old state is kept as From and goes on playing while it fades. A
// crossfade of zero or less drops any running blend, so the next evaluated pose shows the new
// state fully.
void Animator::Enter(int i_State, float i_Crossfade) {
  if (i_Crossfade > 0.0f) {
    if (m_Blend.Active) {  // interrupted: fade from what is shown now
      m_Blend.FromSnapshot = true;
      // A blend has only one source, so a mix of two states is frozen as the last output pose, and
      // the new fade starts there without a jump.
      m_Blend.Snapshot = m_Output;
    } else {
      m_Blend.FromSnapshot = false;
      m_Blend.From = m_Current;
    }
    m_Blend.Active = true;
    m_Blend.Duration = i_Crossfade;
    m_Blend.Elapsed = 0.0f;
  } else {
    m_Blend.Active = false;
  }
  // Must follow the copy into m_Blend.From, which needs the old state. The event comes last so
  // that listeners already see the new state and variant.
  m_Current = {i_State, VariantOf(i_State), 0.0f};
  OnStateEntered.Raise(m_Controller->States()[static_cast<size_t>(i_State)].Name);
}

void Animator::Play(std::string_view i_State, float i_Crossfade) {
  const int state = m_Controller ? m_Controller->FindState(i_State) : -1;
  if (state < 0) {
    Log::Warning("Animator: no state '{}' to play", i_State);
    return;
  }
  Enter(state, i_Crossfade);
}

// ---- Poses ----------------------------------------------------------------------------------

Pose Animator::Evaluate(const Playing& i_Playing) const {
  Pose pose;
  const AnimatorState& state = m_Controller->States()[static_cast<size_t>(i_Playing.State)];
  if (state.Variants.empty()) return pose;  // a state without a pose holds the rest pose
  // Clamped so that an index outside the list still picks an existing variant.
  const auto variant = static_cast<size_t>(std::clamp(i_Playing.Variant, 0, static_cast<int>(state.Variants.size()) - 1));
  // An empty slot leaves the default pose. The context carries this Animator, which lets a pose
  // function read its parameters.
  if (state.Variants[variant]) state.Variants[variant](PoseContext{i_Playing.Time, this}, pose);
  return pose;
}

void Animator::Advance(float i_Seconds) {
  if (!m_Controller || m_Current.State < 0) return;
  if (!m_Bound) Rebind();
  // Negative time counts as zero before the speed is applied.
  const float dt = std::max(0.0f, i_Seconds) * m_Speed;
  CheckTransitions();
  const auto& states = m_Controller->States();
  // A state entered just above already receives this step's time, so its first pose is at dt times
  // its Speed, not at 0.
  m_Current.Time += dt * states[static_cast<size_t>(m_Current.State)].Speed;
  if (m_Culling == eAnimatorCulling::CullUpdateTransforms && World::Current().Options().Headless) {
    // The fade's clock and the old state's clock still run, so IsInTransition turns false at the
    // same time as in a world that draws.
    if (m_Blend.Active) {
      m_Blend.Elapsed += dt;
      if (!m_Blend.FromSnapshot) m_Blend.From.Time += dt * states[static_cast<size_t>(m_Blend.From.State)].Speed;
      if (m_Blend.Elapsed >= m_Blend.Duration) m_Blend.Active = false;
    }
    return;
  }
  const Pose target = Evaluate(m_Current);
  if (m_Blend.Active) {
    // The fade ignores the states' Speed and follows only the Animator's: at speed 2, a step of
    // 0.1 s advances it by 0.2 s.
    m_Blend.Elapsed += dt;
    // Duration is above zero here, since Enter activates a blend only for a positive crossfade.
    const float linear = std::clamp(m_Blend.Elapsed / m_Blend.Duration, 0.0f, 1.0f);
    // Smoothstep, which eases in and out: 0.075 s into a 0.3 s fade, linear is 0.25 and the weight
    // 0.0625 × 2.5 = 0.156.
    const float weight = linear * linear * (3.0f - 2.0f * linear);
    Pose from;
    if (m_Blend.FromSnapshot) {
      from = m_Blend.Snapshot;
    } else {
      m_Blend.From.Time += dt * states[static_cast<size_t>(m_Blend.From.State)].Speed;
      from = Evaluate(m_Blend.From);
    }
    m_Output = Pose::Blend(from, target, weight);
    // Cleared only after blending; the last step has weight 1 and so already shows the target
    // alone.
    if (m_Blend.Elapsed >= m_Blend.Duration) m_Blend.Active = false;
  } else {
    m_Output = target;
  }
  ApplyToBones();
}

void Animator::LateUpdate() {
  Advance(m_UpdateMode == eAnimatorUpdate::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

// ---- Bones ----------------------------------------------------------------------------------

void Animator::Rebind() {
  // Set even if no bone is found, so the search by name is not repeated on each step.
  m_Bound = true;
  Transform& root = GetTransform();
  for (size_t i = 0; i < m_Bones.size(); ++i) {
    const char* name = StickFigureRig::k_BoneNames[i];
    // The object itself may be one of the bones, so its own name is tested before its descendants.
    Transform* bone = root.GetGameObject().Name() == name ? &root : root.FindDeepChild(name);
    m_Bones[i].Target = bone;
    if (!bone) continue;
    m_Bones[i].RestPosition = bone->LocalPosition();
    m_Bones[i].RestRotation = bone->LocalRotation();
  }
}

size_t Animator::BoundBoneCount() const {
  return static_cast<size_t>(std::count_if(m_Bones.begin(), m_Bones.end(), [](const Bone& b) { return b.Target.IsValid(); }));
}

void Animator::ApplyToBones() {
  for (size_t i = 0; i < m_Bones.size(); ++i) {
    Transform* bone = m_Bones[i].Target.Get();
    if (!bone) continue;
    const BonePose& pose = m_Output.Bones[i];
    // Computed from the stored rest values, not from the bone's present ones, so nothing
    // accumulates between steps. The pose's rotation is on the right and so acts in the bone's
    // rest frame, while the offset is added along the parent's axes.
    bone->SetLocalRotation(m_Bones[i].RestRotation * pose.Rotation);
    bone->SetLocalPosition(m_Bones[i].RestPosition + pose.Offset);
  }
}

}  // namespace engine
