#pragma once
// The ad unit ids and the SDK key the MAX adapters use, read from the service settings at each
// use: the Android ids on Android, the iOS ids on every other platform.
#include <string>

namespace ZandorSDKSlim::MAXAdUnits {

std::string SdkKey();
std::string Banner();
std::string Interstitial();
std::string RewardVideo();
// The placement reported to the SDK: the request's own, or i_Default for "None".
std::string Placement(const std::string& i_Requested, const std::string& i_Default);

}  // namespace ZandorSDKSlim::MAXAdUnits
