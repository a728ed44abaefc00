#pragma once
// A money bill that hops up and then flies to a target, calls back and removes itself (the
// flying bills of the shop's coin count).
#include "engine/core/component.h"
#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"

#include <functional>

namespace ZandorSDKSlim::UI {

class TweenableMoneyBill : public engine::Component {
 public:
  struct TweenSettings {
    float DurrationA = 0.5f;   // the hop; unit: s
    float ExtraDelay = 0.1f;   // between the hop and the flight; unit: s
    float DurrationB = 0.5f;   // the flight; unit: s
    float hight = 1.f;         // the hop's height; unit: world units (pixels on a canvas)
    engine::eEase EaseType = engine::eEase::OutQuad;
  };
  TweenSettings m_TweenSettings;

  // Hops by `hight` over DurrationA; after DurrationA + ExtraDelay flies to i_Target's world
  // position over DurrationB, then calls i_OnComplete (if any) and destroys its object.
  void TweenToPosition(const engine::RectTransform& i_Target, std::function<void()> i_OnComplete);

 private:
  std::function<void()> m_OnComplete;
};

}  // namespace ZandorSDKSlim::UI
