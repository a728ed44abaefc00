#pragma once
// The ironSource adapters: present so a build can be switched to them, and inert. Init never
// reports ready, the SDK calls do nothing and nothing is ever available (except inside the
// development editor, where the network reports ads available).
#include "sdk/ads/inert_ad_formats.h"
#include "sdk/ads/mediation_network_base.h"

namespace ZandorSDKSlim {

class IronSourceBanner : public InertBanner {};
class IronSourceInterstitial : public InertInterstitial {};
class IronSourceRewardVideo : public InertRewardVideo {};

class IronSourceMediation : public MediationNetworkBase {
 public:
  engine::Ref<ZandorSDKSlim::IronSourceBanner> IronSourceBanner;
  engine::Ref<ZandorSDKSlim::IronSourceInterstitial> IronSourceInterstitial;
  engine::Ref<ZandorSDKSlim::IronSourceRewardVideo> IronSourceRewardVideo;

  void Init(InitializedCallback) override {}
  void SetRefs() override;
  bool IsInterstitialAvailable() override;
  bool IsRewardVideoAvailable() override;
  IBanner* Banner() override { return IronSourceBanner.Get(); }
  IInterstitial* Interstitial() override { return IronSourceInterstitial.Get(); }
  IRewardVideo* RewardVideo() override { return IronSourceRewardVideo.Get(); }
};

}  // namespace ZandorSDKSlim
