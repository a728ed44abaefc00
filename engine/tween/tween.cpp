/*
 * Implements the public face of the tween engine: handles that control one tween, sequences that
 * place tweens on a timeline, and static functions that create tweens or act on groups of them.
 * The tween data lives in a TweenCore, split into hot and cold records. A handle holds only a weak
 * reference, an index and a generation, and looks the tween up again on each call. Creation takes
 * the current core, makes a record, fills in its target or accessors and wraps the index in a
 * handle. Calls on an ended tween do nothing or return zero or false.
 */
#include "engine/tween/tween.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

using detail::eTweenMode;
using detail::eTweenTarget;
using detail::TweenCore;

namespace {

std::shared_ptr<TweenCore> CurrentCore() { return TweenSystem::Current().Core(); }

// Returns true when the call must be dropped. A child takes its time from its sequence, so moving
// it separately would put the two out of step.
bool RefuseChild(TweenCore& i_Core, uint32_t i_Index, const char* i_What) {
  if (!i_Core.Hot(i_Index).IsChild) return false;
  Log::Warning("Tween.{}: a tween inside a sequence is controlled through its sequence", i_What);
  return true;
}

}  // namespace

// ---- Handles --------------------------------------------------------------------------------

std::shared_ptr<TweenCore> TweenHandleBase::Lock() const {
  // A handle is dead if it never had a tween, if its core is gone, or if its index is no longer
  // live under the same generation. The generation stops an old handle from acting on a later
  // tween at the same index. The returned pointer also keeps the core alive while the caller works
  // with it.
  if (m_Index == detail::k_NoTween) return nullptr;
  std::shared_ptr<TweenCore> core = m_Core.lock();
  if (!core || !core->IsLive(m_Index, m_Generation)) return nullptr;
  return core;
}

// Runs i_Change before returning, at most once, and silently skips it for a dead handle. That is
// why the setters below may capture their arguments by reference and move out of them.
void TweenHandleBase::Change(const std::function<void(TweenCore&, uint32_t)>& i_Change) const {
  if (auto core = Lock()) i_Change(*core, m_Index);
}

bool TweenHandleBase::IsActive() const { return Lock() != nullptr; }

bool TweenHandleBase::IsPlaying() const {
  auto core = Lock();
  // A finished tween can still be live, so the state alone does not tell whether it is moving.
  return core && core->Hot(m_Index).State == detail::eTweenState::Playing && !core->Hot(m_Index).ReachedEnd;
}

bool TweenHandleBase::IsComplete() const {
  auto core = Lock();
  // Also false once the tween has been killed, since Lock then fails: true means finished and
  // still live.
  return core && core->Hot(m_Index).ReachedEnd;
}

float TweenHandleBase::Duration(bool i_IncludeLoops) const {
  auto core = Lock();
  if (!core) return 0.0f;
  return i_IncludeLoops ? static_cast<float>(core->TotalDuration(m_Index)) : core->Hot(m_Index).Duration;
}

float TweenHandleBase::Elapsed(bool i_IncludeLoops) const {
  auto core = Lock();
  if (!core) return 0.0f;
  // Position counts time over all loops, and the remainder gives the place within the current one:
  // with Duration 2, Position 5 gives 1. A finished tween needs its own case because Position 6
  // would give 0 instead of 2. Zero durations return early, as fmod by zero is NaN.
  const detail::TweenHot& h = core->Hot(m_Index);
  if (i_IncludeLoops || h.Duration <= 0.0f) return static_cast<float>(h.Position);
  if (h.ReachedEnd) return h.Duration;
  return static_cast<float>(std::fmod(h.Position, static_cast<double>(h.Duration)));
}

int TweenHandleBase::CompletedLoops() const {
  auto core = Lock();
  if (!core) return 0;
  // The small addition absorbs rounding in the division: a quotient of 2.9999999999 counts as 3
  // loops, not 2. A finite loop count caps the result. With no duration there is nothing to divide
  // by, so the count is 0 until the end is reached, then all loops at once, or 1 for an endless
  // tween.
  const detail::TweenHot& h = core->Hot(m_Index);
  if (h.Duration <= 0.0f) return h.ReachedEnd ? std::max(1, h.Loops) : 0;
  const auto loops = static_cast<int>(std::floor(h.Position / static_cast<double>(h.Duration) + 1e-9));
  return h.Loops > 0 ? std::min(loops, h.Loops) : loops;
}

