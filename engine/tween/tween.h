#pragma once
// Tweens: values that move over time with an ease curve, driven by the current world's
// TweenSystem after Update (delayed calls and routines run just before).
//
//   Tween::Move(t, {0, 1, 0}, 0.5f).SetEase(eEase::OutBack).SetDelay(0.1f).SetId(-80)
//       .OnComplete([] { ... });
//
// Lifetime: a tween starts at the next tween update, captures its start value when its delay
// ends, and is killed when it completes (unless SetAutoKill(false)). A handle is weak: once the
// tween ended every call on it does nothing and the queries read false / 0.
// Target: the object a tween acts on (the transform of the helpers, the widget of the interface
// helpers, or SetTarget). The int id and the id object (SetId) only name the tween for Kill and
// friends. When the target or the id object is destroyed the tween is killed without completing
// and without calling any of its callbacks, so a callback never reaches a destroyed object.
// Options are meant to be set right after creation; changing them later applies from then on.
// Callbacks may create, kill or complete tweens (also their own); new tweens start next update.
// Exceptions thrown by callbacks are logged and swallowed.
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_core.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <type_traits>

namespace engine {

class Transform;
class World;

// Values a tween can carry.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
                     std::same_as<T, glm::vec4> || std::same_as<T, glm::quat>;

// Handle to one tween or sequence: controls and queries. Cheap to copy; safe after the end.
class TweenHandleBase {
 public:
  TweenHandleBase() = default;

  bool IsActive() const;    // exists: playing, paused, or completed and kept (SetAutoKill(false))
  bool IsPlaying() const;   // active, not paused, not at its end (its start delay counts as playing)
  bool IsComplete() const;  // reached its end and still kept
  explicit operator bool() const { return IsActive(); }
  // Unit: seconds. With loops included an endless tween reports infinity.
  float Duration(bool i_IncludeLoops = true) const;
  float Elapsed(bool i_IncludeLoops = true) const;
  int CompletedLoops() const;

  void Play();
  void Pause();
  void Restart(bool i_IncludeDelay = true);
  // Jumps to i_Seconds after the start (loops counted, delay skipped) without calling callbacks.
  void Goto(float i_Seconds, bool i_AndPlay = false);
  // Jumps to the end value (an endless tween: the end of its current cycle) and calls OnComplete.
  void Complete();
  void Kill(bool i_Complete = false);

  friend bool operator==(const TweenHandleBase& a, const TweenHandleBase& b) {
    return a.m_Index == b.m_Index && a.m_Generation == b.m_Generation && !a.m_Core.owner_before(b.m_Core) &&
           !b.m_Core.owner_before(a.m_Core);
  }

 protected:
  // The core while the record is live, or null.
  std::shared_ptr<detail::TweenCore> Lock() const;
  // Runs i_Change on the record when it is live.
  void Change(const std::function<void(detail::TweenCore&, uint32_t)>& i_Change) const;

  void DoSetEase(eEase i_Ease, float i_Param, float i_Period) const;
  void DoSetCurve(EaseCurve i_Curve) const;
  void DoSetDelay(float i_Seconds) const;
  void DoSetLoops(int i_Loops, eLoopType i_Type) const;
  void DoSetRelative(bool i_Relative) const;
  void DoSetId(int i_Id) const;
  void DoSetIdObject(Object* i_Id) const;
  void DoSetTarget(Object* i_Target) const;
  void DoSetUpdate(eTweenUpdate i_Update, bool i_Unscaled) const;
  void DoSetAutoKill(bool i_AutoKill) const;
  void DoSetPunch(int i_Vibrato, float i_Elasticity) const;
  enum class eCallback { Start, Update, StepComplete, Complete, Kill };
  void DoSetCallback(eCallback i_Which, std::function<void()> i_Callback) const;

  std::weak_ptr<detail::TweenCore> m_Core;
  uint32_t m_Index = detail::k_NoTween;
  uint32_t m_Generation = 0;

