#pragma once
// The ironSource adapters: present so a build can be switched to them, and inert. Init never
// reports ready, the SDK calls do nothing and nothing is ever available (except inside the
// development editor, where the network reports ads available).
#include "sdk/ads/mediation_network.h"

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace ZandorSDKSlim {

class IronSourceBanner : public engine::Component, public IBanner {
 public:
  void Initialize() override {}
  void ShowBanner(std::shared_ptr<BannerEvents>) override {}
  void HideBanner() override {}
  void DestroyBanner() override {}
  void SimulateFailedBannerLoad() override {}
  void OnApplicationPause(bool) override {}
};

class IronSourceInterstitial : public engine::Component, public IInterstitial {
 public:
  void Initialize() override {}
  bool IsInterstitialAvailable() override { return false; }
  void ShowInterstitial(std::shared_ptr<InterstitialEvents>, bool) override {}
  void LoadInterstitial() override {}
  void SimulateShownSuccessAndClose() override {}
  void SimulateFailedInterstitialLoad() override {}
};

class IronSourceRewardVideo : public engine::Component, public IRewardVideo {
 public:
  void Initialize() override {}
  bool IsRewardVideoAvailable() override { return false; }
  void ShowRewardVideo(std::shared_ptr<RewardVideoEvents>, bool) override {}
  void SimulateShownSuccessAndClose() override {}
  void SimulateFailedRewardVideoLoad() override {}
};

class IronSourceMediation : public engine::Component, public IMediationNetwork {
 public:
  engine::Ref<ZandorSDKSlim::IronSourceBanner> IronSourceBanner;
  engine::Ref<ZandorSDKSlim::IronSourceInterstitial> IronSourceInterstitial;
  engine::Ref<ZandorSDKSlim::IronSourceRewardVideo> IronSourceRewardVideo;

  bool IsInit() const override { return m_IsInit; }
  void SetIsInit(bool i_Value) override { m_IsInit = i_Value; }
  void Init(InitializedCallback) override {}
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
  IBanner* Banner() override { return IronSourceBanner.Get(); }
  IInterstitial* Interstitial() override { return IronSourceInterstitial.Get(); }
  IRewardVideo* RewardVideo() override { return IronSourceRewardVideo.Get(); }

 private:
  bool m_IsInit = false;
  engine::Event<> m_OnInterstitialAdReadyEvent;
  engine::Event<> m_OnInitializedCallback;
};

}  // namespace ZandorSDKSlim
