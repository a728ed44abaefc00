/*
 * Turns banner events into one flag and answers size questions from it. The connections last from
 * OnEnable to OnDisable, so the flag follows events only in between. The height is not stored but
 * worked out from the current screen on each query.
 */
#include "sdk/ads/banner_help_manager.h"

#include "sdk/ads/ads_manager_base.h"
#include "sdk/ads/banner_size.h"

#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace ZandorSDKSlim {

void BannerHelpManager::OnEnable() {
  m_Shown = engine::ScopedConnection(AdsManagerBase::OnBannerShown, [this] { m_IsHaveBanner = true; });
  m_Hidden = engine::ScopedConnection(AdsManagerBase::OnBannerHidden, [this] { m_IsHaveBanner = false; });
  // The network reports Shown at once and a failed load later: that banner never showed.
  m_Failed = engine::ScopedConnection(AdsManagerBase::BannerEventsGlobal.FailedEvent,
                                      [this](const std::string&, const IAdNetworkError&) { m_IsHaveBanner = false; });
}

void BannerHelpManager::OnDisable() {
  Singleton::OnDisable();
  m_Shown = {};
  m_Hidden = {};
  m_Failed = {};
}

int BannerHelpManager::BannerPixels() const {
  return m_IsHaveBanner ? BannerHeightPixels(engine::Screen::Dpi(), engine::Screen::Height()) : 0;
}

float BannerHelpManager::GetBannerSize(const engine::RectTransform& i_CanvasRect) const {
  const int pixels = BannerPixels();
  const float scale = i_CanvasRect.LocalScale().y;
  // The negated comparison also catches a NaN scale. A banner of 150 pixels on a canvas scaled by
  // 2.5 gives 60 units.
  if (pixels == 0 || !(std::abs(scale) > 0.0f)) return 0.0f;
  return static_cast<float>(pixels) / scale;
}

}  // namespace ZandorSDKSlim