// This and the five controls after it follow one pattern: Change skips ended tweens without a
// word, then RefuseChild logs and drops the call for tweens inside a sequence. The setters further
// down use Change but do not refuse children in general, so a child's ease or callbacks can still
// be changed.
void TweenHandleBase::Play() {
  Change([](TweenCore& c, uint32_t i) {
    if (!RefuseChild(c, i, "Play")) c.Play(i);
  });
}
void TweenHandleBase::Pause() {
  Change([](TweenCore& c, uint32_t i) {
    if (!RefuseChild(c, i, "Pause")) c.Pause(i);
  });
}
void TweenHandleBase::Restart(bool i_IncludeDelay) {
  Change([&](TweenCore& c, uint32_t i) {
    if (!RefuseChild(c, i, "Restart")) c.Restart(i, i_IncludeDelay);
  });
}
void TweenHandleBase::Goto(float i_Seconds, bool i_AndPlay) {
  Change([&](TweenCore& c, uint32_t i) {
    if (!RefuseChild(c, i, "Goto")) c.Goto(i, i_Seconds, i_AndPlay);
  });
}
void TweenHandleBase::Complete() {
  Change([](TweenCore& c, uint32_t i) {
    if (!RefuseChild(c, i, "Complete")) c.Complete(i);
  });
}
void TweenHandleBase::Kill(bool i_Complete) {
  Change([&](TweenCore& c, uint32_t i) {
    if (!RefuseChild(c, i, "Kill")) c.Kill(i, i_Complete);
  });
}

