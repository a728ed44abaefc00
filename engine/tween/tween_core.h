#pragma once
// Internal to engine/tween: the tween pool and its update. Game code uses tween.h.
//
// Design notes.
// - Records live in a pool: hot data (what the per-frame update reads) in one contiguous vector,
//   cold data (callbacks, handles, sequence items) in a deque whose elements never move, so a
//   callback that creates tweens never pulls its own storage away.
// - A record is reached by index + generation; handles hold both and a weak pointer to the core,
//   so they read empty after the tween ended or the world went away.
// - Killed records stay "Dead" until the end of the next update, when they leave the active list
//   and their slot is recycled: a slot is never reused while the update may still visit it, and no
//   callback object is destroyed while it may be running.
// - Plain transform tweens write their transform directly; only custom tweens call a setter.
#include "engine/core/object.h"
#include "engine/tween/ease.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace engine {

class Transform;
enum class eLoopType : uint8_t { Restart, Yoyo, Incremental };
enum class eTweenUpdate : uint8_t { Normal, Fixed };

namespace detail {

inline constexpr uint32_t k_NoTween = std::numeric_limits<uint32_t>::max();

enum class eTweenMode : uint8_t {
  Lerp,        // component-wise from → to
  Slerp,       // quaternion, shortest arc
  EulerTo,     // Euler degrees given; becomes Slerp (absolute) or EulerAdd (relative) at start
  EulerAdd,    // from × rotation(change × e): turns of any size, around the local axes
  Punch,       // from + value × punch curve: ends exactly at from
  PunchEuler,  // from × rotation(value × punch curve)
  Sequence,
};
enum class eTweenTarget : uint8_t { Custom, Position, LocalPosition, LocalScale, Rotation, LocalRotation };
enum class eTweenState : uint8_t { Free, Playing, Paused, Completed, Dead };

struct TweenHot {
  uint32_t Generation = 1;
  eTweenState State = eTweenState::Free;
  eTweenMode Mode = eTweenMode::Lerp;
  eTweenTarget Target = eTweenTarget::Custom;
  eEase Ease = eEase::Unset;
  eLoopType LoopType = eLoopType::Restart;
  eTweenUpdate Update = eTweenUpdate::Normal;
  uint8_t AxisMask = 0xF;  // vector targets of a transform: components this tween writes
  bool Started = false;
  bool Relative = false;
  bool Unscaled = false;
  bool AutoKill = true;
  bool ReachedEnd = false;
  bool IsChild = false;
  bool HasCurve = false;
  bool HasOnUpdate = false;
  bool HasOnStepComplete = false;
  int32_t Loops = 1;  // -1: endless
  int32_t Vibrato = 10;
  float Elasticity = 1.0f;
  float Duration = 0.0f;  // one loop, seconds
  float Delay = 0.0f;
  float DelayLeft = 0.0f;
  float EaseParam = 0.0f;
  float EasePeriod = 0.0f;
  double Position = 0.0;  // seconds played since the delay ended, across loops
  glm::vec4 Value{0.0f};  // as given: end value, offset, punch or Euler degrees
  glm::vec4 From{0.0f};
  glm::vec4 To{0.0f};
  Transform* TransformTarget = nullptr;
  const ObjectAnchor* Guard1 = nullptr;  // target
  const ObjectAnchor* Guard2 = nullptr;  // id object
};

struct SequenceItem {
  float Time = 0.0f;
  uint32_t Child = k_NoTween;
  std::function<void()> Callback;
  bool Fired = false;
};

struct TweenCold {
  Ref<Object> Target;
  Ref<Object> IdObject;
  int IntId = 0;
  bool HasIntId = false;
  std::function<glm::vec4()> Get;
  std::function<void(const glm::vec4&)> Set;
  EaseCurve Curve;
  std::function<void()> OnStart, OnUpdate, OnStepComplete, OnComplete, OnKill;
  std::vector<SequenceItem> Items;
  float LastInsertTime = 0.0f;  // where Join places the next tween
  uint32_t Parent = k_NoTween;
};

class TweenCore {
 public:
  TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // Creation; the record starts playing at the next update.
  uint32_t Create(eTweenMode i_Mode, eTweenTarget i_Target, const glm::vec4& i_Value, float i_Duration);
  uint32_t CreateSequence();
  TweenHot& Hot(uint32_t i_Index) { return m_Hot[i_Index]; }
  TweenCold& Cold(uint32_t i_Index) { return m_Cold[i_Index]; }
  uint32_t Generation(uint32_t i_Index) const { return m_Hot[i_Index].Generation; }
  // A live record with that generation (playing, paused, completed, not killed).
  bool IsLive(uint32_t i_Index, uint32_t i_Generation) const;
  void SetTarget(uint32_t i_Index, Object* i_Target);
  void SetIdObject(uint32_t i_Index, Object* i_Id);
  void SetUpdate(uint32_t i_Index, eTweenUpdate i_Update, bool i_Unscaled);

