#pragma once
// The contract between the ads manager and an ad network: one interface for the network and
// one per ad format. The records a request hands over are shared, so an adapter may keep the
// record of the ad on screen for as long as its callbacks can still arrive.
#include "sdk/ads/ad_callback_events.h"

#include "engine/core/event.h"

#include <functional>
#include <memory>

namespace ZandorSDKSlim {

class IBanner {
 public:
  virtual ~IBanner() = default;
  virtual void Initialize() = 0;
  virtual void ShowBanner(std::shared_ptr<BannerEvents> i_Events) = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
  // Plays a failed banner load without the SDK (placeholder screens, test panel).
  virtual void SimulateFailedBannerLoad() = 0;
  virtual void OnApplicationPause(bool i_IsPaused) = 0;
};

class IInterstitial {
 public:
  virtual ~IInterstitial() = default;
  virtual void Initialize() = 0;
  virtual bool IsInterstitialAvailable() = 0;
  virtual void ShowInterstitial(std::shared_ptr<InterstitialEvents> i_Events, bool i_IsDummyAd) = 0;
  virtual void LoadInterstitial() = 0;
  // The end of an interstitial without the SDK: Shown, then Close.
  virtual void SimulateShownSuccessAndClose() = 0;
  virtual void SimulateFailedInterstitialLoad() = 0;
};

class IRewardVideo {
 public:
  virtual ~IRewardVideo() = default;
  virtual void Initialize() = 0;
  virtual bool IsRewardVideoAvailable() = 0;
  virtual void ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_Events, bool i_IsDummyAd) = 0;
  // The end of a watched video without the SDK: Success, then Close(true).
  virtual void SimulateShownSuccessAndClose() = 0;
  // A video that could not be shown, without the SDK: Fail (code 100), then Close(false).
  virtual void SimulateFailedRewardVideoLoad() = 0;
};

class IMediationNetwork {
 public:
  using InitializedCallback = std::function<void()>;

  virtual ~IMediationNetwork() = default;

  virtual bool IsInit() const = 0;
  virtual void SetIsInit(bool i_Value) = 0;
  // Starts the SDK; i_Callback runs once, on the main thread, when it is ready.
  virtual void Init(InitializedCallback i_Callback) = 0;
  // Authoring-time check: resolves the format adapters as SetRefs does.
  virtual void OnValidate() = 0;
  // Finds the three format adapters among the network's children (inactive ones too) where not
  // already set.
  virtual void SetRefs() = 0;
  virtual bool IsInterstitialAvailable() = 0;
  virtual bool IsRewardVideoAvailable() = 0;
  virtual void ShowBanner(std::shared_ptr<BannerEvents> i_Events) = 0;
  virtual void ShowInterstitial(std::shared_ptr<InterstitialEvents> i_Events, bool i_IsDummyAd) = 0;
  virtual void ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_Events, bool i_IsDummyAd) = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
  virtual void LoadInterstitial() = 0;
  // The SDK's own debugging screen, when it has one.
  virtual void ShowMediationDebugger() = 0;
  virtual void OnApplicationPause(bool i_IsPaused) = 0;
  // Raised each time an interstitial finished loading.
  virtual engine::Event<>& OnInterstitialAdReadyEvent() = 0;
  // Raised when the network finished initialising.
  virtual engine::Event<>& OnInitializedCallback() = 0;
  virtual IBanner* Banner() = 0;
  virtual IInterstitial* Interstitial() = 0;
  virtual IRewardVideo* RewardVideo() = 0;
};

}  // namespace ZandorSDKSlim