void TweenHandleBase::DoSetEase(eEase i_Ease, float i_Param, float i_Period) const {
  Change([&](TweenCore& c, uint32_t i) {
    detail::TweenHot& h = c.Hot(i);
    h.Ease = i_Ease;
    h.EaseParam = i_Param;
    h.EasePeriod = i_Period;
    // Dropping the flag takes the custom curve out of use, while the function itself stays in the
    // cold record until it is replaced.
    h.HasCurve = false;
  });
}
void TweenHandleBase::DoSetCurve(EaseCurve i_Curve) const {
  Change([&](TweenCore& c, uint32_t i) {
    // The flag must be read before the move, which leaves i_Curve unspecified. An empty curve
    // clears the flag, and the named ease set earlier is untouched.
    c.Hot(i).HasCurve = static_cast<bool>(i_Curve);
    c.Cold(i).Curve = std::move(i_Curve);
  });
}
void TweenHandleBase::DoSetDelay(float i_Seconds) const {
  Change([&](TweenCore& c, uint32_t i) {
    detail::TweenHot& h = c.Hot(i);
    // Negative, infinite and NaN delays all become 0.
    const float delay = std::isfinite(i_Seconds) ? std::max(0.0f, i_Seconds) : 0.0f;
    if (h.IsChild) {
      Log::Warning("Tween.SetDelay: a tween inside a sequence is placed by Insert, not by its delay");
      return;
    }
    h.Delay = delay;
    // DelayLeft is the running countdown, so it follows the new delay only until the tween has
    // started. After that just the stored Delay changes.
    if (!h.Started) h.DelayLeft = delay;
  });
}
void TweenHandleBase::DoSetLoops(int i_Loops, eLoopType i_Type) const {
  Change([&](TweenCore& c, uint32_t i) {
    detail::TweenHot& h = c.Hot(i);
    // Any negative count means endless and is stored as -1, while 0 is raised to 1: -5 becomes -1,
    // 0 becomes 1 and 3 stays 3.
    h.Loops = i_Loops < 0 ? -1 : std::max(1, i_Loops);
    // An endless child would have no end on the sequence's finite timeline. Since i_Loops may
    // arrive after the tween was added, the check is needed here too.
    if (h.IsChild && h.Loops < 0) {
      Log::Warning("Sequence: an endless tween inside a sequence plays once");
      h.Loops = 1;
    }
    h.LoopType = i_Type;
  });
}
void TweenHandleBase::DoSetRelative(bool i_Relative) const {
  Change([&](TweenCore& c, uint32_t i) { c.Hot(i).Relative = i_Relative; });
}
void TweenHandleBase::DoSetId(int i_Id) const {
  Change([&](TweenCore& c, uint32_t i) {
    c.Cold(i).IntId = i_Id;
    // A separate flag is needed because every int, 0 included, is a usable id.
    c.Cold(i).HasIntId = true;
  });
}
void TweenHandleBase::DoSetIdObject(Object* i_Id) const {
  Change([&](TweenCore& c, uint32_t i) { c.SetIdObject(i, i_Id); });
}
void TweenHandleBase::DoSetTarget(Object* i_Target) const {
  Change([&](TweenCore& c, uint32_t i) { c.SetTarget(i, i_Target); });
}
void TweenHandleBase::DoSetUpdate(eTweenUpdate i_Update, bool i_Unscaled) const {
  Change([&](TweenCore& c, uint32_t i) { c.SetUpdate(i, i_Update, i_Unscaled); });
}
void TweenHandleBase::DoSetAutoKill(bool i_AutoKill) const {
  Change([&](TweenCore& c, uint32_t i) { c.Hot(i).AutoKill = i_AutoKill; });
}
void TweenHandleBase::DoSetPunch(int i_Vibrato, float i_Elasticity) const {
  Change([&](TweenCore& c, uint32_t i) {
    // Out-of-range values are pulled in rather than refused: a vibrato of -3 becomes 0 and an
    // elasticity of 1.5 becomes 1.
    c.Hot(i).Vibrato = std::max(0, i_Vibrato);
    c.Hot(i).Elasticity = std::clamp(i_Elasticity, 0.0f, 1.0f);
  });
}
void TweenHandleBase::DoSetCallback(eCallback i_Which, std::function<void()> i_Callback) const {
  Change([&](TweenCore& c, uint32_t i) {
    detail::TweenCold& cold = c.Cold(i);
    // Taken before the switch moves the callback away. Update and StepComplete mirror it in a hot
    // flag, which must change together with the function; an empty function clears both. The other
    // callbacks have no flag.
    const bool set = static_cast<bool>(i_Callback);
    switch (i_Which) {
      case eCallback::Start: cold.OnStart = std::move(i_Callback); break;
      case eCallback::Update:
        cold.OnUpdate = std::move(i_Callback);
        c.Hot(i).HasOnUpdate = set;
        break;
      case eCallback::StepComplete:
        cold.OnStepComplete = std::move(i_Callback);
        c.Hot(i).HasOnStepComplete = set;
        break;
      case eCallback::Complete: cold.OnComplete = std::move(i_Callback); break;
      case eCallback::Kill: cold.OnKill = std::move(i_Callback); break;
    }
  });
}

// ---- Sequences ------------------------------------------------------------------------------

void Sequence::Add(const TweenHandleBase& i_Tween, float i_Time, bool i_Join, bool i_Append) {
  // Picks the start time in one of three ways. With a sequence 2 seconds long whose last insert
  // was at 1.5, Append starts at 2, Join at 1.5 and Insert at the time it was given. If both flags
  // were set, i_Join would win because it is tested last.
  auto core = Lock();
  if (!core) return;
  // An index has meaning only within its own core, so the cores are compared before the index is
  // used. The generation check then rejects a tween that has already ended.
  if (i_Tween.m_Core.lock() != core || !core->IsLive(i_Tween.m_Index, i_Tween.m_Generation)) {
    Log::Warning("Sequence: the tween to add has ended or belongs to another world");
    return;
  }
  float time = i_Time;
  if (i_Append) time = core->Hot(m_Index).Duration;
  if (i_Join) time = core->Cold(m_Index).LastInsertTime;
  core->AddToSequence(m_Index, i_Tween.m_Index, time);
}