  friend class Tween;
  friend class Sequence;
};

// The fluent options, returning the handle's own type so chains keep it.
template <class Derived>
class TweenOptions : public TweenHandleBase {
 public:
  // i_Param: overshoot of Back, amplitude of Elastic; i_Period: period of Elastic (0: defaults).
  Derived& SetEase(eEase i_Ease, float i_Param = 0.0f, float i_Period = 0.0f) {
    DoSetEase(i_Ease, i_Param, i_Period);
    return Self();
  }
  Derived& SetEase(EaseCurve i_Curve) {
    DoSetCurve(std::move(i_Curve));
    return Self();
  }
  // Unit: seconds, before the first loop only.
  Derived& SetDelay(float i_Seconds) {
    DoSetDelay(i_Seconds);
    return Self();
  }
  // i_Loops: number of plays (-1 endless; 0 counts as 1). Incremental adds the change each loop.
  Derived& SetLoops(int i_Loops, eLoopType i_Type = eLoopType::Restart) {
    DoSetLoops(i_Loops, i_Type);
    return Self();
  }
  // The end value becomes start + given value (rotations: start × given rotation).
  Derived& SetRelative(bool i_Relative = true) {
    DoSetRelative(i_Relative);
    return Self();
  }
  Derived& SetId(int i_Id) {
    DoSetId(i_Id);
    return Self();
  }
  // Names the tween by an object (usually the component that owns it); also guards it.
  Derived& SetId(Object* i_Id) {
    DoSetIdObject(i_Id);
    return Self();
  }
  // The object the tween acts on: Kill(target) finds it, and its destruction ends the tween.
  Derived& SetTarget(Object* i_Target) {
    DoSetTarget(i_Target);
    return Self();
  }
  // Unscaled: runs on real time (time scale and pause of the game do not slow it).
  Derived& SetUpdate(bool i_Unscaled) {
    DoSetUpdate(eTweenUpdate::Normal, i_Unscaled);
    return Self();
  }
  // Fixed: advances in the physics step (always scaled).
  Derived& SetUpdate(eTweenUpdate i_Update, bool i_Unscaled = false) {
    DoSetUpdate(i_Update, i_Unscaled);
    return Self();
  }
  // Kept after completion (for Restart / Goto) until killed.
  Derived& SetAutoKill(bool i_AutoKill) {
    DoSetAutoKill(i_AutoKill);
    return Self();
  }
  // Called when the delay has ended and the start value is taken.
  Derived& OnStart(std::function<void()> i_Callback) { return Set(eCallback::Start, std::move(i_Callback)); }
  // Called after every step that changed the value.
  Derived& OnUpdate(std::function<void()> i_Callback) { return Set(eCallback::Update, std::move(i_Callback)); }
  // Called at the end of every loop.
  Derived& OnStepComplete(std::function<void()> i_Callback) {
    return Set(eCallback::StepComplete, std::move(i_Callback));
  }
  Derived& OnComplete(std::function<void()> i_Callback) { return Set(eCallback::Complete, std::move(i_Callback)); }
  // Called when the tween goes away (after completion, or killed), except after a destroyed target.
  Derived& OnKill(std::function<void()> i_Callback) { return Set(eCallback::Kill, std::move(i_Callback)); }

 private:
  Derived& Self() { return static_cast<Derived&>(*this); }
  Derived& Set(eCallback i_Which, std::function<void()> i_Callback) {
    DoSetCallback(i_Which, std::move(i_Callback));
    return Self();
  }
};

class TweenHandle : public TweenOptions<TweenHandle> {
 public:
  TweenHandle() = default;
  TweenHandle(const TweenHandleBase& i_Other) {  // NOLINT(google-explicit-constructor): a sequence is a tween
    static_cast<TweenHandleBase&>(*this) = i_Other;
  }
  // Punch shape (punch tweens only): i_Vibrato oscillations, i_Elasticity 0…1 of the swing back.
  TweenHandle& SetPunch(int i_Vibrato, float i_Elasticity) {
    DoSetPunch(i_Vibrato, i_Elasticity);
    return *this;
  }
};

// A tween made of tweens and callbacks laid out on one timeline; itself a tween (loops, ids,
// kill). The tweens put into it belong to it: their own delay shifts them on the timeline, their
// update settings and endless loops are ignored, and they are controlled through the sequence.
// A Yoyo sequence plays its timeline backwards on odd loops (callbacks fire only forwards);
// Incremental loops behave as Restart. A sequence ignores its own ease.
class Sequence : public TweenOptions<Sequence> {
 public:
  Sequence() = default;
  Sequence& Append(const TweenHandleBase& i_Tween);          // at the end of the timeline
  Sequence& Join(const TweenHandleBase& i_Tween);            // with the previously placed tween
  Sequence& Insert(float i_Time, const TweenHandleBase& i_Tween);
  Sequence& AppendInterval(float i_Seconds);
  Sequence& AppendCallback(std::function<void()> i_Callback);
  Sequence& InsertCallback(float i_Time, std::function<void()> i_Callback);

