#pragma once
// The mediation network the ads manager uses: the MAX SDK behind the contract. Its three format
// adapters sit on child objects. Every SDK callback reaches game code on the main thread,
// through the MainThreadDispatcher.
#include "sdk/ads/mediation_network.h"
#include "sdk/ads/sdk_callback_bridge.h"

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

#include <memory>
#include <vector>

namespace ZandorSDKSlim {

class MAXBanner;
class MAXInterstitial;
class MAXRewardVideo;

class MAXMediation : public engine::Component, public IMediationNetwork {
 public:
  engine::Ref<ZandorSDKSlim::MAXBanner> MAXBanner;
  engine::Ref<ZandorSDKSlim::MAXInterstitial> MAXInterstitial;
  engine::Ref<ZandorSDKSlim::MAXRewardVideo> MAXRewardVideo;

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
  void ShowMediationDebugger() override;
  void OnApplicationPause(bool) override {}
  engine::Event<>& OnInterstitialAdReadyEvent() override { return m_OnInterstitialAdReadyEvent; }
  engine::Event<>& OnInitializedCallback() override { return m_OnInitializedCallback; }
  IBanner* Banner() override;
  IInterstitial* Interstitial() override;
  IRewardVideo* RewardVideo() override;

  void OnDestroy() override;

 private:
  void OnSdkInitialized();

  bool m_IsInit = false;
  engine::Event<> m_OnInterstitialAdReadyEvent;
  engine::Event<> m_OnInitializedCallback;
  SdkCallbackBridge m_Bridge;
  std::vector<engine::ScopedConnection> m_SdkConnections;
};

}  // namespace ZandorSDKSlim