Sequence& Sequence::Append(const TweenHandleBase& i_Tween) {
  Add(i_Tween, 0.0f, false, true);
  return *this;
}
Sequence& Sequence::Join(const TweenHandleBase& i_Tween) {
  Add(i_Tween, 0.0f, true, false);
  return *this;
}
Sequence& Sequence::Insert(float i_Time, const TweenHandleBase& i_Tween) {
  Add(i_Tween, i_Time, false, false);
  return *this;
}
Sequence& Sequence::AppendInterval(float i_Seconds) {
  Change([&](TweenCore& c, uint32_t i) { c.AppendInterval(i, i_Seconds); });
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> i_Callback) {
  // The duration is read at the time of the call, so the callback stays at what is now the end
  // even if more is appended later.
  Change([&](TweenCore& c, uint32_t i) { c.AddCallback(i, c.Hot(i).Duration, std::move(i_Callback)); });
  return *this;
}
Sequence& Sequence::InsertCallback(float i_Time, std::function<void()> i_Callback) {
  Change([&](TweenCore& c, uint32_t i) { c.AddCallback(i, i_Time, std::move(i_Callback)); });
  return *this;
}

// ---- Facade ---------------------------------------------------------------------------------

TweenHandle Tween::MakeCustom(const glm::vec4& i_End, float i_Duration, bool i_Quaternion,
                              std::function<glm::vec4()> i_Get, std::function<void(const glm::vec4&)> i_Set) {
  // Quaternions travel through the same vec4 as other values, so i_Quaternion selects Slerp
  // instead of a componentwise Lerp. The accessors go into the record after Create, and the handle
  // is returned only once both are in place.
  auto core = CurrentCore();
  const uint32_t index =
      core->Create(i_Quaternion ? eTweenMode::Slerp : eTweenMode::Lerp, eTweenTarget::Custom, i_End, i_Duration);
  core->Cold(index).Get = std::move(i_Get);
  core->Cold(index).Set = std::move(i_Set);
  return Wrap<TweenHandle>(core, index);
}

TweenHandle Tween::MakePunch(const glm::vec4& i_Punch, float i_Duration, std::function<glm::vec4()> i_Get,
                             std::function<void(const glm::vec4&)> i_Set) {
  auto core = CurrentCore();
  const uint32_t index = core->Create(eTweenMode::Punch, eTweenTarget::Custom, i_Punch, i_Duration);
  core->Cold(index).Get = std::move(i_Get);
  core->Cold(index).Set = std::move(i_Set);
  return Wrap<TweenHandle>(core, index);
}

// Common path of the Transform tweens. i_Kind says which property is driven, i_Mode how i_Value is
// applied, and i_Mask which axes take part. Only the transform's address is kept, not a copy.
TweenHandle Tween::MakeTransform(Transform& i_Target, eTweenTarget i_Kind, eTweenMode i_Mode,
                                 const glm::vec4& i_Value, float i_Duration, uint8_t i_Mask) {
  auto core = CurrentCore();
  const uint32_t index = core->Create(i_Mode, i_Kind, i_Value, i_Duration);
  core->Hot(index).TransformTarget = &i_Target;
  core->Hot(index).AxisMask = i_Mask;
  // Registers the transform as the tween's object as well, which lets the group calls that take an
  // Object find it.
  core->SetTarget(index, &i_Target);
  return Wrap<TweenHandle>(core, index);
}

