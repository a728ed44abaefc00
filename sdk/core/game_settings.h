#pragma once
// The service and build settings, read from content/config/GameSettings.json. The game reads the
// log switch, the attribution and store ids, the mediation keys, the analytics custom dimensions
// and the rate-us levels at run time; the other groups serve build tooling.
#include "engine/content/content_reader.h"
#include "sdk/core/ads_mediation.h"
#include "sdk/core/singleton.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ZandorSDKSlim {

enum class ePopupMode { LevelLoad = 1, LevelComplete = 2 };

inline std::span<const engine::EnumName<ePopupMode>> EnumNames(ePopupMode) {
  static constexpr engine::EnumName<ePopupMode> k_Names[] = {{"LevelLoad", ePopupMode::LevelLoad},
                                                             {"LevelComplete", ePopupMode::LevelComplete}};
  return k_Names;
}

class GeneralEditor {
 public:
  bool IsDebugEnabled = true;  // engine log on or off
  std::string AppsFlyerId;     // the attribution id (AppsFlyer dev key)
  std::string AdjustId;
  std::string AppMetricaId;
  std::string GooglePlayId;    // the app's package identifier
  // Opens the store page of GooglePlayId through the application's link rules; an empty id
  // opens nothing. Returns whether the page was opened (the caller reports it).
  bool OpenAppStoreURL() const;
  void Read(engine::ContentReader& i_Reader);
};

class ScreenshotsEditor {
 public:
  std::string OutputFolder;
  void Read(engine::ContentReader& i_Reader);
};

class AdsMediationEditor {
 public:
  std::string MAXSDKKey;
  std::string MAXBannerAdUnitIdAndroid;
  std::string MAXInterstitialAdUnitIdAndroid;
  std::string MAXRewardVideoAdUnitIdAndroid;
  std::string MAXBannerAdUnitIdIOS;
  std::string MAXInterstitialAdUnitIdIOS;
  std::string MAXRewardVideoAdUnitIdIOS;
  // Build-time choices; no effect at run time.
  eMediationNetworks MediationNetworks = eMediationNetworks::MAX;
  ePPNetworks PPNetworks = ePPNetworks::None;
  void Read(engine::ContentReader& i_Reader);
};

class RemoteSettingsEditor {
 public:
  // Where remote values are fetched from: a file path, a file:// URL or an http(s):// URL. Empty:
  // "remote_config.json" in the user data folder, when there is one. The --remote-config flag
  // overrides it.
  std::string Source;
  void Read(engine::ContentReader& i_Reader);
};

class AnalyticsEditor {
 public:
  std::vector<std::string> GameAnalyticsCustomDimensions01;
  std::vector<std::string> GameAnalyticsCustomDimensions02;
  std::vector<std::string> GameAnalyticsCustomDimensions03;
  void Read(engine::ContentReader& i_Reader);
};

class RateUsEditor {
 public:
  std::vector<int> RateUsLevels{6, 15, 25};
  ePopupMode RateUsPopupMode = ePopupMode::LevelComplete;
  // The remote value "IsRateUsEnabled"; writing sets the value and its default at once.
  bool IsRateUsEnabled() const;
  void SetIsRateUsEnabled(bool i_Value);
  void Read(engine::ContentReader& i_Reader);
};

class SyncEditor {
 public:
  void Read(engine::ContentReader&) {}
};

class VersionsDiffEditor {
 public:
  void Read(engine::ContentReader&) {}
};

class GameSettings : public SingletonAsset<GameSettings> {
 public:
  static constexpr const char* k_ResourcePath = "config/GameSettings.json";

  GeneralEditor General;
  ScreenshotsEditor Screenshots;
  AdsMediationEditor AdsMediation;
  RemoteSettingsEditor RemoteSettings;
  AnalyticsEditor Analytics;
  RateUsEditor RateUs;
  SyncEditor Sync;
  VersionsDiffEditor VersionsDiff;

  static std::shared_ptr<GameSettings> LoadAsset(const std::filesystem::path& i_Path);
  void Read(engine::ContentReader& i_Reader);
};

// Has no members.
class GameConstants {};

}  // namespace ZandorSDKSlim
