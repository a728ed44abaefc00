#pragma once
// The publisher network's adapters: a skeleton that answers at once. Init reports ready
// straight away, the banner reports shown when asked, and the full-screen formats always say
// an ad is available and show nothing.
#include "sdk/ads/inert_ad_formats.h"
#include "sdk/ads/mediation_network_base.h"

#include <string>

namespace ZandorSDKSlim {

class VexelBanner : public InertBanner {
 public:
  std::string AndroidPlacementId = "banner_android";
  std::string IOSPlacementId = "banner_ios";

  void ShowBanner(std::shared_ptr<BannerEvents> i_Events) override;
  void HideBanner() override;
  bool IsBannerRequested() const { return m_IsBannerRequested; }

 private:
  std::shared_ptr<BannerEvents> m_BannerEventsDummy;
  bool m_IsBannerRequested = false;
};

class VexelInterstitial : public InertInterstitial {
 public:
  bool IsInterstitialAvailable() override { return true; }
};

class VexelRewardVideo : public InertRewardVideo {
 public:
  bool IsRewardVideoAvailable() override { return true; }
};

class VexelMediation : public MediationNetworkBase {
 public:
  engine::Ref<VexelBanner> LumoraBanner;
  engine::Ref<VexelInterstitial> LumoraInterstitial;
  engine::Ref<VexelRewardVideo> LumoraRewardVideo;

  void Init(InitializedCallback i_Callback) override;
  void SetRefs() override;
  IBanner* Banner() override { return LumoraBanner.Get(); }
  IInterstitial* Interstitial() override { return LumoraInterstitial.Get(); }
  IRewardVideo* RewardVideo() override { return LumoraRewardVideo.Get(); }
};

}  // namespace ZandorSDKSlim
