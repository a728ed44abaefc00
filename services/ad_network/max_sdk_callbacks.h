#pragma once
// The callbacks of the local ad network, named as the outside SDK publishes them. They are
// raised on the network's own worker thread: a subscriber that touches game state must hand
// its work to the main thread.
#include "engine/core/event.h"

#include <cstdint>
#include <string>

namespace services {

struct MaxSdkConfiguration {
  bool IsSuccessfullyInitialized = true;
  std::string CountryCode = "ZZ";
};

// What the network says about one ad. ImpressionId names one showing of a full-screen ad (0 for
// loads), so a late callback can be told apart from one of the ad now on screen.
struct MaxAdInfo {
  std::string AdUnitIdentifier;
  std::string Placement;
  std::string NetworkName = "LocalNetwork";
  int64_t ImpressionId = 0;
};

struct MaxErrorInfo {
  int Code = 0;
  std::string Message;
};

struct MaxReward {
  std::string Label = "reward";
  int Amount = 1;
};

// Error codes of the network.
struct eMaxErrorCode {
  static constexpr int NoFill = 204;
  static constexpr int AdNotReady = -24;
  static constexpr int DisplayFailed = -23;
  static constexpr int NotInitialized = -5;
};

struct MaxSdkCallbacks {
  using AdEvent = engine::Event<std::string /*ad unit*/, MaxAdInfo>;
  using LoadFailedEvent = engine::Event<std::string /*ad unit*/, MaxErrorInfo>;
  using DisplayFailedEvent = engine::Event<std::string /*ad unit*/, MaxErrorInfo, MaxAdInfo>;
  using RewardEvent = engine::Event<std::string /*ad unit*/, MaxReward, MaxAdInfo>;

  static inline engine::Event<MaxSdkConfiguration> OnSdkInitializedEvent;

  static inline LoadFailedEvent OnBannerAdLoadFailedEvent;

  static inline AdEvent OnInterstitialLoadedEvent;
  static inline LoadFailedEvent OnInterstitialLoadFailedEvent;
  static inline DisplayFailedEvent OnInterstitialAdFailedToDisplayEvent;
  static inline AdEvent OnInterstitialDisplayedEvent;
  static inline AdEvent OnInterstitialHiddenEvent;

  static inline AdEvent OnRewardedAdLoadedEvent;
  static inline LoadFailedEvent OnRewardedAdLoadFailedEvent;
  static inline DisplayFailedEvent OnRewardedAdFailedToDisplayEvent;
  static inline AdEvent OnRewardedAdDisplayedEvent;
  static inline AdEvent OnRewardedAdClickedEvent;
  static inline AdEvent OnRewardedAdHiddenEvent;
  static inline RewardEvent OnRewardedAdReceivedRewardEvent;
};

}  // namespace services
