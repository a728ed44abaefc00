/*
 * Runs one tween per component on a scale, position, rotation, anchored position or text colour,
 * with the shared life cycle in the base class. Enabling subscribes to the game reset, restores
 * the rest value and may start playing; disabling unsubscribes and stops. Each StartAnimation
 * override calls the base first, which finishes the old tween, then builds its own and passes it
 * to Begin. Each ResetValues override also calls the base first, then writes the rest value.
 */
#include "sdk/ui/animators.h"

#include "sdk/core/game_manager_base.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"

#include <algorithm>

namespace ZandorSDKSlim::Animation {

// ---- AnimatorBase -----------------------------------------------------------------------------

void AnimatorBase::Awake() {
  // Rolled once per object, so every later start of this animator enters its tween at the same
  // fraction.
  if (RandomStartTime) StartTime = engine::Random::Value();
}

void AnimatorBase::OnEnable() {
  m_GameResetHandler = GameManagerBase::OnGameReset.Add([this] { OnGameReset(); });
  // Comes before the optional start, so the tween sets out from the rest value and not from where
  // an earlier run ended.
  ResetValues();
  if (PlayOnEnable) StartAnimation();
}

void AnimatorBase::OnDisable() {
  // The handler captures this, so it must not stay subscribed once the component is disabled.
  GameManagerBase::OnGameReset.Remove(m_GameResetHandler);
  m_GameResetHandler = 0;
  StopAnimation();
}

void AnimatorBase::OnGameReset() {
  const int id = FinalID();
  // A spared id leaves both the running tween and the current value untouched.
  if (std::find(std::begin(TweenIDsBase::IdsBase), std::end(TweenIDsBase::IdsBase), id) != std::end(TweenIDsBase::IdsBase))
    return;
  ResetValues();
}

// Stopping completes the tween, which moves the object to its end value. Overrides must therefore
// write the rest value after this call, or the completion would overwrite it.
void AnimatorBase::ResetValues() { StopAnimation(); }

void AnimatorBase::StartAnimation() {
  Tween.Kill(true);
  m_IsPlaying = true;
}

void AnimatorBase::StopAnimation() {
  m_IsPlaying = false;
  Tween.Kill(true);
}

void AnimatorBase::SetId(engine::TweenHandle& i_Tween) {
  // An animator left at k_NoId passes no id on to its tween.
  if (i_Tween && FinalID() != k_NoId) i_Tween.SetId(FinalID());
}

void AnimatorBase::Begin(engine::TweenHandle i_Tween) {
  Tween = i_Tween;
  SetId(Tween);
  // The offset is a fraction of one Duration: StartTime 0.25 with a Duration of 2 enters at 0.5 s.
  // Exactly 0 and 1 play from the beginning.
  if (StartTime > 0.f && StartTime < 1.f) Tween.Goto(StartTime * Duration, true);
}

// ---- Scaler -----------------------------------------------------------------------------------

void Scaler::Awake() {
  AnimatorBase::Awake();
  // Must be taken before the first OnEnable, whose ResetValues writes it back.
  m_RecordedScale = GetTransform().LocalScale();
}

void Scaler::ResetValues() {
  AnimatorBase::ResetValues();
  GetTransform().SetLocalScale(m_RecordedScale);
}

void Scaler::StartAnimation() {
  AnimatorBase::StartAnimation();
  engine::Transform& transform = GetTransform();
  if (SetInitialScaleStart) transform.SetLocalScale(InitialScale);
  Begin(engine::Tween::Scale(transform, FinalScale, Duration)
            .SetEase(Ease)
            .SetRelative(IsRelative)
            .SetLoops(LoopCount, LoopType)
            .SetUpdate(UpdateType, UpdateFrameIndependant));
}

// ---- Mover ------------------------------------------------------------------------------------

void Mover::Awake() {
  AnimatorBase::Awake();
  // Recorded in the space IsLocal selects at wake. Changing IsLocal later would make ResetValues
  // write a local position as a world one, or the reverse.
  m_InitialPosition = IsLocal ? GetTransform().LocalPosition() : GetTransform().Position();
}

void Mover::ResetValues() {
  AnimatorBase::ResetValues();
  if (IsLocal)
    GetTransform().SetLocalPosition(m_InitialPosition);
  else
    GetTransform().SetPosition(m_InitialPosition);
}

void Mover::StartAnimation() {
  AnimatorBase::StartAnimation();
  engine::Transform& transform = GetTransform();
  engine::TweenHandle tween = IsLocal ? engine::Tween::LocalMove(transform, FinalPosition, Duration)
                                      : engine::Tween::Move(transform, FinalPosition, Duration);
  Begin(tween.SetEase(Ease).SetRelative(IsRelative).SetLoops(LoopCount, LoopType));
}

// ---- Rotator ----------------------------------------------------------------------------------

void Rotator::Awake() {
  AnimatorBase::Awake();
  m_InitialRotation = IsLocal ? GetTransform().LocalRotation() : GetTransform().Rotation();
}

void Rotator::ResetValues() {
  AnimatorBase::ResetValues();
  if (IsLocal)
    GetTransform().SetLocalRotation(m_InitialRotation);
  else
    GetTransform().SetRotation(m_InitialRotation);
}

// IsRelative is not consulted here; the turn is always added to the rotation the object has when
// the tween starts.
void Rotator::StartAnimation() {
  AnimatorBase::StartAnimation();
  engine::Transform& transform = GetTransform();
  // The angles are added around the local axes, whole turns included.
  engine::TweenHandle tween = IsLocal ? engine::Tween::LocalRotate(transform, FinalLocalRotation, Duration)
                                      : engine::Tween::Rotate(transform, FinalLocalRotation, Duration);
  Begin(tween.SetRelative(true).SetEase(Ease).SetLoops(LoopCount, LoopType));
}

// ---- AnchorMover ------------------------------------------------------------------------------

engine::RectTransform* AnchorMover::Rectangle() {
  // The flag is set even when the transform is no rectangle, so the cast is tried once and the
  // start position is never recorded again from a moved object. ResetValues normally gets here
  // first, through OnEnable.
  if (!m_Recorded) {
    m_Rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
    if (engine::RectTransform* rect = m_Rect.Get()) m_InitialPosition = rect->AnchoredPosition3D();
    m_Recorded = true;
  }
  return m_Rect.Get();
}

void AnchorMover::ResetValues() {
  AnimatorBase::ResetValues();
  if (engine::RectTransform* rect = Rectangle()) rect->SetAnchoredPosition3D(m_InitialPosition);
}

void AnchorMover::StartAnimation() {
  AnimatorBase::StartAnimation();
  engine::RectTransform* rect = Rectangle();
  if (!rect) return;
  Begin(engine::Tween::AnchoredPosition3D(*rect, FinalPosition, Duration)
            .SetEase(Ease)
            .SetRelative(IsRelative)
            .SetLoops(LoopCount, LoopType));
}

// ---- TextBlinker ------------------------------------------------------------------------------

engine::Text* TextBlinker::Target() const {
  // Text wins when both references are set; RichText is used only if Text is empty or gone.
  if (engine::Text* text = Text.Get()) return text;
  return RichText.Get();
}

void TextBlinker::Awake() {
  AnimatorBase::Awake();
  // The rest colour is the configured Initial, not one read from the text, so it is applied at
  // wake even if the component is not yet enabled.
  ResetValues();
}

void TextBlinker::ResetValues() {
  AnimatorBase::ResetValues();
  if (engine::Text* text = Target()) text->SetColor(Initial);
}

void TextBlinker::StartAnimation() {
  AnimatorBase::StartAnimation();
  engine::Text* text = Target();
  if (!text) return;
  Begin(engine::Tween::Color(*text, Final, Duration).SetEase(Ease).SetLoops(LoopCount, LoopType));
}

}  // namespace ZandorSDKSlim::Animation
