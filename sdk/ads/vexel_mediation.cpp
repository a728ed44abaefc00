/*
 * Reports the banner's events from inside the calls themselves and finishes Init before it
 * returns.
 */
#include "sdk/ads/vexel_mediation.h"

namespace ZandorSDKSlim {

void VexelBanner::ShowBanner(std::shared_ptr<BannerEvents> i_Events) {
  m_BannerEventsDummy = std::move(i_Events);
  m_IsBannerRequested = true;
  m_BannerEventsDummy->OnShown();
}

void VexelBanner::HideBanner() {
  if (!m_BannerEventsDummy) return;
  m_BannerEventsDummy->OnDestroyed();
  m_BannerEventsDummy->OnHidden();
}

void VexelMediation::SetRefs() {
  FillUnset(LumoraBanner, LumoraInterstitial, LumoraRewardVideo);
}

void VexelMediation::Init(InitializedCallback i_Callback) {
  // Added before FinishInit, which raises this event: added afterwards, the callback would miss
  // the raise.
  if (i_Callback) m_OnInitializedCallback.Add(std::move(i_Callback));
  FinishInit();
}

}  // namespace ZandorSDKSlim
