#pragma once
// The analytics hub: game code reports game facts here (level started, item bought, ad shown...)
// and the hub decides which analytics services receive what: Facebook app events and user
// properties, GameAnalytics design / progression / error events, AppsFlyer events and AppMetrica
// events. Firebase only contributes its ready signal.
//
// Start-up: the creation hook starts Facebook, GameAnalytics and the Firebase hooks (each when
// flagged in AnalyticsServices) and asks Firebase to report ready; the first frame subscribes
// to the ads manager's global records and starts AppsFlyer; the app-launch event follows 2 s
// later, or at the Firebase ready signal when the Firebase flag is set.
#include "sdk/analytics/analytics_types.h"
#include "sdk/ads/ad_network_error.h"
#include "sdk/core/execution_order_base.h"
#include "sdk/core/game_settings.h"
#include "sdk/core/singleton.h"

#include "services/analytics/apps_flyer.h"
#include "services/analytics/event_log.h"

#include "engine/core/event.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ZandorSDKSlim {

class AnalyticsManager;

class AnalyticsManagerBase : public Singleton<AnalyticsManager>,
                             public services::IAppsFlyerConversionData {
 public:
  static constexpr ExecutionOrderAttribute k_ExecutionOrder{eExecutionOrderBase::AnalyticsManager};

  // AppMetrica event names.
  static constexpr const char* k_LevelStart = "level_start";
  static constexpr const char* k_LevelFinish = "level_finish";
  static constexpr const char* k_SkinUnlock = "skin_unlock";
  static constexpr const char* k_Store = "store";
  static constexpr const char* k_SlotMachine = "slot_machine";
  static constexpr const char* k_RateUs = "rate_us";
  static constexpr const char* k_VideoAdsWatch = "video_ads_watch";
  // AppsFlyer event names.
  static constexpr const char* k_AppLaunch = "app_launch";
  static constexpr const char* k_AdReward = "ad_reward";
  static constexpr const char* k_AdInterstitial = "ad_intersititial";
  static constexpr const char* k_AdBanner = "ad_banner";
  static constexpr const char* k_AdShow = "ad_show";
  // Parameter keys.
  static constexpr const char* k_Type = "Type";
  static constexpr const char* k_Placement = "Placement";
  static constexpr const char* k_Success = "Success";

  bool SendGameLaunchEvent = true;
  bool SendGameLaunchEventAppsFlyer = false;
  bool SendAdsEventsAppsFlyer = false;
  // Read at each call, so a change takes effect at once.
  eAnalyticsServices AnalyticsServices = eAnalyticsServices::ALL;
  // Raised when the Firebase service reports ready (OnFirebaseInitialized).
  static inline engine::Event<> OnFirebaseInitializedEvent;
  // The stored level counts from 0, so 1 is added when reporting.
  bool IsCurrentLevelZeroBased = true;
  // The application's product name in the launch details.
  std::string ProductName = "Saw Arena";
  // Ask the Firebase app at wake to report ready (false: something else calls
  // OnFirebaseInitialized, or nothing does).
  bool ReportFirebaseReady = true;

  bool IsGoogleAnalyticsEnabled() const { return HasFlag(AnalyticsServices, eAnalyticsServices::GoogleAnalytics); }
  bool IsFirebaseAnalyticsEnabled() const { return HasFlag(AnalyticsServices, eAnalyticsServices::Firebase); }
  bool IsGameAnalyticsEnabled() const { return HasFlag(AnalyticsServices, eAnalyticsServices::GameAnalytics); }
  bool IsFacebookAnalyticsEnabled() const { return HasFlag(AnalyticsServices, eAnalyticsServices::Facebook); }
  // An id is configured in the general service settings.
  bool IsAppsFlyerEnabled() const;
  bool IsAdjustEnabled() const;
  bool IsAppMetricaEnabled() const;

  // The storage manager's level, plus 1 when IsCurrentLevelZeroBased.
  int CurrentLevel() const;
  // The stored "HighScoreLevel", plus 1 when IsCurrentLevelZeroBased.
  int HighScoreLevel() const;

  void OnAwakeEvent() override;
  void Start() override;
  void OnApplicationPause(bool i_Paused) override;

  // ---- Game facts ----
  virtual void LevelLoaded();
  virtual void LevelStarted();
  virtual void LevelCompleted();
  // A failure without continue.
  virtual void LevelFailed();
  // After the continue count was raised.
  virtual void LevelContinued();
  // "Later" and "No" use the first form, "Yes" the second with the stars chosen.
  void LogRateUsEvent(const std::string& i_Result);
  void LogRateUsEvent(const std::string& i_Result, int i_Stars);
  // The store page of the game itself, and the promoted app's page.
  void LogOpenStoreURL(const std::string& i_StoreId);
  void LogOpenCrossPromoUrlStore(const std::string& i_StoreId);
  // The ads test panel was opened.
  void LogTestSuiteOpened();
  // Not used by the game; kept for later use.
  void LogOpenUrlEvent();
  void LogLevelProgress(const std::vector<kv>& i_Parameters);
  void LogOpenFromNotification(const std::string& i_Name);
  void LogScreen(const std::string& i_Name);
  void LogEventCritical(const std::string& i_Category, const std::string& i_Action);
  // A caught exception, as a GameAnalytics error report.
  void LogGAException(const std::string& i_FunctionName, const std::string& i_Message,
                      const std::string& i_StackTrace);

  // ---- Ad results, heard through the ads manager's global records ----
  void LogBannerShownSuccess(const std::string& i_Placement);
  void LogBannerShownFailed(const std::string& i_Placement, const IAdNetworkError& i_Error);
  void LogInterstitialShownSuccess(const std::string& i_Placement);
  void LogInterstitialShownFailed(const std::string& i_Placement, const IAdNetworkError& i_Error);
  void LogRewardVideoShownSuccess(const std::string& i_Placement);
  void LogRewardVideoShownFailed(const std::string& i_Placement, const IAdNetworkError& i_Error);

  // ---- The services ----
  // The services' event logs go under the player's data folder (analytics/<service>.jsonl).
  static void SetLogFolder(const std::filesystem::path& i_DataFolder);
  void LogAppLaunchEvent();
  // One Facebook app event named after the category and one GameAnalytics design event.
  void LogEvent(const std::string& i_Category, const std::string& i_Action,
                const std::string& i_Label, int64_t i_Value,
                const std::vector<kv>& i_Parameters = {});
  // Design event "category:action:label" (fewer parts when action or label are empty).
  void LogGameAnalyticsEvent(const std::string& i_Category, const std::string& i_Action = "",
                             const std::string& i_Label = "", float i_Value = 0.f,
                             const std::vector<kv>& i_Parameters = {});
  // Adds "level" = CurrentLevel, then the pairs (distinct keys, never "level"); sent at once.
  using AppMetricaPair = std::pair<std::string, services::ParamValue>;
  void LogAppMetricaEvent(const std::string& i_Name, std::initializer_list<AppMetricaPair> i_Pairs = {});
  void LogAppsFlyerEvent(const std::string& i_Name, const services::TextMap& i_Values);
  // A Facebook user property; the first value of a key stays for the whole run.
  void SetProperty(const std::string& i_Key, const std::string& i_Value);
  // Adds the parameters the map does not hold yet, by kind; a parameter with no kind is skipped.
  static void setFbParametersList(services::ParamMap& io_Map, const std::vector<kv>& i_Parameters);
  // One configured Facebook app id; the first two joined by a blank; or empty.
  std::string GetFacebookAppIds() const;

  void InitAnalyticServices();
  void FacebookInit(std::function<void()> i_Callback);
  void InitAppsFlyer();
  void InitFirebase() {}
  // Firebase is ready: raises OnFirebaseInitializedEvent.
  void OnFirebaseInitialized();
  // Schedules LogAppLaunchEvent 2 s later.
  void logAppLaunchEventDelayed();

  virtual void OnGameAnalyticsInitialized() {}
  virtual void OnFacebookAnalyticsInitialized() {}

  // AppsFlyer conversion data: received and not used.
  void onConversionDataSuccess(const std::string& i_ConversionData) override;
  void onConversionDataFail(const std::string& i_Error) override;
  void onAppOpenAttribution(const std::string& i_AttributionData) override;
  void onAppOpenAttributionFailure(const std::string& i_Error) override;

 protected:
  // Level 00: CurrentLevel with at least two digits.
  std::string CurrentLevelText00() const;
  std::string CurrentLevelText() const;
  // The remote-configuration handler (ConfigVersion to the services).
  void OnFirebaseRemoteConfigUpdated(bool i_IsUpdated);

  bool m_IsGameAnalyticsInitialized = false;
  bool m_IsFirebaseInitialized = false;  // never set: Firebase is not started by the hub
  bool m_IsFacebookAnalyticsInitialized = false;
  bool m_IsAppsFlyerInitialized = false;
  services::ParamMap m_AppMetricaParams;
  services::ParamMap m_AnalyticsDictionary;
  services::TextMap m_FbPropertyDictionary;

 private:
  void AskFirebaseToReportReady();
  void OnAppLaunch();
  // Level load and completion ask the rate-us popup, when the scene has one.
  void AskRateUs(ePopupMode i_Mode);

  std::vector<engine::ScopedConnection> m_Connections;
};

}  // namespace ZandorSDKSlim