 private:
  void Add(const TweenHandleBase& i_Tween, float i_Time, bool i_Join, bool i_Append);
};

// Interface members the generic helpers use; any widget type with them works.
template <class T>
concept AnchoredPositionTweenable = requires(T& t, glm::vec2 v) {
  { t.AnchoredPosition() } -> std::convertible_to<glm::vec2>;
  t.SetAnchoredPosition(v);
};
template <class T>
concept AnchoredPosition3DTweenable = requires(T& t, glm::vec3 v) {
  { t.AnchoredPosition3D() } -> std::convertible_to<glm::vec3>;
  t.SetAnchoredPosition3D(v);
};
template <class T>
concept SizeDeltaTweenable = requires(T& t, glm::vec2 v) {
  { t.SizeDelta() } -> std::convertible_to<glm::vec2>;
  t.SetSizeDelta(v);
};
template <class T>
concept ColorTweenable = requires(T& t, glm::vec4 v) {
  { t.Color() } -> std::convertible_to<glm::vec4>;
  t.SetColor(v);
};
// Shared render materials expose their colour as a field.
template <class T>
concept ColorFieldTweenable = !ColorTweenable<T> && requires(T& t) {
  { t.Color } -> std::convertible_to<glm::vec4>;
};
// Groups that fade as a whole.
template <class T>
concept AlphaTweenable = !ColorTweenable<T> && requires(T& t, float v) {
  { t.Alpha() } -> std::convertible_to<float>;
  t.SetAlpha(v);
};
template <class T>
concept FillAmountTweenable = requires(T& t, float v) {
  { t.FillAmount() } -> std::convertible_to<float>;
  t.SetFillAmount(v);
};

// The static facade over the current world's tweens (World::Current()).
class Tween {
 public:
  // Generic: i_Get is read when the delay ends; i_Set receives every new value.
  template <TweenValue V, class G, class S>
    requires std::invocable<S&, V> && std::convertible_to<std::invoke_result_t<G&>, V>
  static TweenHandle To(G i_Get, S i_Set, const V& i_End, float i_Duration) {
    return MakeCustom(
        Pack(i_End), i_Duration, std::same_as<V, glm::quat>,
        [get = std::move(i_Get)]() mutable { return Pack(static_cast<V>(get())); },
        [set = std::move(i_Set)](const glm::vec4& v) mutable { set(Unpack<V>(v)); });
  }

  // Transform helpers. Positions and rotations in world space unless Local; Euler in degrees.
  static TweenHandle Move(Transform& i_Target, const glm::vec3& i_End, float i_Duration);
  static TweenHandle MoveX(Transform& i_Target, float i_End, float i_Duration);
  static TweenHandle MoveY(Transform& i_Target, float i_End, float i_Duration);
  static TweenHandle MoveZ(Transform& i_Target, float i_End, float i_Duration);
  static TweenHandle LocalMove(Transform& i_Target, const glm::vec3& i_End, float i_Duration);
  static TweenHandle LocalMoveX(Transform& i_Target, float i_End, float i_Duration);
  static TweenHandle LocalMoveY(Transform& i_Target, float i_End, float i_Duration);
  static TweenHandle LocalMoveZ(Transform& i_Target, float i_End, float i_Duration);
  static TweenHandle Scale(Transform& i_Target, const glm::vec3& i_End, float i_Duration);  // local scale
  static TweenHandle Scale(Transform& i_Target, float i_End, float i_Duration);
  // Euler: absolute turns take the shortest way to the end rotation; relative ones turn by the
  // given angles around the local axes, whole turns included (a 360° spin spins).
  static TweenHandle Rotate(Transform& i_Target, const glm::vec3& i_EulerDegrees, float i_Duration);
  static TweenHandle Rotate(Transform& i_Target, const glm::quat& i_End, float i_Duration);
  static TweenHandle LocalRotate(Transform& i_Target, const glm::vec3& i_EulerDegrees, float i_Duration);
  static TweenHandle LocalRotate(Transform& i_Target, const glm::quat& i_End, float i_Duration);
  // Punches work on the local values, swing around the start and end exactly on it.
  static TweenHandle PunchPosition(Transform& i_Target, const glm::vec3& i_Punch, float i_Duration, int i_Vibrato = 10,
                                   float i_Elasticity = 1.0f);
  static TweenHandle PunchScale(Transform& i_Target, const glm::vec3& i_Punch, float i_Duration, int i_Vibrato = 10,
                                float i_Elasticity = 1.0f);
  static TweenHandle PunchRotation(Transform& i_Target, const glm::vec3& i_PunchDegrees, float i_Duration,
                                   int i_Vibrato = 10, float i_Elasticity = 1.0f);

