/*
 * A front of static calls that holds no data, so no MaxSdk object is needed. Loads and shows
 * return void: a caller learns their outcome from the events in MaxSdkCallbacks, or polls the
 * ready queries before showing.
 */
#pragma once
// The ad SDK's calls, as the outside SDK publishes them, served by the installed local network
// (AdNetwork::Install). Without one every call does nothing and reports not ready. Callbacks:
// max_sdk_callbacks.h.
#include "services/ad_network/max_sdk_callbacks.h"

#include <glm/vec4.hpp>

#include <string>

namespace services {

// Holds the enum in a base class, so both MaxSdkBase::BannerPosition and MaxSdk::BannerPosition
// name it.
class MaxSdkBase {
 public:
  enum class BannerPosition { TopCenter, Centered, BottomCenter };
};

class MaxSdk : public MaxSdkBase {
 public:
  static void SetSdkKey(const std::string& i_SdkKey);
  static void InitializeSdk();
  static bool IsInitialized();
  static void ShowMediationDebugger();

  // i_Position has no default and must be given, though TopCenter and BottomCenter lead to the
  // same call on the network.
  static void CreateBanner(const std::string& i_AdUnitIdentifier, BannerPosition i_Position);
  static void SetBannerBackgroundColor(const std::string& i_AdUnitIdentifier, const glm::vec4& i_Color);
  static void SetBannerPlacement(const std::string& i_AdUnitIdentifier, const std::string& i_Placement);
  static void ShowBanner(const std::string& i_AdUnitIdentifier);
  static void HideBanner(const std::string& i_AdUnitIdentifier);
  static void DestroyBanner(const std::string& i_AdUnitIdentifier);

  static void LoadInterstitial(const std::string& i_AdUnitIdentifier);
  // False can mean that there is no network or that the network answered no; the caller cannot
  // tell which.
  static bool IsInterstitialReady(const std::string& i_AdUnitIdentifier);
  // Leaving out i_Placement passes an empty string on to the network, while i_CustomData is
  // accepted but not forwarded.
  static void ShowInterstitial(const std::string& i_AdUnitIdentifier, const std::string& i_Placement = "",
                               const std::string& i_CustomData = "");

  static void LoadRewardedAd(const std::string& i_AdUnitIdentifier);
  static bool IsRewardedAdReady(const std::string& i_AdUnitIdentifier);
  static void ShowRewardedAd(const std::string& i_AdUnitIdentifier, const std::string& i_Placement = "",
                             const std::string& i_CustomData = "");
};

}  // namespace services