  // Frame.
  void Update(eTweenUpdate i_Slot, float i_ScaledDelta, float i_UnscaledDelta);

  // Control of one root record.
  void Play(uint32_t i_Index);
  void Pause(uint32_t i_Index);
  void Restart(uint32_t i_Index, bool i_IncludeDelay);
  void Goto(uint32_t i_Index, double i_Position, bool i_AndPlay);
  void Complete(uint32_t i_Index);
  void Kill(uint32_t i_Index, bool i_Complete);
  double TotalDuration(uint32_t i_Index) const;

  // Sequences.
  bool AddToSequence(uint32_t i_Sequence, uint32_t i_Child, float i_Time);
  void AddCallback(uint32_t i_Sequence, float i_Time, std::function<void()> i_Callback);
  void AppendInterval(uint32_t i_Sequence, float i_Seconds);

  // Queries and bulk control over root records.
  int KillMatching(const std::function<bool(uint32_t)>& i_Match, bool i_Complete);
  int ForEachMatching(const std::function<bool(uint32_t)>& i_Match, const std::function<void(uint32_t)>& i_Action);
  bool AnyMatching(const std::function<bool(uint32_t)>& i_Match) const;
  bool MatchesObject(uint32_t i_Index, const Object* i_Object) const;
  bool MatchesId(uint32_t i_Index, int i_Id) const;
  size_t LiveCount() const;

 private:
  enum class eGoto { Play, Seek };

  bool IsAlive(uint32_t i_Index, uint32_t i_Generation) const {
    const TweenHot& h = m_Hot[i_Index];
    return h.Generation == i_Generation && h.State != eTweenState::Dead && h.State != eTweenState::Free;
  }
  static bool GuardsAlive(const TweenHot& i_Hot) {
    return (!i_Hot.Guard1 || i_Hot.Guard1->Target) && (!i_Hot.Guard2 || i_Hot.Guard2->Target);
  }
  uint32_t Allocate();
  void Advance(uint32_t i_Index, float i_Delta);
  void Start(uint32_t i_Index, bool i_Fire);
  void GotoInternal(uint32_t i_Index, double i_Position, eGoto i_Mode);
  void SequenceGoto(uint32_t i_Index, double i_From, double i_To, eGoto i_Mode);
  void RenderSequence(uint32_t i_Index, double i_From, double i_To, eGoto i_Mode);
  void RewindSequence(uint32_t i_Index);
  void ReachEnd(uint32_t i_Index, eGoto i_Mode);
  void Apply(uint32_t i_Index);
  glm::vec4 Read(uint32_t i_Index);
  float Eased(uint32_t i_Index, float i_T);
  void MarkDead(uint32_t i_Index, bool i_FireKill);
  void Recycle(uint32_t i_Index);
  void Fire(std::function<void()> TweenCold::*i_Callback, uint32_t i_Index, const char* i_Name);
  void ExtendSequence(uint32_t i_Sequence, float i_End);

  std::vector<TweenHot> m_Hot;
  std::deque<TweenCold> m_Cold;
  std::vector<uint32_t> m_Free;
  std::vector<uint32_t> m_Active;  // root records, in creation order
  std::vector<uint32_t> m_Dead;    // recycled at the end of the next update
  bool m_NeedsCompaction = false;
  bool m_HasFixed = false;
};

// Punch curve: starts and ends at 0, first lobe reaches +1, later lobes alternate and decay;
// lobes against the punch are scaled by i_Elasticity (0…1).
float PunchCurve(float i_T, int i_Vibrato, float i_Elasticity);

}  // namespace detail
}  // namespace engine