  // Interface helpers; the widget is the target (guarded when it is an Object). A widget that is
  // not an Object can be passed as a shared_ptr, which the tween keeps alive.
  template <class T>
    requires AnchoredPositionTweenable<T>
  static TweenHandle AnchoredPosition(T& i_Target, const glm::vec2& i_End, float i_Duration) {
    return Bound(
        &i_Target, To([p = &i_Target] { return glm::vec2(p->AnchoredPosition()); },
                      [p = &i_Target](glm::vec2 v) { p->SetAnchoredPosition(v); }, i_End, i_Duration));
  }
  template <class T>
    requires AnchoredPosition3DTweenable<T>
  static TweenHandle AnchoredPosition3D(T& i_Target, const glm::vec3& i_End, float i_Duration) {
    return Bound(
        &i_Target, To([p = &i_Target] { return glm::vec3(p->AnchoredPosition3D()); },
                      [p = &i_Target](glm::vec3 v) { p->SetAnchoredPosition3D(v); }, i_End, i_Duration));
  }
  template <class T>
    requires AnchoredPositionTweenable<T>
  static TweenHandle PunchAnchoredPosition(T& i_Target, const glm::vec2& i_Punch, float i_Duration,
                                           int i_Vibrato = 10, float i_Elasticity = 1.0f) {
    TweenHandle h = MakePunch(
        glm::vec4(i_Punch, 0.0f, 0.0f), i_Duration,
        [p = &i_Target] { return glm::vec4(glm::vec2(p->AnchoredPosition()), 0.0f, 0.0f); },
        [p = &i_Target](const glm::vec4& v) { p->SetAnchoredPosition(glm::vec2(v)); });
    h.SetPunch(i_Vibrato, i_Elasticity);
    return Bound(&i_Target, h);
  }
  template <class T>
    requires SizeDeltaTweenable<T>
  static TweenHandle SizeDelta(T& i_Target, const glm::vec2& i_End, float i_Duration) {
    return Bound(&i_Target, To([p = &i_Target] { return glm::vec2(p->SizeDelta()); },
                               [p = &i_Target](glm::vec2 v) { p->SetSizeDelta(v); }, i_End, i_Duration));
  }
  template <class T>
    requires ColorTweenable<T>
  static TweenHandle Color(T& i_Target, const glm::vec4& i_End, float i_Duration) {
    return Bound(&i_Target, To([p = &i_Target] { return glm::vec4(p->Color()); },
                               [p = &i_Target](glm::vec4 v) { p->SetColor(v); }, i_End, i_Duration));
  }
  // Alpha only; the colour's other channels stay as they are at each step.
  template <class T>
    requires ColorTweenable<T>
  static TweenHandle Fade(T& i_Target, float i_Alpha, float i_Duration) {
    return Bound(&i_Target, To([p = &i_Target] { return glm::vec4(p->Color()).a; },
                               [p = &i_Target](float a) {
                                 glm::vec4 c = p->Color();
                                 c.a = a;
                                 p->SetColor(c);
                               },
                               i_Alpha, i_Duration));
  }
  template <class T>
    requires AlphaTweenable<T>
  static TweenHandle Fade(T& i_Target, float i_Alpha, float i_Duration) {
    return Bound(&i_Target, To([p = &i_Target] { return static_cast<float>(p->Alpha()); },
                               [p = &i_Target](float a) { p->SetAlpha(a); }, i_Alpha, i_Duration));
  }
  template <class T>
    requires FillAmountTweenable<T>
  static TweenHandle FillAmount(T& i_Target, float i_End, float i_Duration) {
    return Bound(&i_Target, To([p = &i_Target] { return static_cast<float>(p->FillAmount()); },
                               [p = &i_Target](float v) { p->SetFillAmount(v); }, i_End, i_Duration));
  }
  template <class T>
    requires ColorTweenable<T>
  static TweenHandle Color(const std::shared_ptr<T>& i_Target, const glm::vec4& i_End, float i_Duration) {
    return To([p = i_Target] { return glm::vec4(p->Color()); }, [p = i_Target](glm::vec4 v) { p->SetColor(v); },
              i_End, i_Duration);
  }
  template <class T>
    requires ColorTweenable<T>
  static TweenHandle Fade(const std::shared_ptr<T>& i_Target, float i_Alpha, float i_Duration) {
    return To([p = i_Target] { return glm::vec4(p->Color()).a; },
              [p = i_Target](float a) {
                glm::vec4 c = p->Color();
                c.a = a;
                p->SetColor(c);
              },
              i_Alpha, i_Duration);
  }

