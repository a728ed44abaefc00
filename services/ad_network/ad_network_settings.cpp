/*
 * Reads the ad network's settings from a content record and sets the range accepted for each
 * number: seconds for times, 0 to 1 for chances.
 */
#include "services/ad_network/ad_network_settings.h"

namespace services {

void AdNetworkSettings::Read(engine::ContentReader& i_Reader) {
  // Keep the lower bound of RewardedVideoSeconds above zero: AdScreens divides the elapsed time by
  // it to fill the progress bar. RewardTiming has no range, as it is read by name.
  i_Reader.Field("InitLatencySeconds", InitLatencySeconds, 0.0f, 60.0f)
      .Field("LoadLatencySeconds", LoadLatencySeconds, 0.0f, 60.0f)
      .Field("ShowLatencySeconds", ShowLatencySeconds, 0.0f, 10.0f)
      .Field("BannerFillRate", BannerFillRate, 0.0f, 1.0f)
      .Field("InterstitialFillRate", InterstitialFillRate, 0.0f, 1.0f)
      .Field("RewardedFillRate", RewardedFillRate, 0.0f, 1.0f)
      .Field("DisplayFailureRate", DisplayFailureRate, 0.0f, 1.0f)
      .Field("RewardTiming", RewardTiming)
      .Field("RewardAfterHideDelaySeconds", RewardAfterHideDelaySeconds, 0.0f, 1.0f)
      .Field("InterstitialCloseDelaySeconds", InterstitialCloseDelaySeconds, 0.0f, 30.0f)
      .Field("RewardedVideoSeconds", RewardedVideoSeconds, 0.5f, 120.0f)
      .Field("RewardedSkipDelaySeconds", RewardedSkipDelaySeconds, 0.0f, 120.0f);
}

AdNetworkSettings AdNetworkSettings::Load(const std::filesystem::path& i_Path) {
  return engine::LoadRecord<AdNetworkSettings>(i_Path);
}

}  // namespace services
