/*
 * Gives access to the ad settings. The remote properties keep no copy here: their getters read the
 * record in force, and their setters call SetToDefaultValue with true, which replaces the record's
 * default and writes the value to the stored settings. Only the dummy-ads switch lives in this
 * object, and run-time changes to it are announced through a static event.
 */
#include "sdk/core/ads_mediation.h"

#include "engine/platform/device.h"
#include "sdk/core/build_info.h"
#include "sdk/core/remote_settings_manager.h"

namespace ZandorSDKSlim {

namespace {
// Instance() is dereferenced unchecked, so the settings manager must exist before a remote
// property is used.
FirebaseRemoteConfig& Remote() { return RemoteSettingsManager::Instance()->FirebaseRemoteConfig; }
}  // namespace

bool AdsMediation::UseDummyAdsOnDevice() const {
  if (BuildInfo::IsEditor()) return m_UseDummyAdsOnDevice;
  return engine::Application::IsDevelopmentBuild() && m_UseDummyAdsOnDevice;
}

void AdsMediation::SetForceUseDummyAdsOnDevice(bool i_Value) {
  // Stored before the event is raised, so a listener that calls UseDummyAdsOnDevice() gets an
  // answer based on the new value. The event is raised even when the value is unchanged.
  m_UseDummyAdsOnDevice = i_Value;
  OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent.Raise(i_Value);
}

// Flips the stored switch, not the answer of UseDummyAdsOnDevice(), which can be false on a device
// while the switch is true.
void AdsMediation::ToggleForceUseDummyAdsOnDevice() { SetForceUseDummyAdsOnDevice(!m_UseDummyAdsOnDevice); }

bool AdsMediation::IsAdsEnabled() const { return Remote().IsAdsEnabled.Value(); }
void AdsMediation::SetIsAdsEnabled(bool i_Value) { Remote().IsAdsEnabled.SetToDefaultValue(i_Value, true); }
bool AdsMediation::IsBannerEnabled() const { return Remote().IsBannerEnabled.Value(); }
void AdsMediation::SetIsBannerEnabled(bool i_Value) { Remote().IsBannerEnabled.SetToDefaultValue(i_Value, true); }
bool AdsMediation::IsInterstitialEnabled() const { return Remote().IsInterstitialEnabled.Value(); }
void AdsMediation::SetIsInterstitialEnabled(bool i_Value) {
  Remote().IsInterstitialEnabled.SetToDefaultValue(i_Value, true);
}
bool AdsMediation::IsRewardVideosEnabled() const { return Remote().IsRewardVideosEnabled.Value(); }
void AdsMediation::SetIsRewardVideosEnabled(bool i_Value) {
  Remote().IsRewardVideosEnabled.SetToDefaultValue(i_Value, true);
}
int AdsMediation::InterstitialMinLevel() const { return Remote().InterstitialMinLevel.Value(); }
void AdsMediation::SetInterstitialMinLevel(int i_Value) { Remote().InterstitialMinLevel.SetToDefaultValue(i_Value, true); }
int AdsMediation::RewardVideoCoolDown() const { return Remote().RewardVideoCoolDown.Value(); }
void AdsMediation::SetRewardVideoCoolDown(int i_Value) { Remote().RewardVideoCoolDown.SetToDefaultValue(i_Value, true); }
int AdsMediation::InterstitialCoolDown() const { return Remote().InterstitialCoolDown.Value(); }
void AdsMediation::SetInterstitialCoolDown(int i_Value) { Remote().InterstitialCoolDown.SetToDefaultValue(i_Value, true); }

// Sets the switch directly, so loading raises no event.
void AdsMediation::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("dummyText", dummyText).Field("m_UseDummyAdsOnDevice", m_UseDummyAdsOnDevice);
}

}  // namespace ZandorSDKSlim
