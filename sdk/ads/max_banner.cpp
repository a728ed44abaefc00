/*
 * Drives one SDK banner and tells the current request's event record what happened to it. Each
 * ShowBanner replaces the record, and later hides, destroys and load failures report to the newest
 * one. Initialize has to run before load failures can arrive.
 */
#include "sdk/ads/max_banner.h"

#include "sdk/ads/ads_manager_base.h"
#include "sdk/ads/max_ad_units.h"
#include "services/ad_network/max_sdk.h"

namespace ZandorSDKSlim {

using services::MaxSdk;
using services::MaxSdkCallbacks;

void MAXBanner::Initialize() {
  m_Bridge.Bind();
  m_LoadFailed = engine::ScopedConnection(
      MaxSdkCallbacks::OnBannerAdLoadFailedEvent,
      m_Bridge.ToMain<std::string, services::MaxErrorInfo>([this](const std::string& i_AdUnit, const services::MaxErrorInfo& i_Error) {
        OnBannerAdLoadFailed(i_AdUnit, i_Error.Code);
      }));
}

void MAXBanner::ShowBanner(std::shared_ptr<BannerEvents> i_Events) {
  m_BannerEventsDummy = std::move(i_Events);
  const std::string adUnit = MAXAdUnits::Banner();
  // Creation, colour and placement are set up once per banner. A later show reuses the banner, so
  // its own placement id is not sent unless DestroyBanner ran in between.
  if (!m_IsBannerRequested) {
    m_IsBannerRequested = true;
    MaxSdk::DestroyBanner(adUnit);
    MaxSdk::CreateBanner(adUnit, MaxSdk::BannerPosition::BottomCenter);
    MaxSdk::SetBannerBackgroundColor(adUnit, glm::vec4(1.0f));
    MaxSdk::SetBannerPlacement(adUnit, MAXAdUnits::Placement(m_BannerEventsDummy->PlacementId, AndroidPlacementId));
  }
  MaxSdk::ShowBanner(adUnit);
  m_BannerEventsDummy->OnShown();
}

void MAXBanner::HideBanner() {
  MaxSdk::HideBanner(MAXAdUnits::Banner());
  if (m_BannerEventsDummy) m_BannerEventsDummy->OnHidden();
}

// Clearing the flag makes the next show create the banner again. The record is kept, so it still
// hears of later failures.
void MAXBanner::DestroyBanner() {
  MaxSdk::DestroyBanner(MAXAdUnits::Banner());
  m_IsBannerRequested = false;
  if (!m_BannerEventsDummy) return;
  m_BannerEventsDummy->OnDestroyed();
  m_BannerEventsDummy->OnHidden();
}

void MAXBanner::OnBannerAdLoadFailed(const std::string& i_AdUnit, int i_Code) {
  if (m_BannerEventsDummy) m_BannerEventsDummy->OnFailed(IAdNetworkError(i_Code, i_AdUnit));
}

// Gives the simulation a record wired to the global banner events when no banner was ever
// requested; an existing record stays.
void MAXBanner::EnsureRecord() {
  if (m_BannerEventsDummy) return;
  m_BannerEventsDummy = std::make_shared<BannerEvents>();
  m_BannerEventsDummy->InjectCallBacks(AdsManagerBase::BannerEventsGlobal, true);
}

void MAXBanner::SimulateFailedBannerLoad() {
  EnsureRecord();
  OnBannerAdLoadFailed(MAXAdUnits::Banner(), 100);
}

}  // namespace ZandorSDKSlim
