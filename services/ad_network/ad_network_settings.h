#pragma once
// How the local ad network behaves: how long it takes to answer, how often it has an ad to give
// and how often showing one fails, and the look of its own screens. Read from
// content/config/AdNetwork.json; a missing field keeps its default, a bad one is a clear error.
#include "engine/content/content_reader.h"

#include <filesystem>
#include <span>

namespace services {

// When a watched rewarded video's reward callback comes: before the ad's hide, or just after it.
enum class eRewardTiming { BeforeHide, AfterHide };

inline std::span<const engine::EnumName<eRewardTiming>> EnumNames(eRewardTiming) {
  static constexpr engine::EnumName<eRewardTiming> k_Names[] = {{"BeforeHide", eRewardTiming::BeforeHide},
                                                                {"AfterHide", eRewardTiming::AfterHide}};
  return k_Names;
}

struct AdNetworkSettings {
  static constexpr const char* k_ResourcePath = "config/AdNetwork.json";

  // Unit: seconds of the network's clock (unscaled game time).
  float InitLatencySeconds = 0.3f;
  float LoadLatencySeconds = 0.5f;
  float ShowLatencySeconds = 0.1f;
  // Chance, 0..1, that a load finds an ad.
  float BannerFillRate = 1.0f;
  float InterstitialFillRate = 1.0f;
  float RewardedFillRate = 1.0f;
  // Chance, 0..1, that showing a loaded full-screen ad fails.
  float DisplayFailureRate = 0.0f;
  eRewardTiming RewardTiming = eRewardTiming::BeforeHide;
  // With AfterHide: how long after the hide the reward arrives. Unit: seconds.
  float RewardAfterHideDelaySeconds = 0.02f;
  // The interstitial's close button appears after this wait. Unit: seconds.
  float InterstitialCloseDelaySeconds = 2.0f;
  // Length of a rewarded video; closing it earlier gives no reward. Unit: seconds.
  float RewardedVideoSeconds = 5.0f;
  // The rewarded video's skip button appears after this wait. Unit: seconds.
  float RewardedSkipDelaySeconds = 1.0f;

  void Read(engine::ContentReader& i_Reader);
  // Throws engine::ContentError naming the file, the field and what was expected.
  static AdNetworkSettings Load(const std::filesystem::path& i_Path);
};

}  // namespace services