TweenHandle Tween::Move(Transform& i_Target, const glm::vec3& i_End, float i_Duration) {
  return MakeTransform(i_Target, eTweenTarget::Position, eTweenMode::Lerp, glm::vec4(i_End, 0.0f), i_Duration);
}
TweenHandle Tween::MoveX(Transform& i_Target, float i_End, float i_Duration) {
  // The mask has one bit per axis: 1 for x, 2 for y, 4 for z. The zeros in the value are fillers
  // for axes outside the mask, so value slot and mask must be changed together.
  return MakeTransform(i_Target, eTweenTarget::Position, eTweenMode::Lerp, {i_End, 0, 0, 0}, i_Duration, 1);
}
TweenHandle Tween::MoveY(Transform& i_Target, float i_End, float i_Duration) {
  return MakeTransform(i_Target, eTweenTarget::Position, eTweenMode::Lerp, {0, i_End, 0, 0}, i_Duration, 2);
}
TweenHandle Tween::MoveZ(Transform& i_Target, float i_End, float i_Duration) {
  return MakeTransform(i_Target, eTweenTarget::Position, eTweenMode::Lerp, {0, 0, i_End, 0}, i_Duration, 4);
}
TweenHandle Tween::LocalMove(Transform& i_Target, const glm::vec3& i_End, float i_Duration) {
  return MakeTransform(i_Target, eTweenTarget::LocalPosition, eTweenMode::Lerp, glm::vec4(i_End, 0.0f), i_Duration);
}
TweenHandle Tween::LocalMoveX(Transform& i_Target, float i_End, float i_Duration) {
  return MakeTransform(i_Target, eTweenTarget::LocalPosition, eTweenMode::Lerp, {i_End, 0, 0, 0}, i_Duration, 1);
}
TweenHandle Tween::LocalMoveY(Transform& i_Target, float i_End, float i_Duration) {
  return MakeTransform(i_Target, eTweenTarget::LocalPosition, eTweenMode::Lerp, {0, i_End, 0, 0}, i_Duration, 2);
}
TweenHandle Tween::LocalMoveZ(Transform& i_Target, float i_End, float i_Duration) {
  return MakeTransform(i_Target, eTweenTarget::LocalPosition, eTweenMode::Lerp, {0, 0, i_End, 0}, i_Duration, 4);
}
TweenHandle Tween::Scale(Transform& i_Target, const glm::vec3& i_End, float i_Duration) {
  return MakeTransform(i_Target, eTweenTarget::LocalScale, eTweenMode::Lerp, glm::vec4(i_End, 0.0f), i_Duration);
}
TweenHandle Tween::Scale(Transform& i_Target, float i_End, float i_Duration) {
  return Scale(i_Target, glm::vec3(i_End), i_Duration);
}
TweenHandle Tween::Rotate(Transform& i_Target, const glm::vec3& i_EulerDegrees, float i_Duration) {
  // The angles are passed on in degrees. Converting them to a quaternion here would lose full
  // turns, because 0 and 360 degrees are the same orientation. The quaternion overload uses Slerp
  // between orientations instead.
  return MakeTransform(i_Target, eTweenTarget::Rotation, eTweenMode::EulerTo, glm::vec4(i_EulerDegrees, 0.0f),
                       i_Duration);
}
TweenHandle Tween::Rotate(Transform& i_Target, const glm::quat& i_End, float i_Duration) {
  return MakeTransform(i_Target, eTweenTarget::Rotation, eTweenMode::Slerp, Pack(i_End), i_Duration);
}
TweenHandle Tween::LocalRotate(Transform& i_Target, const glm::vec3& i_EulerDegrees, float i_Duration) {
  return MakeTransform(i_Target, eTweenTarget::LocalRotation, eTweenMode::EulerTo, glm::vec4(i_EulerDegrees, 0.0f),
                       i_Duration);
}
TweenHandle Tween::LocalRotate(Transform& i_Target, const glm::quat& i_End, float i_Duration) {
  return MakeTransform(i_Target, eTweenTarget::LocalRotation, eTweenMode::Slerp, Pack(i_End), i_Duration);
}
TweenHandle Tween::PunchPosition(Transform& i_Target, const glm::vec3& i_Punch, float i_Duration, int i_Vibrato,
                                 float i_Elasticity) {
  // Vibrato and elasticity are set through the handle, so they get the limits of DoSetPunch. The
  // other two punch functions do the same.
  return MakeTransform(i_Target, eTweenTarget::LocalPosition, eTweenMode::Punch, glm::vec4(i_Punch, 0.0f), i_Duration)
      .SetPunch(i_Vibrato, i_Elasticity);
}
TweenHandle Tween::PunchScale(Transform& i_Target, const glm::vec3& i_Punch, float i_Duration, int i_Vibrato,
                              float i_Elasticity) {
  return MakeTransform(i_Target, eTweenTarget::LocalScale, eTweenMode::Punch, glm::vec4(i_Punch, 0.0f), i_Duration)
      .SetPunch(i_Vibrato, i_Elasticity);
}
TweenHandle Tween::PunchRotation(Transform& i_Target, const glm::vec3& i_PunchDegrees, float i_Duration,
                                 int i_Vibrato, float i_Elasticity) {
  return MakeTransform(i_Target, eTweenTarget::LocalRotation, eTweenMode::PunchEuler,
                       glm::vec4(i_PunchDegrees, 0.0f), i_Duration)
      .SetPunch(i_Vibrato, i_Elasticity);
}

