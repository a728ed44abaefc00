/*
 * Steps a pool of tweens through time and writes the resulting values into transforms or custom
 * setters. Update walks m_Active and hands playing root records to Advance, which uses up the
 * delay, lets Start capture From and To, and passes the new position to GotoInternal. From there a
 * plain tween goes through Apply, while a sequence goes through SequenceGoto and RenderSequence,
 * which call GotoInternal again for the children they move. Callbacks are user code that may kill
 * tweens or grow m_Hot, so after them the code checks the generation and looks records up anew.
 * Killing only marks a record; Update recycles it after its walk.
 */
#include "engine/tween/tween_core.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine::detail {
namespace {

constexpr float k_Pi = 3.14159265358979f;
// Slack in seconds: a position this close to the total duration counts as the end.
constexpr double k_EndEpsilon = 1e-9;

// glm's constructor takes w first, while the vec4 form keeps w last.
glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 FromQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// i_Q raised to i_Power through its axis and angle (i_Q taken the short way round).
glm::quat QuatPower(glm::quat i_Q, float i_Power) {
  i_Q = glm::normalize(i_Q);
  // q and -q are the same rotation; a non-negative w keeps the angle below at 180 degrees or less.
  if (i_Q.w < 0.0f) i_Q = -i_Q;
  const float sinHalf = std::sqrt(std::max(0.0f, 1.0f - i_Q.w * i_Q.w));
  // Near identity the axis is undefined and the division by sinHalf would blow up.
  if (sinHalf < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const float angle = 2.0f * std::acos(std::clamp(i_Q.w, -1.0f, 1.0f));
  // A 90 degree turn has w = 0.707, so angle is 90 degrees; power 2.5 gives 225 degrees about the
  // same axis.
  return glm::angleAxis(angle * i_Power, glm::vec3(i_Q.x, i_Q.y, i_Q.z) / sinHalf);
}

// Bits 1, 2 and 4 select x, y and z: mask 5 takes x and z from i_Value and keeps the current y.
glm::vec3 Masked(const glm::vec3& i_Current, const glm::vec4& i_Value, uint8_t i_Mask) {
  return {(i_Mask & 1) ? i_Value.x : i_Current.x, (i_Mask & 2) ? i_Value.y : i_Current.y,
          (i_Mask & 4) ? i_Value.z : i_Current.z};
}
bool AllAxes(uint8_t i_Mask) { return (i_Mask & 7) == 7; }

// Runs user code and logs whatever it throws, so one failing callback does not abort the update of
// the other tweens.
template <class F>
void Guarded(const char* i_What, F&& i_Call) {
  try {
    i_Call();
  } catch (const std::exception& e) {
    Log::Error("Tween.{} Error: {}", i_What, e.what());
  } catch (...) {
    Log::Error("Tween.{} Error: unknown exception", i_What);
  }
}

}  // namespace

float PunchCurve(float i_T, int i_Vibrato, float i_Elasticity) {
  // Returns an exact 0 at both ends, which the float sine of a multiple of pi would not give.
  if (i_T <= 0.0f || i_T >= 1.0f) return 0.0f;
  // Each vibrato is one lobe with the punch and one against it; zero or less still leaves a single
  // lobe.
  const int lobes = std::max(1, 2 * i_Vibrato);
  const float x = i_T * static_cast<float>(lobes);
  const int lobe = std::min(lobes - 1, static_cast<int>(x));
  float amplitude = 1.0f - static_cast<float>(lobe) / static_cast<float>(lobes);
  // Odd lobes swing against the punch. With vibrato 10 there are 20 lobes: i_T = 0.075 gives x =
  // 1.5, lobe 1, amplitude 0.95, and the result is -0.95 times the elasticity.
  if (lobe % 2 == 1) amplitude *= std::clamp(i_Elasticity, 0.0f, 1.0f);
  return amplitude * std::sin(k_Pi * x);
}

// ---- Pool -----------------------------------------------------------------------------------

uint32_t TweenCore::Allocate() {
  uint32_t index;
  if (!m_Free.empty()) {
    index = m_Free.back();
    m_Free.pop_back();
  } else {
    index = static_cast<uint32_t>(m_Hot.size());
    // Both containers grow together, so one index addresses both. Growing m_Hot may move its
    // records, which invalidates any TweenHot reference held across a creation.
    m_Hot.emplace_back();
    m_Cold.emplace_back();
  }
  // The generation survives the reset; otherwise a handle to the slot's previous tween could match
  // the new one.
  const uint32_t generation = m_Hot[index].Generation;
  m_Hot[index] = TweenHot{};
  m_Hot[index].Generation = generation;
  m_Hot[index].State = eTweenState::Playing;
  m_Active.push_back(index);
  return index;
}

uint32_t TweenCore::Create(eTweenMode i_Mode, eTweenTarget i_Target, const glm::vec4& i_Value, float i_Duration) {
  const uint32_t index = Allocate();
  // Taken only after Allocate, which may move the vector. For targets other than Custom the caller
  // must set TransformTarget before the tween starts, as Read and Apply dereference it unchecked.
  TweenHot& h = m_Hot[index];
  h.Mode = i_Mode;
  h.Target = i_Target;
  h.Value = i_Value;
  // Negative, infinite and NaN durations become 0, which makes the tween jump to its end value
  // when it starts.
  h.Duration = std::isfinite(i_Duration) ? std::max(0.0f, i_Duration) : 0.0f;
  return index;
}

uint32_t TweenCore::CreateSequence() {
  const uint32_t index = Allocate();
  m_Hot[index].Mode = eTweenMode::Sequence;
  m_Hot[index].Ease = eEase::Linear;
  return index;
}

bool TweenCore::IsLive(uint32_t i_Index, uint32_t i_Generation) const {
  // The bounds test comes first because IsAlive indexes without one; it also turns away k_NoTween.
  return i_Index < m_Hot.size() && IsAlive(i_Index, i_Generation);
}

void TweenCore::SetTarget(uint32_t i_Index, Object* i_Target) {
  m_Cold[i_Index].Target = i_Target;
  // The anchor is cached in the hot record so GuardsAlive can test it without touching cold data.
  // Set both through this method, or the guard and the handle disagree; null removes the guard.
  m_Hot[i_Index].Guard1 = i_Target ? i_Target->Anchor().get() : nullptr;
}

void TweenCore::SetIdObject(uint32_t i_Index, Object* i_Id) {
  m_Cold[i_Index].IdObject = i_Id;
  m_Hot[i_Index].Guard2 = i_Id ? i_Id->Anchor().get() : nullptr;
}

void TweenCore::SetUpdate(uint32_t i_Index, eTweenUpdate i_Update, bool i_Unscaled) {
  m_Hot[i_Index].Update = i_Update;
  // Fixed updates use the scaled delta, so the unscaled flag is dropped for them.
  m_Hot[i_Index].Unscaled = i_Unscaled && i_Update == eTweenUpdate::Normal;
  // Update skips the whole fixed pass until this is set, so the slot has to be chosen through this
  // method and not by writing the hot field.
  if (i_Update == eTweenUpdate::Fixed) m_HasFixed = true;
}

void TweenCore::MarkDead(uint32_t i_Index, bool i_FireKill) {
  TweenHot& h = m_Hot[i_Index];
  // A second kill does nothing, which keeps each index in m_Dead once; recycling a slot twice
  // would put it on the free list twice.
  if (h.State == eTweenState::Dead || h.State == eTweenState::Free) return;
  h.State = eTweenState::Dead;
  m_Dead.push_back(i_Index);
  m_NeedsCompaction = true;
  // The state is already Dead here, so an OnKill that kills the same tween returns at the check
  // above. Tweens that lost their target or id object pass false and end silently.
  if (i_FireKill) Fire(&TweenCold::OnKill, i_Index, "OnKill");
}

void TweenCore::Recycle(uint32_t i_Index) {
  // Children go with their sequence.
  std::vector<SequenceItem> items = std::move(m_Cold[i_Index].Items);
  // Recurses through nested sequences. Children are freed without their OnKill being fired.
  for (const SequenceItem& item : items)
    if (item.Child != k_NoTween) Recycle(item.Child);
  m_Cold[i_Index] = TweenCold{};
  TweenHot& h = m_Hot[i_Index];
  h.State = eTweenState::Free;
  h.Guard1 = h.Guard2 = nullptr;
  h.TransformTarget = nullptr;
  // The new generation makes old handles stop matching. On wrap-around 0 is skipped, so no record
  // ever carries generation 0.
  if (++h.Generation == 0) h.Generation = 1;
  m_Free.push_back(i_Index);
}

void TweenCore::Fire(std::function<void()> TweenCold::*i_Callback, uint32_t i_Index, const char* i_Name) {
  // Taken out while it runs, so the callback may replace itself or grow the pool safely.
  std::function<void()> callback;
  callback.swap(m_Cold[i_Index].*i_Callback);
  // This also stops recursion: a callback that triggers itself finds its slot empty.
  if (!callback) return;
  const uint32_t generation = m_Hot[i_Index].Generation;
  Guarded(i_Name, callback);
  // The callback goes back only if the slot still holds the same tween and no replacement was
  // installed, so it can fire again on later loops or after a restart.
  if (m_Hot[i_Index].Generation == generation && !(m_Cold[i_Index].*i_Callback))
    (m_Cold[i_Index].*i_Callback).swap(callback);
}

// ---- Frame ----------------------------------------------------------------------------------

void TweenCore::Update(eTweenUpdate i_Slot, float i_ScaledDelta, float i_UnscaledDelta) {
  if (i_Slot == eTweenUpdate::Fixed && !m_HasFixed) return;
  const size_t count = m_Active.size();  // tweens made meanwhile start at the next update
  // Walks by index because callbacks may append to m_Active and reallocate it.
  for (size_t i = 0; i < count; ++i) {
    const uint32_t index = m_Active[i];
    TweenHot& h = m_Hot[index];
    if (h.State == eTweenState::Dead || h.State == eTweenState::Free || h.IsChild) continue;
    // Tested before the state and slot filter, so paused, completed and other-slot tweens are also
    // dropped when their target is gone.
    if (!GuardsAlive(h)) {
      MarkDead(index, false);
      continue;
    }
    if (h.State != eTweenState::Playing || h.Update != i_Slot) continue;
    Advance(index, h.Unscaled && i_Slot == eTweenUpdate::Normal ? i_UnscaledDelta : i_ScaledDelta);
  }
  if (m_NeedsCompaction) {
    m_NeedsCompaction = false;
    // Indices must leave m_Active before Recycle frees their slots; a reused slot would otherwise
    // be listed, and updated, twice. Records that became children leave here too, since their
    // sequence drives them.
    std::erase_if(m_Active, [this](uint32_t index) {
      const TweenHot& h = m_Hot[index];
      return h.State == eTweenState::Dead || h.State == eTweenState::Free || h.IsChild;
    });
    std::vector<uint32_t> dead;
    // Works on a separate list, because Recycle destroys callbacks and whatever they captured, and
    // that may mark further tweens dead. Those wait for the next compaction.
    dead.swap(m_Dead);
    for (uint32_t index : dead) Recycle(index);
    dead.clear();
    if (m_Dead.empty()) m_Dead.swap(dead);  // keeps the capacity
  }
}

void TweenCore::Advance(uint32_t i_Index, float i_Delta) {
  TweenHot* h = &m_Hot[i_Index];
  const uint32_t generation = h->Generation;
  float delta = std::max(0.0f, i_Delta);
  if (h->DelayLeft > 0.0f) {
    h->DelayLeft -= delta;
    if (h->DelayLeft > 0.0f) return;
    // The time left over after the delay is played at once: with 0.010 s of delay left and a 0.016
    // s step, the tween advances by 0.006 s.
    delta = -h->DelayLeft;
    h->DelayLeft = 0.0f;
  }
  if (!h->Started) {
    Start(i_Index, true);
    // OnStart may have killed or paused the tween, or moved the pool.
    if (!IsAlive(i_Index, generation)) return;
    h = &m_Hot[i_Index];
    if (h->State != eTweenState::Playing) return;
  }
  GotoInternal(i_Index, h->Position + delta, eGoto::Play);
}

void TweenCore::Start(uint32_t i_Index, bool i_Fire) {
  TweenHot& h = m_Hot[i_Index];
  h.Started = true;
  h.DelayLeft = 0.0f;
  if (h.Mode != eTweenMode::Sequence) {
    if (!GuardsAlive(h)) return;
    // The start value is read now and not at creation, so a delayed tween or a later sequence
    // child begins from wherever its target is by then.
    const glm::vec4 from = Read(i_Index);
    // A custom getter is user code and may have grown the pool, so the record is looked up again.
    TweenHot& s = m_Hot[i_Index];
    s.From = from;
    switch (s.Mode) {
      case eTweenMode::Lerp:
        // From 2 with value 3, a relative tween ends at 5 and an absolute one at 3.
        s.To = s.Relative ? from + s.Value : s.Value;
        // Axes outside the mask get To equal to From and so do not change.
        if (s.Target != eTweenTarget::Custom && !AllAxes(s.AxisMask))
          s.To = glm::vec4(Masked(glm::vec3(from), s.To, s.AxisMask), 0.0f);
        break;
      case eTweenMode::Slerp:
        // A relative turn is multiplied on the right, so it is applied around the local axes of
        // the start rotation.
        s.To = s.Relative ? FromQuat(glm::normalize(ToQuat(from) * ToQuat(s.Value))) : FromQuat(glm::normalize(ToQuat(s.Value)));
        break;
      case eTweenMode::EulerTo:
        if (s.Relative) {
          // Mode itself is rewritten, so Apply only ever meets a resolved mode. The relative form
          // keeps its Euler angles, since a quaternion would lose full turns.
          s.Mode = eTweenMode::EulerAdd;
          s.To = s.Value;
        } else {
          s.Mode = eTweenMode::Slerp;
          s.To = FromQuat(QuatFromEuler(glm::vec3(s.Value)));
        }
        break;
      case eTweenMode::EulerAdd:
      case eTweenMode::Punch:
      case eTweenMode::PunchEuler:
        s.To = s.Value;
        break;
      case eTweenMode::Sequence: break;
    }
  }
  // Fired after From and To are captured, so a callback that moves the target does not change this
  // tween's path.
  if (i_Fire) Fire(&TweenCold::OnStart, i_Index, "OnStart");
}

double TweenCore::TotalDuration(uint32_t i_Index) const {
  const TweenHot& h = m_Hot[i_Index];
  // Tested before the loop count, so an endless tween of zero length totals 0 and not infinity.
  if (h.Duration <= 0.0f) return 0.0;
  if (h.Loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(h.Duration) * h.Loops;
}

void TweenCore::GotoInternal(uint32_t i_Index, double i_Position, eGoto i_Mode) {
  TweenHot* h = &m_Hot[i_Index];
  if (!GuardsAlive(*h)) {
    // A child is only skipped; its record stays with the sequence and is recycled along with it.
    if (!h->IsChild) MarkDead(i_Index, false);
    return;
  }
  const uint32_t generation = h->Generation;
  const double total = TotalDuration(i_Index);
  const double position = std::clamp(i_Position, 0.0, total);
  const double previous = h->Position;
  if (h->Mode == eTweenMode::Sequence) {
    SequenceGoto(i_Index, previous, position, i_Mode);
  } else {
    // Apply reads the position from the record, so it has to be stored first.
    h->Position = position;
    Apply(i_Index);
  }
  if (!IsAlive(i_Index, generation)) return;
  h = &m_Hot[i_Index];
  if (i_Mode == eGoto::Play) {
    if (h->HasOnUpdate) {
      Fire(&TweenCold::OnUpdate, i_Index, "OnUpdate");
      if (!IsAlive(i_Index, generation)) return;
      h = &m_Hot[i_Index];
    }
    if (h->HasOnStepComplete && h->Duration > 0.0f) {
      const double loop = static_cast<double>(h->Duration);
      const double before = std::floor(previous / loop);
      // Counts finished loops. With three loops of 1 s, going from 0.9 to 2.1 gives 0 and 2 and
      // fires once, not twice. At the end the count is rounded to 3, so the last loop is counted
      // too.
      const double after = position >= total - k_EndEpsilon ? std::round(total / loop) : std::floor(position / loop);
      if (after > before) {
        Fire(&TweenCold::OnStepComplete, i_Index, "OnStepComplete");
        if (!IsAlive(i_Index, generation)) return;
        h = &m_Hot[i_Index];
      }
    }
  }
  // An endless tween has no end here; Complete calls ReachEnd for it directly.
  const bool atEnd = std::isfinite(total) && position >= total - k_EndEpsilon;
  if (!atEnd) {
    // Moving back from the end re-arms completion.
    h->ReachedEnd = false;
  } else if (!h->ReachedEnd) {
    // A child records its end even on a seek, so OnComplete does not fire later for a stretch that
    // was skipped silently. A root sought to its end stays open and completes on its next played
    // step.
    if (h->IsChild)
      ReachEnd(i_Index, i_Mode);
    else if (i_Mode == eGoto::Play)
      ReachEnd(i_Index, i_Mode);
  }
}

void TweenCore::ReachEnd(uint32_t i_Index, eGoto i_Mode) {
  TweenHot& h = m_Hot[i_Index];
  // Set before OnComplete runs, so that moving to the end again from inside the callback does not
  // complete it twice.
  h.ReachedEnd = true;
  if (h.IsChild) {
    if (i_Mode == eGoto::Play) Fire(&TweenCold::OnComplete, i_Index, "OnComplete");
    return;
  }
  // Set before the callback, so a Restart from inside OnComplete puts it back to Playing and the
  // check below spares the tween.
  h.State = eTweenState::Completed;
  const uint32_t generation = h.Generation;
  if (i_Mode == eGoto::Play) Fire(&TweenCold::OnComplete, i_Index, "OnComplete");
  // OnComplete may have restarted or killed it.
  if (IsAlive(i_Index, generation) && m_Hot[i_Index].State == eTweenState::Completed && m_Hot[i_Index].AutoKill)
    MarkDead(i_Index, true);
}

float TweenCore::Eased(uint32_t i_Index, float i_T) {
  const TweenHot& h = m_Hot[i_Index];
  if (!h.HasCurve) return Evaluate(h.Ease, i_T, h.EaseParam, h.EasePeriod);
  // Starts as linear progress, which remains the result if the curve throws; a NaN or infinite
  // result is replaced by it as well.
  float value = i_T;
  Guarded("Ease", [&] { value = m_Cold[i_Index].Curve(std::clamp(i_T, 0.0f, 1.0f)); });
  return std::isfinite(value) ? value : i_T;
}

glm::vec4 TweenCore::Read(uint32_t i_Index) {
  const TweenHot& h = m_Hot[i_Index];
  const Transform* t = h.TransformTarget;
  switch (h.Target) {
    case eTweenTarget::Custom: {
      // Used when there is no getter or it throws.
      glm::vec4 value = h.From;
      if (m_Cold[i_Index].Get) Guarded("Get", [&] { value = m_Cold[i_Index].Get(); });
      return value;
    }
    case eTweenTarget::Position: return {t->Position(), 0.0f};
    case eTweenTarget::LocalPosition: return {t->LocalPosition(), 0.0f};
    case eTweenTarget::LocalScale: return {t->LocalScale(), 0.0f};
    case eTweenTarget::Rotation: return FromQuat(t->Rotation());
    case eTweenTarget::LocalRotation: return FromQuat(t->LocalRotation());
  }
  return h.From;
}

void TweenCore::Apply(uint32_t i_Index) {
  // Where in which loop, and which way the loop runs.
  int64_t loop = 0;
  float local = 1.0f;
  {
    const TweenHot& h = m_Hot[i_Index];
    if (h.Duration > 0.0f) {
      const double q = h.Position / static_cast<double>(h.Duration);
      loop = static_cast<int64_t>(std::floor(q));
      // The exact end belongs to the last loop: three loops of 2 s at position 6 give q = 3, which
      // becomes loop 2 at 1.0 and not loop 3 at 0.0.
      if (h.Loops > 0 && loop >= h.Loops) {
        loop = h.Loops - 1;
        local = 1.0f;
      } else {
        local = static_cast<float>(q - static_cast<double>(loop));
      }
    } else if (h.Loops > 0) {
      // Zero length shows the end of the last loop; for a yoyo with an even loop count that is the
      // start value.
      loop = h.Loops - 1;
    }
    // Flipped before easing, so the way back retraces the same eased path.
    if (h.LoopType == eLoopType::Yoyo && (loop & 1)) local = 1.0f - local;
  }
  const float e = Eased(i_Index, local);
  const TweenHot& h = m_Hot[i_Index];  // a custom curve is user code: look again
  // Finished loops shift the value on: from 0 to 10 in loop 2 at e = 0.5 gives 10 * 2.5 = 25.
  const float k = h.LoopType == eLoopType::Incremental ? static_cast<float>(loop) : 0.0f;

  glm::vec4 value;
  switch (h.Mode) {
    case eTweenMode::Lerp: value = h.From + (h.To - h.From) * (e + k); break;
    case eTweenMode::Slerp: {
      const glm::quat from = ToQuat(h.From);
      const glm::quat to = ToQuat(h.To);
      // slerp covers a single step; later incremental loops raise the step rotation to a power, so
      // a 90 degree step with k = 2 and e = 0.5 reaches 225 degrees.
      value = FromQuat(k == 0.0f ? glm::slerp(from, to, e) : from * QuatPower(glm::inverse(from) * to, k + e));
      break;
    }
    case eTweenMode::EulerAdd: {
      const glm::vec3 change(h.To);
      glm::quat q = ToQuat(h.From);
      // Whole loops may use the short-way power because k is an integer: 270 degrees counts as
      // -90, and twice either one ends in the same orientation.
      if (k != 0.0f) q = q * QuatPower(QuatFromEuler(change), k);
      // The angles are scaled before conversion, so 720 degrees really turns twice; converted
      // first, it would be no rotation at all.
      value = FromQuat(q * QuatFromEuler(change * e));
      break;
    }
    case eTweenMode::Punch: value = h.From + h.To * PunchCurve(e, h.Vibrato, h.Elasticity); break;
    case eTweenMode::PunchEuler:
      value = FromQuat(ToQuat(h.From) * QuatFromEuler(glm::vec3(h.To) * PunchCurve(e, h.Vibrato, h.Elasticity)));
      break;
    // Start has already replaced EulerTo, and a sequence has no value of its own to write.
    case eTweenMode::EulerTo:
    case eTweenMode::Sequence: return;
  }

  Transform* target = h.TransformTarget;
  switch (h.Target) {
    case eTweenTarget::Custom:
      if (m_Cold[i_Index].Set) Guarded("Set", [&] { m_Cold[i_Index].Set(value); });
      break;
    case eTweenTarget::Position:
      // Axes outside the mask are taken from the transform as it is now, so other tweens or game
      // code can drive them at the same time.
      target->SetPosition(AllAxes(h.AxisMask) ? glm::vec3(value) : Masked(target->Position(), value, h.AxisMask));
      break;
    case eTweenTarget::LocalPosition:
      target->SetLocalPosition(AllAxes(h.AxisMask) ? glm::vec3(value)
                                                   : Masked(target->LocalPosition(), value, h.AxisMask));
      break;
    case eTweenTarget::LocalScale:
      target->SetLocalScale(AllAxes(h.AxisMask) ? glm::vec3(value) : Masked(target->LocalScale(), value, h.AxisMask));
      break;
    case eTweenTarget::Rotation:
      target->SetRotation(ToQuat(value));  // normalised by the transform
      break;
    case eTweenTarget::LocalRotation:
      target->SetLocalRotation(ToQuat(value));
      break;
  }
}

// ---- Sequences ------------------------------------------------------------------------------

void TweenCore::SequenceGoto(uint32_t i_Index, double i_From, double i_To, eGoto i_Mode) {
  const uint32_t generation = m_Hot[i_Index].Generation;
  const double duration = m_Hot[i_Index].Duration;
  m_Hot[i_Index].Position = i_To;
  if (duration <= 0.0) {
    // An empty or zero-length sequence still renders time 0, so items placed there run.
    RenderSequence(i_Index, 0.0, 0.0, i_Mode);
    return;
  }
  const int32_t loops = m_Hot[i_Index].Loops;
  const bool yoyo = m_Hot[i_Index].LoopType == eLoopType::Yoyo;
  // Maps the exact end into the last loop: three loops of 2 s at p = 6 give loop 2, where timeOf
  // yields 2 and not 0.
  auto loopOf = [&](double p) {
    auto l = static_cast<int64_t>(std::floor(p / duration));
    if (loops > 0 && l >= loops) l = loops - 1;
    return l;
  };
  auto backwards = [&](int64_t l) { return yoyo && (l & 1); };
  // Time on the sequence's own track, mirrored on odd yoyo loops: with 2 s loops, p = 2.5 is 0.5 s
  // into loop 1 and maps to 1.5.
  auto timeOf = [&](double p) {
    const int64_t l = loopOf(p);
    const double local = std::clamp(p - static_cast<double>(l) * duration, 0.0, duration);
    return backwards(l) ? duration - local : local;
  };
  auto loopStart = [&](int64_t l) { return backwards(l) ? duration : 0.0; };
  auto loopEnd = [&](int64_t l) { return backwards(l) ? 0.0 : duration; };

  double from = i_From;
  eGoto mode = i_Mode;
  if (i_To < from) {
    if (loopOf(i_To) == loopOf(from)) {
      RenderSequence(i_Index, timeOf(from), timeOf(i_To), mode);
      return;
    }
    // Back across a loop boundary: replay from the start without callbacks.
    RewindSequence(i_Index);
    from = 0.0;
    mode = eGoto::Seek;
  }
  const int64_t first = loopOf(from);
  const int64_t last = loopOf(i_To);
  if (first == last) {
    RenderSequence(i_Index, timeOf(from), timeOf(i_To), mode);
    return;
  }
  RenderSequence(i_Index, timeOf(from), loopEnd(first), mode);
  // A frame rarely spans more than one loop; beyond a few, the loops in between are skipped.
  for (int64_t l = first + 1; l <= last; ++l) {
    if (!IsAlive(i_Index, generation)) return;
    // Going from loop 0 to loop 10 renders loops 1, 2 and 10. Callbacks in the skipped loops do
    // not fire.
    if (l < last && l > first + 2) continue;
    // A restarting sequence jumps back to its start between loops; a yoyo carries on from where it
    // turned.
    if (!yoyo) RewindSequence(i_Index);
    RenderSequence(i_Index, loopStart(l), l == last ? timeOf(i_To) : loopEnd(l), mode);
  }
}

void TweenCore::RenderSequence(uint32_t i_Index, double i_From, double i_To, eGoto i_Mode) {
  const uint32_t generation = m_Hot[i_Index].Generation;
  // Equal times count as forward, so a zero-length step can still fire callbacks and start
  // children.
  const bool forward = i_To >= i_From;
  const size_t count = m_Cold[i_Index].Items.size();
  for (size_t step = 0; step < count; ++step) {
    // Items are in insertion order, not sorted by time. Going backwards reverses it, so where
    // several tweens share a property the earliest added writes last.
    const size_t i = forward ? step : count - 1 - step;
    SequenceItem& item = m_Cold[i_Index].Items[i];
    const double time = item.Time;
    const uint32_t child = item.Child;
    if (child == k_NoTween) {
      if (!forward) {
        // Going back past a callback re-arms it; callbacks themselves run only on the way forward.
        if (i_To < time) item.Fired = false;
        continue;
      }
      if (item.Fired || i_To < time) continue;
      // Marked on a seek as well, so a callback that was jumped over does not fire on the next
      // played step.
      item.Fired = true;
      if (i_Mode != eGoto::Play || !item.Callback) continue;
      std::function<void()> callback;
      callback.swap(item.Callback);
      Guarded("SequenceCallback", callback);
      if (!IsAlive(i_Index, generation)) return;
      // The callback may have added items and reallocated the vector, so the item reference is
      // dead and the entry is looked up and checked again.
      auto& items = m_Cold[i_Index].Items;
      if (i < items.size() && items[i].Child == k_NoTween && !items[i].Callback) items[i].Callback.swap(callback);
      continue;
    }
    const double local = i_To - time;
    TweenHot& c = m_Hot[child];
    if (local < 0.0) {
      // The playhead lies before this child, so it is silently put back to its start. ReachedEnd
      // covers zero-length children, whose position is 0 even when finished.
      if (c.Started && (c.Position > 0.0 || c.ReachedEnd)) GotoInternal(child, 0.0, eGoto::Seek);
      continue;
    }
    // A child that lost its target is passed over while the rest of the sequence plays on.
    if (!GuardsAlive(c)) continue;
    bool fresh = false;
    if (!c.Started) {
      Start(child, i_Mode == eGoto::Play);
      if (!IsAlive(i_Index, generation)) return;
      fresh = true;
    }
    // A finished child is held at its end. Its position then stops changing, so it is not applied
    // again and cannot overwrite a later tween of the same property.
    const double position = std::min(local, TotalDuration(child));
    // A newly started child may stand at position 0, equal to its stored one; without the fresh
    // flag its first value, or a zero-length child's end value, would not be written.
    if (fresh || position != m_Hot[child].Position) GotoInternal(child, position, i_Mode);
    if (!IsAlive(i_Index, generation)) return;
  }
}

void TweenCore::RewindSequence(uint32_t i_Index) {
  // Reverse order, so the first tween of a property leaves its start value last.
  for (size_t i = m_Cold[i_Index].Items.size(); i-- > 0;) {
    SequenceItem& item = m_Cold[i_Index].Items[i];
    if (item.Child == k_NoTween) {
      item.Fired = false;
      continue;
    }
    const uint32_t child = item.Child;
    if (m_Hot[child].Started) GotoInternal(child, 0.0, eGoto::Seek);
    // Cleared by hand because a zero-length child is at its end even at position 0 and has just
    // set the flag again.
    m_Hot[child].ReachedEnd = false;
  }
}

bool TweenCore::AddToSequence(uint32_t i_Sequence, uint32_t i_Child, float i_Time) {
  if (i_Sequence == i_Child) {
    Log::Error("Sequence: a sequence cannot contain itself");
    return false;
  }
  TweenHot& c = m_Hot[i_Child];
  if (c.IsChild) {
    Log::Error("Sequence: that tween already belongs to a sequence");
    return false;
  }
  // Walks up the parents to refuse a cycle, which would make Recycle recurse without end.
  for (uint32_t p = i_Sequence; p != k_NoTween; p = m_Cold[p].Parent) {
    if (p == i_Child) {
      Log::Error("Sequence: a sequence cannot contain one of its own parents");
      return false;
    }
  }
  // An infinite child would make the sequence's own duration infinite.
  if (c.Loops < 0) {
    Log::Warning("Sequence: an endless tween inside a sequence plays once");
    c.Loops = 1;
  }
  c.IsChild = true;
  // The child's delay becomes part of its place in the sequence: inserted at 2 with a delay of
  // 0.5, it starts at 2.5. It is then zeroed so that it does not count twice.
  const float time = std::max(0.0f, i_Time) + c.Delay;
  c.Delay = c.DelayLeft = 0.0f;
  m_Cold[i_Child].Parent = i_Sequence;
  m_Cold[i_Sequence].Items.push_back(SequenceItem{time, i_Child, {}, false});
  // Kept without the delay, so a joined tween lines up with the insertion point and not with the
  // delayed start.
  m_Cold[i_Sequence].LastInsertTime = std::max(0.0f, i_Time);
  m_NeedsCompaction = true;
  // The length is taken as it is now, after the loop count was settled: two loops of 0.5 s
  // starting at 2.5 extend the sequence to 3.5.
  ExtendSequence(i_Sequence, time + static_cast<float>(TotalDuration(i_Child)));
  return true;
}

void TweenCore::AddCallback(uint32_t i_Sequence, float i_Time, std::function<void()> i_Callback) {
  const float time = std::max(0.0f, i_Time);
  m_Cold[i_Sequence].Items.push_back(SequenceItem{time, k_NoTween, std::move(i_Callback), false});
  ExtendSequence(i_Sequence, time);
}

void TweenCore::AppendInterval(uint32_t i_Sequence, float i_Seconds) {
  // Adds no item; only the end moves, and with it the place where something appended next would
  // go.
  ExtendSequence(i_Sequence, m_Hot[i_Sequence].Duration + std::max(0.0f, i_Seconds));
}

void TweenCore::ExtendSequence(uint32_t i_Sequence, float i_End) {
  // A longer child makes every enclosing sequence longer too.
  for (uint32_t s = i_Sequence; s != k_NoTween;) {
    TweenHot& h = m_Hot[s];
    // Durations only grow. If this level is already long enough, its parents need no change
    // either.
    if (i_End <= h.Duration) return;
    h.Duration = i_End;
    const uint32_t parent = m_Cold[s].Parent;
    if (parent == k_NoTween) return;
    float start = 0.0f;
    for (const SequenceItem& item : m_Cold[parent].Items)
      if (item.Child == s) start = item.Time;
    // The parent must hold all loops: a child sequence at 1 s that grew to 2 s and loops three
    // times ends at 7.
    i_End = start + static_cast<float>(TotalDuration(s));
    s = parent;
  }
}

// ---- Control --------------------------------------------------------------------------------

void TweenCore::Play(uint32_t i_Index) {
  // Resumes only a paused tween; a completed one needs Restart or Goto.
  if (m_Hot[i_Index].State == eTweenState::Paused) m_Hot[i_Index].State = eTweenState::Playing;
}

void TweenCore::Pause(uint32_t i_Index) {
  if (m_Hot[i_Index].State == eTweenState::Playing) m_Hot[i_Index].State = eTweenState::Paused;
}

void TweenCore::Restart(uint32_t i_Index, bool i_IncludeDelay) {
  const uint32_t generation = m_Hot[i_Index].Generation;
  if (m_Hot[i_Index].Started) {
    // Writes the start value back without callbacks. Started stays true, so From and To keep their
    // first captured values and OnStart does not fire again.
    GotoInternal(i_Index, 0.0, eGoto::Seek);
    if (!IsAlive(i_Index, generation)) return;
  }
  TweenHot& h = m_Hot[i_Index];
  h.Position = 0.0;
  h.ReachedEnd = false;
  h.DelayLeft = i_IncludeDelay ? h.Delay : 0.0f;
  h.State = eTweenState::Playing;
}

void TweenCore::Goto(uint32_t i_Index, double i_Position, bool i_AndPlay) {
  const uint32_t generation = m_Hot[i_Index].Generation;
  if (!m_Hot[i_Index].Started) {
    // From and To must exist before a position can be applied, so OnStart fires here even though
    // the move itself is silent.
    Start(i_Index, true);
    if (!IsAlive(i_Index, generation)) return;
  }
  GotoInternal(i_Index, std::max(0.0, i_Position), eGoto::Seek);
  if (!IsAlive(i_Index, generation)) return;
  TweenHot& h = m_Hot[i_Index];
  h.DelayLeft = 0.0f;
  // Set last, which also reopens a completed tween.
  h.State = i_AndPlay ? eTweenState::Playing : eTweenState::Paused;
}

void TweenCore::Complete(uint32_t i_Index) {
  if (m_Hot[i_Index].State == eTweenState::Completed) return;
  const uint32_t generation = m_Hot[i_Index].Generation;
  if (!m_Hot[i_Index].Started) {
    Start(i_Index, true);
    if (!IsAlive(i_Index, generation)) return;
  }
  const TweenHot& h = m_Hot[i_Index];
  double end = TotalDuration(i_Index);
  if (!std::isfinite(end)) {
    // Endless: the end of the current cycle (a yoyo cycle is there and back).
    const double cycle = static_cast<double>(h.Duration) * (h.LoopType == eLoopType::Yoyo ? 2.0 : 1.0);
    // With a 1 s yoyo at 2.3 the cycle is 2 s, ceil(1.15) is 2 and the end is 4. The lower bound
    // of 1 makes a tween still at position 0 play a full cycle.
    end = std::max(1.0, std::ceil(h.Position / cycle)) * cycle;
  }
  GotoInternal(i_Index, end, eGoto::Play);
  // Needed for endless tweens, whose end GotoInternal does not recognise.
  if (IsAlive(i_Index, generation) && !m_Hot[i_Index].ReachedEnd) ReachEnd(i_Index, eGoto::Play);
}

void TweenCore::Kill(uint32_t i_Index, bool i_Complete) {
  const uint32_t generation = m_Hot[i_Index].Generation;
  if (i_Complete) {
    Complete(i_Index);
    // Completing an AutoKill tween has already killed it and fired OnKill.
    if (!IsAlive(i_Index, generation)) return;
  }
  MarkDead(i_Index, true);
}

// ---- Queries --------------------------------------------------------------------------------

int TweenCore::KillMatching(const std::function<bool(uint32_t)>& i_Match, bool i_Complete) {
  return ForEachMatching(i_Match, [&](uint32_t index) { Kill(index, i_Complete); });
}

int TweenCore::ForEachMatching(const std::function<bool(uint32_t)>& i_Match,
                               const std::function<void(uint32_t)>& i_Action) {
  int touched = 0;
  const size_t count = m_Active.size();  // tweens made by callbacks meanwhile are left alone
  for (size_t i = 0; i < count; ++i) {
    const uint32_t index = m_Active[i];
    const TweenHot& h = m_Hot[index];
    if (h.State == eTweenState::Dead || h.State == eTweenState::Free || h.IsChild) continue;
    // Tweens that lost their target are marked dead here too, without being matched or counted.
    if (!GuardsAlive(h)) {
      MarkDead(index, false);
      continue;
    }
    if (!i_Match(index)) continue;
    // Counted before the action, so a tween that the action kills is still included.
    ++touched;
    i_Action(index);
  }
  return touched;
}

bool TweenCore::AnyMatching(const std::function<bool(uint32_t)>& i_Match) const {
  for (uint32_t index : m_Active) {
    const TweenHot& h = m_Hot[index];
    // Completed tweens that were kept do not count here, unlike in ForEachMatching. The method is
    // const, so lost targets are only passed over.
    if ((h.State == eTweenState::Playing || h.State == eTweenState::Paused) && !h.IsChild && GuardsAlive(h) &&
        i_Match(index))
      return true;
  }
  return false;
}

bool TweenCore::MatchesObject(uint32_t i_Index, const Object* i_Object) const {
  // Null is refused up front, so it never selects a tween whose target or id object is unset.
  if (!i_Object) return false;
  const TweenCold& c = m_Cold[i_Index];
  return c.Target.Get() == i_Object || c.IdObject.Get() == i_Object;
}

bool TweenCore::MatchesId(uint32_t i_Index, int i_Id) const {
  const TweenCold& c = m_Cold[i_Index];
  // The flag tells an id of 0 from no id at all.
  return c.HasIntId && c.IntId == i_Id;
}

size_t TweenCore::LiveCount() const {
  size_t live = 0;
  for (uint32_t index : m_Active) {
    const TweenHot& h = m_Hot[index];
    // Paused and completed tweens count; those whose target is gone do not, even before an update
    // has marked them dead.
    if (h.State != eTweenState::Dead && h.State != eTweenState::Free && !h.IsChild && GuardsAlive(h)) ++live;
  }
  return live;
}

}  // namespace engine::detail
