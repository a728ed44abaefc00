#pragma once
// The publisher network's adapters: a skeleton that answers at once. Init reports ready
// straight away, the banner reports shown when asked, and the full-screen formats always say
// an ad is available and show nothing.
#include "sdk/ads/mediation_network.h"

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

#include <string>

namespace ZandorSDKSlim {

class VexelBanner : public engine::Component, public IBanner {
 public:
  std::string AndroidPlacementId = "banner_android";
  std::string IOSPlacementId = "banner_ios";

  void Initialize() override {}
  void ShowBanner(std::shared_ptr<BannerEvents> i_Events) override;
  void HideBanner() override;
  void DestroyBanner() override {}
  void SimulateFailedBannerLoad() override {}
  void OnApplicationPause(bool) override {}
  bool IsBannerRequested() const { return m_IsBannerRequested; }

 private:
  std::shared_ptr<BannerEvents> m_BannerEventsDummy;
  bool m_IsBannerRequested = false;
};

class VexelInterstitial : public engine::Component, public IInterstitial {
 public:
  void Initialize() override {}
  bool IsInterstitialAvailable() override { return true; }
  void ShowInterstitial(std::shared_ptr<InterstitialEvents>, bool) override {}
  void LoadInterstitial() override {}
  void SimulateShownSuccessAndClose() override {}
  void SimulateFailedInterstitialLoad() override {}
};

class VexelRewardVideo : public engine::Component, public IRewardVideo {
 public:
  void Initialize() override {}
  bool IsRewardVideoAvailable() override { return true; }
  void ShowRewardVideo(std::shared_ptr<RewardVideoEvents>, bool) override {}
  void SimulateShownSuccessAndClose() override {}
  void SimulateFailedRewardVideoLoad() override {}
};

class VexelMediation : public engine::Component, public IMediationNetwork {
 public:
  engine::Ref<VexelBanner> LumoraBanner;
  engine::Ref<VexelInterstitial> LumoraInterstitial;
  engine::Ref<VexelRewardVideo> LumoraRewardVideo;

  bool IsInit() const override { return m_IsInit; }
  void SetIsInit(bool i_Value) override { m_IsInit = i_Value; }
  void Init(InitializedCallback i_Callback) override;
  void OnValidate() override { SetRefs(); }
  void SetRefs() override;
  bool IsInterstitialAvailable() override;
  bool IsRewardVideoAvailable() override;
  void ShowBanner(std::shared_ptr<BannerEvents> i_Events) override;
  void ShowInterstitial(std::shared_ptr<InterstitialEvents> i_Events, bool i_IsDummyAd) override;
  void ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_Events, bool i_IsDummyAd) override;
  void HideBanner() override;
  void DestroyBanner() override;
  void LoadInterstitial() override;
  void ShowMediationDebugger() override {}
  void OnApplicationPause(bool) override {}
  engine::Event<>& OnInterstitialAdReadyEvent() override { return m_OnInterstitialAdReadyEvent; }
  engine::Event<>& OnInitializedCallback() override { return m_OnInitializedCallback; }
  IBanner* Banner() override { return LumoraBanner.Get(); }
  IInterstitial* Interstitial() override { return LumoraInterstitial.Get(); }
  IRewardVideo* RewardVideo() override { return LumoraRewardVideo.Get(); }

 private:
  bool m_IsInit = false;
  engine::Event<> m_OnInterstitialAdReadyEvent;
  engine::Event<> m_OnInitializedCallback;
};

}  // namespace ZandorSDKSlim
