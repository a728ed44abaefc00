#pragma once
// What every network family shares: the ready flag, the two events, and each format operation
// handed to the family's adapter of that format when it has one (an ad is available only when
// that adapter says so). A family names its adapters (Banner, Interstitial, RewardVideo), finds
// them (SetRefs) and starts its SDK (Init).
#include "sdk/ads/mediation_network.h"

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace ZandorSDKSlim {

class MediationNetworkBase : public engine::Component, public IMediationNetwork {
 public:
  bool IsInit() const override { return m_IsInit; }
  void SetIsInit(bool i_Value) override { m_IsInit = i_Value; }
  void OnValidate() override { SetRefs(); }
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

 protected:
  // Each reference left unset gets the first adapter of its kind among the children, inactive
  // ones included.
  template <class TBanner, class TInterstitial, class TRewardVideo>
  void FillUnset(engine::Ref<TBanner>& io_Banner, engine::Ref<TInterstitial>& io_Interstitial,
                 engine::Ref<TRewardVideo>& io_RewardVideo) const {
    FillUnset(io_Banner);
    FillUnset(io_Interstitial);
    FillUnset(io_RewardVideo);
  }
  // The SDK is up: the adapters initialise, the network is ready and says so.
  void FinishInit();

  bool m_IsInit = false;
  engine::Event<> m_OnInterstitialAdReadyEvent;
  engine::Event<> m_OnInitializedCallback;

 private:
  template <class T>
  void FillUnset(engine::Ref<T>& io_Reference) const {
    if (!io_Reference) io_Reference = GetComponentInChildren<T>(true);
  }
};

}  // namespace ZandorSDKSlim