  template <class T>
    requires ColorFieldTweenable<T>
  static TweenHandle Color(const std::shared_ptr<T>& i_Target, const glm::vec4& i_End, float i_Duration) {
    return To([p = i_Target] { return glm::vec4(p->Color); }, [p = i_Target](glm::vec4 v) { p->Color = v; }, i_End,
              i_Duration);
  }
  template <class T>
    requires ColorFieldTweenable<T>
  static TweenHandle Fade(const std::shared_ptr<T>& i_Target, float i_Alpha, float i_Duration) {
    return To([p = i_Target] { return glm::vec4(p->Color).a; }, [p = i_Target](float a) { p->Color.a = a; },
              i_Alpha, i_Duration);
  }

  static Sequence CreateSequence();

  // Bulk control over the tweens of the current world (sequences count as one; the tweens
  // inside a sequence are reached through it). Each returns how many tweens it touched.
  static int Kill(int i_Id, bool i_Complete = false);
  static int Kill(const Object* i_TargetOrId, bool i_Complete = false);
  static int KillAll(bool i_Complete = false);
  // Spares every tween whose int id is listed.
  static int KillAll(bool i_Complete, std::span<const int> i_IdsToSpare);
  static int KillAll(bool i_Complete, std::initializer_list<int> i_IdsToSpare) {
    return KillAll(i_Complete, std::span<const int>(i_IdsToSpare.begin(), i_IdsToSpare.size()));
  }
  static int Complete(int i_Id);
  static int Complete(const Object* i_TargetOrId);
  static int Pause(int i_Id);
  static int Play(int i_Id);
  static bool IsTweening(int i_Id);
  static bool IsTweening(const Object* i_TargetOrId);
  static size_t ActiveCount();

 private:
  static glm::vec4 Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
  static glm::vec4 Pack(const glm::vec2& v) { return {v, 0.0f, 0.0f}; }
  static glm::vec4 Pack(const glm::vec3& v) { return {v, 0.0f}; }
  static glm::vec4 Pack(const glm::vec4& v) { return v; }
  static glm::vec4 Pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
  template <class V> static V Unpack(const glm::vec4& v) {
    if constexpr (std::same_as<V, float>) return v.x;
    else if constexpr (std::same_as<V, glm::vec2>) return glm::vec2(v);
    else if constexpr (std::same_as<V, glm::vec3>) return glm::vec3(v);
    else if constexpr (std::same_as<V, glm::vec4>) return v;
    else return glm::quat(v.w, v.x, v.y, v.z);
  }
  template <class T> static TweenHandle Bound(T* i_Target, TweenHandle i_Handle) {
    if constexpr (std::is_base_of_v<Object, T>) i_Handle.SetTarget(static_cast<Object*>(i_Target));
    return i_Handle;
  }
  template <class H> static H Wrap(const std::shared_ptr<detail::TweenCore>& i_Core, uint32_t i_Index) {
    H handle;
    handle.m_Core = i_Core;
    handle.m_Index = i_Index;
    handle.m_Generation = i_Core->Generation(i_Index);
    return handle;
  }
  static TweenHandle MakeTransform(Transform& i_Target, detail::eTweenTarget i_Kind, detail::eTweenMode i_Mode,
                                   const glm::vec4& i_Value, float i_Duration, uint8_t i_Mask = 0xF);
  static TweenHandle MakeCustom(const glm::vec4& i_End, float i_Duration, bool i_Quaternion,
                                std::function<glm::vec4()> i_Get, std::function<void(const glm::vec4&)> i_Set);
  static TweenHandle MakePunch(const glm::vec4& i_Punch, float i_Duration, std::function<glm::vec4()> i_Get,
                               std::function<void(const glm::vec4&)> i_Set);
};

}  // namespace engine
