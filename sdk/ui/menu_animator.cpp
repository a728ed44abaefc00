/*
 * Both directions go through startAnimation, which records the resting look once, kills the
 * running tween where it stands and, for a show, puts the resting look back before jumping to the
 * animation's start value. A hide runs from whatever the element looks like at that moment. The
 * new tween is kept in m_Tween so that the next start can stop it.
 */
#include "sdk/ui/menu_animator.h"

namespace ZandorSDKSlim::Animation {

namespace {
template <class G>
void SetAlpha(G* i_Graphic, float i_Alpha) {
  if (!i_Graphic) return;
  glm::vec4 color = i_Graphic->Color();
  color.a = i_Alpha;
  i_Graphic->SetColor(color);
}
}  // namespace

void MenuAnimator::OnEnable() {
  if (m_ShowAnimationOnEnable) StartShowAnimation();
}

void MenuAnimator::RecordDefaults() {
  DefaultData data;
  data.Image = GetComponent<engine::Image>();
  data.RichText = GetComponent<engine::Text>();
  data.Rectangle = dynamic_cast<engine::RectTransform*>(&GetTransform());
  if (engine::Image* image = data.Image.Get()) data.Alpha = image->Color().a;
  if (engine::Text* text = data.RichText.Get()) data.Alpha = text->Color().a;
  if (engine::RectTransform* rect = data.Rectangle.Get()) data.Position = rect->AnchoredPosition();
  data.Scale = GetTransform().LocalScale();
  m_DefaultData = data;
}

engine::TweenHandle MenuAnimator::Fade(const AnimationData& i_Data, bool i_Show) {
  const float alpha = i_Show ? m_DefaultData->Alpha : 0.f;
  if (engine::Image* image = m_DefaultData->Image.Get()) {
    // Set at once rather than by the tween, so the element is already invisible during the delay.
    // With a resting alpha of 0.8, a show runs from 0 to 0.8 and a hide ends at 0.
    if (i_Show) SetAlpha(image, 0.f);
    return engine::Tween::Fade(*image, alpha, i_Data.Time);
  }
  if (engine::Text* text = m_DefaultData->RichText.Get()) {
    if (i_Show) SetAlpha(text, 0.f);
    return engine::Tween::Fade(*text, alpha, i_Data.Time);
  }
  // With neither picture nor text the handle stays empty, and startAnimation then skips the tween
  // settings.
  return {};
}

void MenuAnimator::startAnimation(bool i_Show) {
  if (!m_DefaultData) RecordDefaults();
  // Must come before the restore below, or the old tween would go on writing over the restored
  // values.
  m_Tween.Kill(false);
  const AnimationData& data = i_Show ? m_ShowAnimation : m_HideAnimation;
  const DefaultData& rest = *m_DefaultData;
  engine::RectTransform* rect = rest.Rectangle.Get();
  if (i_Show) {
    SetAlpha(rest.Image.Get(), rest.Alpha);
    SetAlpha(rest.RichText.Get(), rest.Alpha);
    GetTransform().SetLocalScale(rest.Scale);
    if (rect) rect->SetAnchoredPosition(rest.Position);
  }

  engine::TweenHandle tween;
  switch (data.Type) {
    case AnimationData::eType::Fade:
      tween = Fade(data, i_Show);
      break;
    case AnimationData::eType::MoveAnchor:
      if (!rect) break;
      if (i_Show) rect->SetAnchoredPosition(data.Position);
      tween = engine::Tween::AnchoredPosition(*rect, i_Show ? rest.Position : data.Position, data.Time);
      break;
    case AnimationData::eType::Scale:
      if (i_Show) GetTransform().SetLocalScale(glm::vec3(0.f));
      tween = engine::Tween::Scale(GetTransform(), i_Show ? rest.Scale : glm::vec3(0.f), data.Time);
      break;
    case AnimationData::eType::EnableGO:
    case AnimationData::eType::DisableGO:
      if (engine::GameObject* target = data.TargetObject.Get())
        target->SetActive(data.Type == AnimationData::eType::EnableGO);
      // The switch happens at once: Time and Delay are not applied here, though FullTimeShow and
      // FullTimeHide still count them.
      return;
  }
  if (tween) tween.SetEase(data.Ease).SetDelay(data.Delay).SetUpdate(true);
  m_Tween = tween;
}

}  // namespace ZandorSDKSlim::Animation
