#pragma once
// The MAX banner: one SDK banner at the bottom centre, created at the first show request (and
// again after a destroy). Shown is reported at once, without waiting for the SDK to draw it.
#include "sdk/ads/mediation_network.h"
#include "sdk/ads/sdk_callback_bridge.h"

#include "engine/core/component.h"
#include "engine/core/event.h"

#include <memory>
#include <string>

namespace ZandorSDKSlim {

class MAXBanner : public engine::Component, public IBanner {
 public:
  static constexpr const char* ClassName = "MAXBanner";

  std::string AndroidPlacementId = "banner_android";
  std::string IOSPlacementId = "banner_ios";

  void Initialize() override;
  void ShowBanner(std::shared_ptr<BannerEvents> i_Events) override;
  void HideBanner() override;
  void DestroyBanner() override;
  void SimulateFailedBannerLoad() override;
  void OnApplicationPause(bool) override {}

  bool IsBannerRequested() const { return m_IsBannerRequested; }

 private:
  void EnsureRecord();
  void OnBannerAdLoadFailed(const std::string& i_AdUnit, int i_Code);

  std::shared_ptr<BannerEvents> m_BannerEventsDummy;
  bool m_IsBannerRequested = false;
  SdkCallbackBridge m_Bridge;
  engine::ScopedConnection m_LoadFailed;
};

}  // namespace ZandorSDKSlim
