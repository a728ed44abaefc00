#pragma once
// Format adapters with no SDK behind them: every SDK call does nothing and no ad is ever
// available. The networks present only so a build can be switched to them derive their format
// adapters from these and add what they answer.
#include "sdk/ads/mediation_network.h"

#include "engine/core/component.h"

namespace ZandorSDKSlim {

class InertBanner : public engine::Component, public IBanner {
 public:
  void Initialize() override {}
  void ShowBanner(std::shared_ptr<BannerEvents>) override {}
  void HideBanner() override {}
  void DestroyBanner() override {}
  void SimulateFailedBannerLoad() override {}
  void OnApplicationPause(bool) override {}
};

class InertInterstitial : public engine::Component, public IInterstitial {
 public:
  void Initialize() override {}
  bool IsInterstitialAvailable() override { return false; }
  void ShowInterstitial(std::shared_ptr<InterstitialEvents>, bool) override {}
  void LoadInterstitial() override {}
  void SimulateShownSuccessAndClose() override {}
  void SimulateFailedInterstitialLoad() override {}
};

class InertRewardVideo : public engine::Component, public IRewardVideo {
 public:
  void Initialize() override {}
  bool IsRewardVideoAvailable() override { return false; }
  void ShowRewardVideo(std::shared_ptr<RewardVideoEvents>, bool) override {}
  void SimulateShownSuccessAndClose() override {}
  void SimulateFailedRewardVideoLoad() override {}
};

}  // namespace ZandorSDKSlim