Sequence Tween::CreateSequence() {
  auto core = CurrentCore();
  // A sequence takes an index in the same core as plain tweens, which is why it shares their Lock
  // and Change path.
  return Wrap<Sequence>(core, core->CreateSequence());
}

int Tween::Kill(int i_Id, bool i_Complete) {
  auto core = CurrentCore();
  return core->KillMatching([&](uint32_t i) { return core->MatchesId(i, i_Id); }, i_Complete);
}
int Tween::Kill(const Object* i_TargetOrId, bool i_Complete) {
  // Null means "no object", so it returns at once rather than being compared with tweens that have
  // no target or id.
  if (!i_TargetOrId) return 0;
  auto core = CurrentCore();
  return core->KillMatching([&](uint32_t i) { return core->MatchesObject(i, i_TargetOrId); }, i_Complete);
}
int Tween::KillAll(bool i_Complete) {
  return CurrentCore()->KillMatching([](uint32_t) { return true; }, i_Complete);
}
int Tween::KillAll(bool i_Complete, std::span<const int> i_IdsToSpare) {
  auto core = CurrentCore();
  return core->KillMatching(
      [&](uint32_t i) {
        // Only an int id can spare a tween. With 7 in the list, a tween with id 7 stays, while one
        // with id 8 or with no int id is killed. The flag is tested first because IntId says
        // nothing until an id has been set.
        const detail::TweenCold& c = core->Cold(i);
        return !c.HasIntId || std::find(i_IdsToSpare.begin(), i_IdsToSpare.end(), c.IntId) == i_IdsToSpare.end();
      },
      i_Complete);
}
int Tween::Complete(int i_Id) {
  auto core = CurrentCore();
  // The first function selects tweens and the second acts on each match. Both use raw indices,
  // which belong to the core held by this call.
  return core->ForEachMatching([&](uint32_t i) { return core->MatchesId(i, i_Id); },
                               [&](uint32_t i) { core->Complete(i); });
}
int Tween::Complete(const Object* i_TargetOrId) {
  if (!i_TargetOrId) return 0;
  auto core = CurrentCore();
  return core->ForEachMatching([&](uint32_t i) { return core->MatchesObject(i, i_TargetOrId); },
                               [&](uint32_t i) { core->Complete(i); });
}
int Tween::Pause(int i_Id) {
  auto core = CurrentCore();
  return core->ForEachMatching([&](uint32_t i) { return core->MatchesId(i, i_Id); },
                               [&](uint32_t i) { core->Pause(i); });
}
int Tween::Play(int i_Id) {
  auto core = CurrentCore();
  return core->ForEachMatching([&](uint32_t i) { return core->MatchesId(i, i_Id); },
                               [&](uint32_t i) { core->Play(i); });
}
bool Tween::IsTweening(int i_Id) {
  auto core = CurrentCore();
  return core->AnyMatching([&](uint32_t i) { return core->MatchesId(i, i_Id); });
}
bool Tween::IsTweening(const Object* i_TargetOrId) {
  // As in the group calls above, null matches nothing.
  if (!i_TargetOrId) return false;
  auto core = CurrentCore();
  return core->AnyMatching([&](uint32_t i) { return core->MatchesObject(i, i_TargetOrId); });
}
size_t Tween::ActiveCount() { return CurrentCore()->LiveCount(); }

}  // namespace engine
