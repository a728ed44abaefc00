/*
 * Looks up the service settings afresh at each call, so a changed id takes effect at the next use.
 * The platform choice is fixed at compile time, and the id and key getters answer an empty string
 * while there are no settings.
 */
#include "sdk/ads/max_ad_units.h"

#include "sdk/ads/ad_callback_events.h"
#include "sdk/core/game_settings.h"

namespace ZandorSDKSlim::MAXAdUnits {

namespace {
#if defined(__ANDROID__)
constexpr bool k_IsAndroid = true;
#else
constexpr bool k_IsAndroid = false;
#endif

// Null while no settings instance exists, so callers must test it before reading.
const AdsMediationEditor* Ads() {
  const GameSettings* settings = GameSettings::Instance();
  return settings ? &settings->AdsMediation : nullptr;
}
}  // namespace

std::string SdkKey() { return Ads() ? Ads()->MAXSDKKey : std::string(); }
std::string Banner() {
  return Ads() ? (k_IsAndroid ? Ads()->MAXBannerAdUnitIdAndroid : Ads()->MAXBannerAdUnitIdIOS) : std::string();
}
std::string Interstitial() {
  return Ads() ? (k_IsAndroid ? Ads()->MAXInterstitialAdUnitIdAndroid : Ads()->MAXInterstitialAdUnitIdIOS) : std::string();
}
std::string RewardVideo() {
  return Ads() ? (k_IsAndroid ? Ads()->MAXRewardVideoAdUnitIdAndroid : Ads()->MAXRewardVideoAdUnitIdIOS) : std::string();
}
// An exact comparison: a name that differs only in case passes through unchanged.
std::string Placement(const std::string& i_Requested, const std::string& i_Default) {
  return i_Requested == k_NonePlacement ? i_Default : i_Requested;
}

}  // namespace ZandorSDKSlim::MAXAdUnits
