/*
 * Blinks a bulb with an endless routine started on enable. Blink alternates random waits with
 * fades, and the fades are tweens tagged with this component, so that a new fade, a directly set
 * alpha or OnDisable can kill the one under way.
 */
#include "sdk/slot_machine/slot_light.h"

#include "engine/core/random.h"
#include "engine/tween/tween.h"

namespace ZandorSDKSlim::Assets::SlotMachine {

float SlotLight::RangeData::GetNewValue() const { return engine::Random::Range(m_Min, m_Max); }

void SlotLight::OnEnable() { StartRoutine(Blink()); }

void SlotLight::OnDisable() { engine::Tween::Kill(this); }

void SlotLight::SetAlpha(float i_Alpha) {
  engine::Image* image = m_Image.Get();
  if (!image) return;
  engine::Tween::Kill(this);
  glm::vec4 color = image->Color();
  color.a = i_Alpha;
  image->SetColor(color);
}

void SlotLight::FadeTo(float i_Alpha) {
  engine::Image* image = m_Image.Get();
  if (!image) return;
  engine::Tween::Kill(this);
  engine::Tween::Fade(*image, i_Alpha, m_TimeFade).SetEase(engine::eEase::Linear).SetId(this);
}

engine::Routine SlotLight::Blink() {
  bool startLit = engine::Random::Value() <= 0.5f;
  SetAlpha(startLit ? 1.f : 0.f);
  m_Lit = startLit;
  for (;;) {
    // A bulb that starts lit skips the dark half on its first pass; after that startLit is false
    // and both halves run.
    if (!startLit) {
      co_await engine::Wait(m_DelayToShow.GetNewValue() * TimeScale);
      m_Lit = true;
      FadeTo(1.f);
      // FadeTo returns at once, so the fade's length is waited out here before the lit time
      // starts.
      co_await engine::Wait(m_TimeFade);
    }
    startLit = false;
    co_await engine::Wait(m_TimeShow.GetNewValue() * TimeScale);
    m_Lit = false;
    FadeTo(0.f);
    co_await engine::Wait(m_TimeFade);
  }
}

}  // namespace ZandorSDKSlim::Assets::SlotMachine
