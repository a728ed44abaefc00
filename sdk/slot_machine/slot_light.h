#pragma once
// A bulb around the machine that blinks at random intervals: dark for a while, a short fade in,
// lit for a while, a short fade out. The machine screen stretches the dark and lit waits with
// TimeScale (short while the reels spin, long at rest); the fades always take m_TimeFade.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"

namespace ZandorSDKSlim::Assets::SlotMachine {

class SlotLight : public engine::Component {
 public:
  class RangeData {
   public:
    float m_Min = 0.2f;
    float m_Max = 0.6f;
    // A uniform random value in [m_Min, m_Max].
    float GetNewValue() const;
  };

  // Multiplies the dark and lit waits; read as each wait begins.
  float TimeScale = 1.f;
  // The bulb's glow; its alpha blinks, its colour stays.
  engine::Ref<engine::Image> m_Image;
  // How long the bulb stays dark and lit. unit: s.
  RangeData m_DelayToShow;
  RangeData m_TimeShow;
  // unit: s.
  float m_TimeFade = 0.2f;

  void OnEnable() override;
  void OnDisable() override;

  // Lit: set while the bulb fades in or shines.
  bool IsLit() const { return m_Lit; }

 private:
  engine::Routine Blink();
  void SetAlpha(float i_Alpha);
  void FadeTo(float i_Alpha);

  bool m_Lit = false;
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine
