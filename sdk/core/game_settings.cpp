/*
 * Fills the settings object from JSON. LoadAsset parses the file and starts the pass,
 * GameSettings::Read binds each group to its key, and the groups bind their own fields in turn.
 * The rate-us switch is the exception: it lives in the remote settings manager, so its accessors
 * go there and Read does not bind it.
 */
#include "sdk/core/game_settings.h"

#include "sdk/core/remote_settings_manager.h"

#include "engine/platform/device.h"

namespace ZandorSDKSlim {

void GeneralEditor::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("IsDebugEnabled", IsDebugEnabled)
      .Field("AppsFlyerId", AppsFlyerId)
      .Field("AdjustId", AdjustId)
      .Field("AppMetricaId", AppMetricaId)
      .Field("GooglePlayId", GooglePlayId);
}

// The id is appended as it stands, so it must be a plain package identifier. The market scheme is
// handled by the store app on Android.
bool GeneralEditor::OpenAppStoreURL() const {
  if (GooglePlayId.empty()) return false;
  return engine::Application::OpenURL("market://details?id=" + GooglePlayId);
}

void RemoteSettingsEditor::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("Source", Source);
  if (!Source.empty() && !Source.starts_with("http://") && !Source.starts_with("https://") &&
      Source.find("://") != std::string::npos && !Source.starts_with("file://")) {
    i_Reader.Fail("Source", "a file path, a file:// URL or an http(s):// URL");
  }
}

void ScreenshotsEditor::Read(engine::ContentReader& i_Reader) { i_Reader.Field("OutputFolder", OutputFolder); }

void AdsMediationEditor::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("MAXSDKKey", MAXSDKKey)
      .Field("MAXBannerAdUnitIdAndroid", MAXBannerAdUnitIdAndroid)
      .Field("MAXInterstitialAdUnitIdAndroid", MAXInterstitialAdUnitIdAndroid)
      .Field("MAXRewardVideoAdUnitIdAndroid", MAXRewardVideoAdUnitIdAndroid)
      .Field("MAXBannerAdUnitIdIOS", MAXBannerAdUnitIdIOS)
      .Field("MAXInterstitialAdUnitIdIOS", MAXInterstitialAdUnitIdIOS)
      .Field("MAXRewardVideoAdUnitIdIOS", MAXRewardVideoAdUnitIdIOS)
      .Field("MediationNetworks", MediationNetworks)
      .Field("PPNetworks", PPNetworks);
}

void AnalyticsEditor::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("GameAnalyticsCustomDimensions01", GameAnalyticsCustomDimensions01)
      .Field("GameAnalyticsCustomDimensions02", GameAnalyticsCustomDimensions02)
      .Field("GameAnalyticsCustomDimensions03", GameAnalyticsCustomDimensions03);
}

// The RemoteSettingsManager must exist before this or the setter is called.
bool RateUsEditor::IsRateUsEnabled() const {
  return RemoteSettingsManager::Instance()->FirebaseRemoteConfig.IsRateUsEnabled.Value();
}
void RateUsEditor::SetIsRateUsEnabled(bool i_Value) {
  RemoteSettingsManager::Instance()->FirebaseRemoteConfig.IsRateUsEnabled.SetToDefaultValue(i_Value, true);
}

void RateUsEditor::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("RateUsLevels", RateUsLevels).Field("RateUsPopupMode", RateUsPopupMode);
}

std::shared_ptr<GameSettings> GameSettings::LoadAsset(const std::filesystem::path& i_Path) {
  const nlohmann::json json = engine::ContentReader::LoadFile(i_Path);
  auto settings = std::make_shared<GameSettings>();
  // The reader is built over json, which is declared first and so outlives it. Finish comes last,
  // once the fields have been bound.
  engine::ContentReader reader(json, i_Path.string());
  settings->Read(reader);
  reader.Finish();
  return settings;
}

// Sync and VersionsDiff have empty Read methods, so their groups take no values from the file.
void GameSettings::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("General", General)
      .Field("Screenshots", Screenshots)
      .Field("AdsMediation", AdsMediation)
      .Field("RemoteSettings", RemoteSettings)
      .Field("Analytics", Analytics)
      .Field("RateUs", RateUs)
      .Field("Sync", Sync)
      .Field("VersionsDiff", VersionsDiff);
}

}  // namespace ZandorSDKSlim
