#pragma once
// Knows whether a banner is on screen and how tall it is, so interface layouts can keep their
// controls above it. A banner whose load failed counts as gone.
#include "sdk/core/singleton.h"

#include "engine/core/event.h"

namespace engine {
class RectTransform;
}

namespace ZandorSDKSlim {

class BannerHelpManager : public Singleton<BannerHelpManager> {
 public:
  // 0 while no banner is on screen; else the banner's height in the units of the canvas whose
  // root rectangle is given (its pixels ÷ the rectangle's vertical scale). A canvas scaled to 0
  // gives 0.
  float GetBannerSize(const engine::RectTransform& i_CanvasRect) const;
  // The banner's height in screen pixels while one shows, else 0.
  int BannerPixels() const;
  bool IsHaveBanner() const { return m_IsHaveBanner; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool m_IsHaveBanner = false;
  engine::ScopedConnection m_Shown;
  engine::ScopedConnection m_Hidden;
  engine::ScopedConnection m_Failed;
};

}  // namespace ZandorSDKSlim
