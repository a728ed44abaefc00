/*
 * Drives two enable-triggered animations on interface elements. UITween puts the element at a
 * start pose and tweens it to a resting one, taking the resting position once in Awake, which
 * therefore has to run before its first OnEnable. TweenPRS instead samples its pose at each enable
 * and writes the animated parts back at disable. Both kill their running tweens when disabled.
 */
#include "game/ui/ui_tween.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"

// ---- UITween ----------------------------------------------------------------------------------

void UITween::Awake() {
  m_Rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
  if (engine::RectTransform* rect = m_Rect.Get()) m_InitialPosition = rect->AnchoredPosition3D();
  m_Image = GetComponent<engine::Image>();
}

// Shared last step for the move, scale and colour tweens. The completion callback captures this
// and reads DisableOnComplete when the tween ends, so a change made during the animation still
// counts.
engine::TweenHandle& UITween::Finish(engine::TweenHandle& i_Tween) {
  i_Tween.SetLoops(Loop, LoopType).SetEase(EaseType).SetDelay(Delay).OnComplete([this] {
    if (DisableOnComplete) GetGameObject().SetActive(false);
  });
  return i_Tween;
}

void UITween::OnEnable() {
  engine::RectTransform* rect = m_Rect.Get();
  if (OnEnableSetAsLastSibling) GetTransform().SetAsLastSibling();
  if (KillOnEnable) {
    if (rect) engine::Tween::Kill(rect, false);
    if (engine::Image* image = m_Image.Get()) engine::Tween::Kill(image, false);
  }
  // With DoOnEnable off, the sibling and kill steps above have still run.
  if (!DoOnEnable) return;
  if (DoPosition && rect) {
    // The offset counts in whole screens: StartPosition.x of -1 on a 1080-pixel-wide screen starts
    // the slide 1080 to the left of the resting place.
    rect->SetAnchoredPosition3D(m_InitialPosition +
                                glm::vec3(StartPosition.x * static_cast<float>(engine::Screen::Width()),
                                          StartPosition.y * static_cast<float>(engine::Screen::Height()), StartPosition.z));
    engine::TweenHandle move = engine::Tween::AnchoredPosition3D(*rect, m_InitialPosition, Durration);
    Finish(move);
  }
  // Growth ends at scale 1, whatever scale the object had before.
  if (DoScale) {
    GetTransform().SetLocalScale(InitialScale);
    engine::TweenHandle scale = engine::Tween::Scale(GetTransform(), glm::vec3(1.f), Durration);
    Finish(scale);
  }
  if (DoColor) {
    if (engine::Image* image = m_Image.Get()) {
      image->SetColor(StartColor);
      engine::TweenHandle color = engine::Tween::Color(*image, EndColor, Durration);
      Finish(color);
    }
  }
}

void UITween::OnDisable() {
  if (engine::RectTransform* rect = m_Rect.Get()) engine::Tween::Kill(rect, false);
  else engine::Tween::Kill(&GetTransform(), false);
  if (engine::Image* image = m_Image.Get()) engine::Tween::Kill(image, false);
}

// ---- TweenPRS ---------------------------------------------------------------------------------

void TweenPRS::Options(engine::TweenHandle i_Tween) const {
  i_Tween.SetEase(EaseType).SetLoops(Loops, LoopType).SetDelay(Delay);
}

void TweenPRS::OnEnable() {
  engine::Transform& transform = GetTransform();
  // The pose must be read before any jump below, since it is both the end of the tweens and what
  // OnDisable restores.
  m_InitialLocalPosition = transform.LocalPosition();
  m_InitialScale = transform.LocalScale();
  m_InitialRotation = transform.LocalRotation();
  if (DoPosition) {
    transform.SetLocalPosition(m_InitialLocalPosition + TargetPosition);
    Options(engine::Tween::LocalMove(transform, m_InitialLocalPosition, Durration));
  }
  if (DoRotation) Options(engine::Tween::LocalRotate(transform, TargetEuler, Durration).SetRelative(true));
  if (DoScale) {
    transform.SetLocalScale(TargetScale);
    Options(engine::Tween::Scale(transform, m_InitialScale, Durration));
  }
}

void TweenPRS::OnDisable() {
  engine::Transform& transform = GetTransform();
  engine::Tween::Kill(&transform, false);
  if (DoPosition) transform.SetLocalPosition(m_InitialLocalPosition);
  if (DoRotation) transform.SetLocalRotation(m_InitialRotation);
  if (DoScale) transform.SetLocalScale(m_InitialScale);
}
