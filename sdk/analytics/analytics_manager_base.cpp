/*
 * Turns game and ad moments into events for Facebook, GameAnalytics, AppsFlyer and AppMetrica.
 * OnAwakeEvent starts the first two and hooks up the Firebase signals; Start then connects the
 * global ad events, starts AppsFlyer and arranges the launch event. After that, LogEvent feeds
 * Facebook and GameAnalytics, while LogAppsFlyerEvent and LogAppMetricaEvent serve the other two.
 * LogEvent drops what a service is not ready for instead of queueing it. Levels, scores and
 * attempt counts are read from the shared storage at the moment of logging.
 */
#include "sdk/analytics/analytics_manager_base.h"

#include "sdk/analytics/analytics_manager.h"
#include "sdk/analytics/analytics_sources.h"
#include "sdk/ads/ads_manager_base.h"
#include "sdk/core/build_info.h"
#include "sdk/ui/interaction_manager.h"
#include "sdk/ui/rate_us_popup.h"

#include "services/analytics/app_metrica.h"
#include "services/analytics/device_identity.h"
#include "services/analytics/facebook.h"
#include "services/analytics/game_analytics.h"

#include "engine/core/log.h"

#include <fmt/format.h>

namespace ZandorSDKSlim {

namespace {
// Doubles as a marker: a label equal to this tells LogEvent to file the action under the category
// in the Facebook map.
constexpr const char* k_None = "None";
constexpr const char* k_LevelId = "LevelId";
constexpr const char* k_Network = "Network";
// The AppsFlyer "Network" parameter names this network whichever one served the ad.
constexpr const char* k_NetworkName = "ironSource";
constexpr float k_LaunchEventDelay = 2.f;
// The cap set at start-up; LogGAException raises it by the step below before each report.
constexpr int k_GameAnalyticsMaxErrorCount = 100;
constexpr int k_GameAnalyticsErrorCountStep = 5;
}  // namespace

// ---- Properties ----

bool AnalyticsManagerBase::IsAppsFlyerEnabled() const { return !AnalyticsSources::AppsFlyerId().empty(); }
bool AnalyticsManagerBase::IsAdjustEnabled() const { return !AnalyticsSources::AdjustId().empty(); }
bool AnalyticsManagerBase::IsAppMetricaEnabled() const { return !AnalyticsSources::AppMetricaId().empty(); }

// Levels are reported counting from one: with IsCurrentLevelZeroBased set, a stored 4 is reported
// as 5; without it, 4 stays 4.
int AnalyticsManagerBase::CurrentLevel() const {
  return AnalyticsSources::Storage().CurrentLevel() + (IsCurrentLevelZeroBased ? 1 : 0);
}

// Shifted by the same rule as CurrentLevel, so the two can be compared within one event.
int AnalyticsManagerBase::HighScoreLevel() const {
  return AnalyticsSources::Storage().HighScoreLevel() + (IsCurrentLevelZeroBased ? 1 : 0);
}

// Pads to two digits: 7 gives \"07\", 12 gives \"12\" and 123 stays \"123\". The level events use
// this form, so their labels sort in level order up to 99.
std::string AnalyticsManagerBase::CurrentLevelText00() const { return fmt::format("{:02d}", CurrentLevel()); }
std::string AnalyticsManagerBase::CurrentLevelText() const { return std::to_string(CurrentLevel()); }

// ---- Start-up ----

void AnalyticsManagerBase::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  // Runs before Firebase is asked, because it adds the listener of OnFirebaseInitializedEvent. An
  // answer that came first would be raised to nobody, and the launch event would not be scheduled.
  InitAnalyticServices();
  if (ReportFirebaseReady) AskFirebaseToReportReady();
}

void AnalyticsManagerBase::Start() {
  Singleton::Start();
  // The handlers capture this, so their connections are kept in m_Connections, which lives as long
  // as the hub.
  m_Connections.emplace_back(AdsManagerBase::BannerEventsGlobal.ShownEvent,
                             [this](std::string i_Placement) { LogBannerShownSuccess(i_Placement); });
  m_Connections.emplace_back(
      AdsManagerBase::BannerEventsGlobal.FailedEvent,
      [this](std::string i_Placement, IAdNetworkError i_Error) { LogBannerShownFailed(i_Placement, i_Error); });
  m_Connections.emplace_back(
      AdsManagerBase::InterstitialEventsGlobal.ShownEvent,
      [this](std::string i_Placement) { LogInterstitialShownSuccess(i_Placement); });
  m_Connections.emplace_back(AdsManagerBase::InterstitialEventsGlobal.ShownFailEvent,
                             [this](std::string i_Placement, IAdNetworkError i_Error) {
                               LogInterstitialShownFailed(i_Placement, i_Error);
                             });
  // Rewarded videos are counted by SuccessEvent, where banners and interstitials use ShownEvent.
  m_Connections.emplace_back(
      AdsManagerBase::RewardVideoEventsGlobal.SuccessEvent,
      [this](std::string i_Placement) { LogRewardVideoShownSuccess(i_Placement); });
  m_Connections.emplace_back(AdsManagerBase::RewardVideoEventsGlobal.FailEvent,
                             [this](std::string i_Placement, IAdNetworkError i_Error) {
                               LogRewardVideoShownFailed(i_Placement, i_Error);
                             });
  OnAppLaunch();
}

void AnalyticsManagerBase::OnAppLaunch() {
  // Starts on both paths, ahead of the early return below. LogAppsFlyerEvent discards events until
  // this call has set its flag.
  InitAppsFlyer();
  // With Firebase flagged, the launch event waits for its ready signal (InitAnalyticServices).
  if (IsFirebaseAnalyticsEnabled()) return;
  // Unscaled time lets the delay run out even when the game starts paused or slowed.
  Invoke(k_LaunchEventDelay, [this] { LogAppLaunchEvent(); }, engine::eTimeKind::Unscaled);
}

void AnalyticsManagerBase::InitAnalyticServices() {
  if (IsFacebookAnalyticsEnabled()) FacebookInit([this] { OnFacebookAnalyticsInitialized(); });
  // The flag is set before the work, so a second call on the same hub skips the whole block.
  if (IsGameAnalyticsEnabled() && !m_IsGameAnalyticsInitialized) {
    m_IsGameAnalyticsInitialized = true;
    // The permitted dimension values are filled in before Initialize, since GameAnalytics expects
    // its dimensions to be configured by then. OnFirebaseRemoteConfigUpdated later picks a value
    // of the first one.
    services::GameAnalyticsSettings::CustomDimensions01() = AnalyticsSources::GameAnalyticsCustomDimensions(1);
    services::GameAnalyticsSettings::CustomDimensions02() = AnalyticsSources::GameAnalyticsCustomDimensions(2);
    services::GameAnalyticsSettings::CustomDimensions03() = AnalyticsSources::GameAnalyticsCustomDimensions(3);
    services::GameAnalytics::Initialize();
    services::GameAnalyticsErrorReporter::MaxErrorCount(k_GameAnalyticsMaxErrorCount);
    OnGameAnalyticsInitialized();
  }
  // Starts nothing itself: it only hooks the launch event to the ready signal and the version
  // report to remote configuration updates.
  if (IsFirebaseAnalyticsEnabled() && !m_IsFirebaseInitialized) {
    m_Connections.emplace_back(OnFirebaseInitializedEvent, [this] { logAppLaunchEventDelayed(); });
    m_Connections.push_back(AnalyticsSources::SubscribeRemoteConfigUpdated(
        [this](bool i_IsUpdated) { OnFirebaseRemoteConfigUpdated(i_IsUpdated); }));
  }
}

void AnalyticsManagerBase::AskFirebaseToReportReady() {
  // The Firebase app reports ready whatever the analytics flags say: the remote configuration
  // waits for the same signal.
  engine::Ref<AnalyticsManagerBase> self(this);
  AnalyticsSources::CheckFirebaseDependencies([self](bool i_Available) {
    // The answer may come after the hub is gone. The Ref then tests false, where a captured this
    // would dangle.
    if (!self) return;
    // Only this branch raises the ready event from here, so listeners such as the delayed launch
    // event keep waiting when the answer is false.
    if (i_Available) {
      self->OnFirebaseInitialized();
    } else {
      engine::Log::Warning("Analytics: Firebase reported its dependencies unavailable");
    }
  });
}

void AnalyticsManagerBase::FacebookInit(std::function<void()> i_Callback) {
  if (services::FB::IsInitialized()) {
    // Started by an earlier hub (the scene was loaded again): this hub uses it as it is. Left
    // unmarked, every Facebook event of the rest of the run would be dropped.
    m_IsFacebookAnalyticsInitialized = true;
    // i_Callback is not run on this path; it belongs to an Init made by this hub.
    services::FB::ActivateApp();
    return;
  }
  engine::Ref<AnalyticsManagerBase> self(this);
  services::FB::Init([self, callback = std::move(i_Callback)] {
    if (!self) return;
    // Set before the callback runs, so that events logged from inside it pass the check in
    // LogEvent.
    self->m_IsFacebookAnalyticsInitialized = true;
    services::FB::ActivateApp();
    if (callback) callback();
  });
}

void AnalyticsManagerBase::InitAppsFlyer() {
  services::AppsFlyer::setIsDebug(false);
  // The hub passes itself as the listener for conversion data; the four onConversionData and
  // onAppOpenAttribution handlers below receive the answers.
  services::AppsFlyer::initSDK(AnalyticsSources::AppsFlyerId(), AnalyticsSources::AppStoreId(), this);
  services::AppsFlyer::startSDK();
  // Opens the gate in LogAppsFlyerEvent, so it comes last, once the SDK has been started.
  m_IsAppsFlyerInitialized = true;
}

void AnalyticsManagerBase::OnFirebaseInitialized() { OnFirebaseInitializedEvent.Raise(); }

void AnalyticsManagerBase::logAppLaunchEventDelayed() {
  // The delay counts from Firebase's ready signal here, and from Start when Firebase is not
  // flagged.
  Invoke(k_LaunchEventDelay, [this] { LogAppLaunchEvent(); }, engine::eTimeKind::Unscaled);
}

// AppsFlyer's listener needs these four; their attribution data is ignored.
void AnalyticsManagerBase::onConversionDataSuccess(const std::string&) {}
void AnalyticsManagerBase::onConversionDataFail(const std::string&) {}
void AnalyticsManagerBase::onAppOpenAttribution(const std::string&) {}
void AnalyticsManagerBase::onAppOpenAttributionFailure(const std::string&) {}

// ---- The services ----

void AnalyticsManagerBase::LogEvent(const std::string& i_Category, const std::string& i_Action,
                                    const std::string& i_Label, int64_t i_Value,
                                    const std::vector<kv>& i_Parameters) {
  // Authoring sessions would pollute the services' numbers.
  if (BuildInfo::IsEditor()) return;
  if (IsFacebookAnalyticsEnabled() && m_IsFacebookAnalyticsInitialized) {
    // The dictionary is a member reused by each event; without the clear, keys of the previous
    // event would be sent again with this one.
    m_AnalyticsDictionary.clear();
    // With a real label the action is the key: (\"LevelStarted\", \"LevelId\", \"07\") gives
    // LevelId = 07. With \"None\" the category is the key: (\"OpenStoreURL\", id, \"None\") gives
    // OpenStoreURL = id.
    if (i_Label == k_None) {
      m_AnalyticsDictionary[i_Category] = i_Action;
    } else {
      m_AnalyticsDictionary[i_Action] = i_Label;
    }
    if (!i_Parameters.empty()) setFbParametersList(m_AnalyticsDictionary, i_Parameters);
    // No value is passed, so i_Value reaches GameAnalytics only.
    services::FB::LogAppEvent(i_Category, std::nullopt, m_AnalyticsDictionary);
  }
  if (IsGameAnalyticsEnabled() && m_IsGameAnalyticsInitialized) {
    // The launch event's action is a long sentence that changes from run to run, so GameAnalytics
    // gets a short form: on the third launch with 12 attempts in total,
    // \"LogAppLaunchEvent:GameLaunchCount:3\" with the value 12.
    if (i_Category == "LogAppLaunchEvent") {
      const StorageManager& storage = AnalyticsSources::Storage();
      LogGameAnalyticsEvent("LogAppLaunchEvent", "GameLaunchCount",
                            std::to_string(storage.GameLaunchCount()),
                            static_cast<float>(storage.TotalAttempts()));
    } else {
      // The \"None\" label gets no special treatment on this side: LogEvent(\"TestSuite\",
      // \"ShowingAdsDebugButtons\", \"None\", 0) becomes the id
      // \"TestSuite:ShowingAdsDebugButtons:None\".
      LogGameAnalyticsEvent(i_Category, i_Action, i_Label, static_cast<float>(i_Value), i_Parameters);
    }
  }
}

void AnalyticsManagerBase::setFbParametersList(services::ParamMap& io_Map, const std::vector<kv>& i_Parameters) {
  for (const kv& parameter : i_Parameters) {
    // The first entry of a key wins, so a parameter cannot replace the pair LogEvent has already
    // stored, nor an earlier parameter.
    if (io_Map.find(parameter.key) != io_Map.end()) continue;
    // The flags choose which value field is read, text first; a parameter with none of them set is
    // left out.
    if (parameter.IsString) {
      io_Map[parameter.key] = parameter.valueString;
    } else if (parameter.IsLong) {
      io_Map[parameter.key] = parameter.valueLong;
    } else if (parameter.IsDouble) {
      io_Map[parameter.key] = parameter.valueDouble;
    }
  }
}

void AnalyticsManagerBase::LogGameAnalyticsEvent(const std::string& i_Category, const std::string& i_Action,
                                                 const std::string& i_Label, float i_Value,
                                                 const std::vector<kv>& /*i_Parameters*/) {
  // LogEvent has made this check already, but AnalyticsManager also calls this method directly.
  if (!IsGameAnalyticsEnabled() || !m_IsGameAnalyticsInitialized) return;
  // Joins the parts with colons and stops at the first empty one: category, action and label give
  // \"a:b:c\", and a label without an action is left out. The parameters are not sent, so a detail
  // that GameAnalytics must show has to be part of the id.
  std::string id = i_Category;
  if (!i_Action.empty()) {
    id += ":" + i_Action;
    if (!i_Label.empty()) id += ":" + i_Label;
  }
  services::GameAnalytics::NewDesignEvent(id, i_Value);
}

void AnalyticsManagerBase::LogAppMetricaEvent(const std::string& i_Name,
                                              std::initializer_list<AppMetricaPair> i_Pairs) {
  // Also a reused member, cleared so that one event's pairs do not leak into the next.
  m_AppMetricaParams.clear();
  // Each event carries the level. It is stored before the pairs, so a pair named \"level\" would
  // replace it.
  m_AppMetricaParams["level"] = static_cast<int64_t>(CurrentLevel());
  for (const AppMetricaPair& pair : i_Pairs) m_AppMetricaParams[pair.first] = pair.second;
  services::AppMetrica::Instance().ReportEvent(i_Name, m_AppMetricaParams);
  // Asks for the buffered events to be sent now instead of waiting for AppMetrica's own dispatch.
  services::AppMetrica::Instance().SendEventsBuffer();
}

void AnalyticsManagerBase::LogAppsFlyerEvent(const std::string& i_Name, const services::TextMap& i_Values) {
  if (m_IsAppsFlyerInitialized) services::AppsFlyer::sendEvent(i_Name, i_Values);
}

void AnalyticsManagerBase::SetProperty(const std::string& i_Key, const std::string& i_Value) {
  if (!IsFacebookAnalyticsEnabled() || !m_IsFacebookAnalyticsInitialized) return;
  // The first value of a key stands for the life of the hub; later calls with that key return here
  // and send nothing. A call made before Facebook is ready stores nothing, so it can be repeated
  // later.
  if (m_FbPropertyDictionary.find(i_Key) != m_FbPropertyDictionary.end()) return;
  m_FbPropertyDictionary[i_Key] = i_Value;
  // Facebook attaches user properties to a user id, so the id is set before they are sent.
  services::FB::Mobile::UserID(services::DeviceIdentity::UniqueIdentifier());
  // Sends the whole dictionary, so properties set earlier go along again.
  services::FB::Mobile::UpdateUserProperties(m_FbPropertyDictionary);
}

// Gives an empty text for no id, the id itself for one, and the first two separated by a space for
// two or more; a third id does not appear.
std::string AnalyticsManagerBase::GetFacebookAppIds() const {
  const std::vector<std::string>& ids = services::FacebookSettings::AppIds();
  if (ids.empty()) return {};
  if (ids.size() == 1) return ids[0];
  return ids[0] + " " + ids[1];
}

void AnalyticsManagerBase::LogGAException(const std::string& i_FunctionName, const std::string& i_Message,
                                          const std::string& i_StackTrace) {
  if (!IsGameAnalyticsEnabled()) return;
  // Raised before the report is handed over: after the start-up value of 100, the first call makes
  // it 105 and the second 110.
  services::GameAnalyticsErrorReporter::MaxErrorCount(services::GameAnalyticsErrorReporter::MaxErrorCount() +
                                                      k_GameAnalyticsErrorCountStep);
  services::GameAnalyticsErrorReporter::HandleLog(i_FunctionName + " Error: " + i_Message, i_StackTrace,
                                                  services::eGALogType::Exception);
}

// ---- The catalogue ----

void AnalyticsManagerBase::LogAppLaunchEvent() {
  const StorageManager& storage = AnalyticsSources::Storage();
  if (SendGameLaunchEvent) {
    const std::vector<std::string>& fbIds = services::FacebookSettings::AppIds();
    // Missing Facebook ids become empty text, so the format always receives its two values without
    // reading past the end of the list.
    const std::string details = fmt::format(
        "GameLaunch: {} HighScoreLevel: {} TotalAttempts: {} TotalVideosWatched: {} FbIds: {} {} Name: {} "
        "Config: {}",
        storage.GameLaunchCount(), HighScoreLevel(), storage.TotalAttempts(), storage.TotalVideosWatched(),
        fbIds.size() > 0 ? fbIds[0] : "", fbIds.size() > 1 ? fbIds[1] : "", ProductName,
        AnalyticsSources::ConfigVersion());
    // The sentence goes in as the action with the label \"None\", so Facebook files it under
    // \"LogAppLaunchEvent\" beside the separate counters.
    LogEvent("LogAppLaunchEvent", details, k_None, 0,
             {kv("GameLaunchCount", storage.GameLaunchCount()), kv("HighScoreLevel", storage.HighScoreLevel()),
              kv("TotalAttempts", storage.TotalAttempts()), kv("TotalVideosWatched", storage.TotalVideosWatched()),
              kv("FacebookAppIds", GetFacebookAppIds())});
    // Nested on purpose of effect: the AppsFlyer switch matters only while SendGameLaunchEvent is
    // on as well.
    if (SendGameLaunchEventAppsFlyer) {
      LogAppsFlyerEvent(k_AppLaunch, {{"GameLaunchCount", std::to_string(storage.GameLaunchCount())}});
    }
  }
  // Set whatever the launch switches say; SetProperty drops it when Facebook is not ready by then.
  SetProperty("UDID", services::DeviceIdentity::UniqueIdentifier());
}

void AnalyticsManagerBase::LevelLoaded() { AskRateUs(ePopupMode::LevelLoad); }

void AnalyticsManagerBase::AskRateUs(ePopupMode i_Mode) {
  // The popup gets the level as players count it and decides by level and mode whether to appear.
  // Without a popup the request is dropped.
  if (RateUsPopUp* popup = InteractionManager::FindRateUsPopup())
    popup->TryShowRateUsOnSpecificLevel(CurrentLevel(), i_Mode);
}

void AnalyticsManagerBase::LevelStarted() {
  const StorageManager& storage = AnalyticsSources::Storage();
  LogEvent("LevelStarted", k_LevelId, CurrentLevelText00(), 0,
           {kv("CurrentScore", storage.CurrentScore()), kv("HighScore", storage.HighScore()),
            kv("CurrentLevel", CurrentLevel()), kv("HighScoreLevel", HighScoreLevel()),
            kv("CurrentLevelAttempts", storage.CurrentLevelAttempts())});
  // GameAnalytics gets this progression event besides the design event made by LogEvent. Start,
  // Complete and Fail must use the same level text, \"07\" for level 7, for their results to be
  // matched to one level.
  services::GameAnalytics::NewProgressionEvent(services::GAProgressionStatus::Start, CurrentLevelText00());
  LogAppMetricaEvent(k_LevelStart);
}

void AnalyticsManagerBase::LevelCompleted() {
  const StorageManager& storage = AnalyticsSources::Storage();
  LogEvent("LevelCompleted", k_LevelId, CurrentLevelText00(), 0,
           {kv("CurrentScore", storage.CurrentScore()), kv("HighScore", storage.HighScore()),
            kv("CurrentLevel", CurrentLevel()), kv("HighScoreLevel", HighScoreLevel()),
            kv("CurrentLevelAttempts", storage.CurrentLevelAttempts())});
  services::GameAnalytics::NewProgressionEvent(services::GAProgressionStatus::Complete, CurrentLevelText00());
  // Wins and losses share the name k_LevelFinish, and only \"result\" tells them apart;
  // LevelFailed sends \"lose\".
  LogAppMetricaEvent(k_LevelFinish, {{"result", std::string("win")}});
  // Comes after the reports, so the level's result has been logged before a popup can appear.
  AskRateUs(ePopupMode::LevelComplete);
}

void AnalyticsManagerBase::LevelFailed() {
  const StorageManager& storage = AnalyticsSources::Storage();
  // Carries two counters the other level events do not: attempts in this game-over session and
  // attempts in total.
  LogEvent("LevelFailed", k_LevelId, CurrentLevelText00(), 0,
           {kv("CurrentScore", storage.CurrentScore()), kv("HighScore", storage.HighScore()),
            kv("CurrentLevel", CurrentLevel()), kv("HighScoreLevel", HighScoreLevel()),
            kv("GameOverSessionAttempts", storage.GameOverSessionAttempts()),
            kv("TotalAttempts", storage.TotalAttempts()),
            kv("CurrentLevelAttempts", storage.CurrentLevelAttempts())});
  services::GameAnalytics::NewProgressionEvent(services::GAProgressionStatus::Fail, CurrentLevelText00());
  LogAppMetricaEvent(k_LevelFinish, {{"result", std::string("lose")}});
}

void AnalyticsManagerBase::LevelContinued() {
  const StorageManager& storage = AnalyticsSources::Storage();
  // A continue goes through LogEvent alone, with the continues used and their limit; no
  // progression event and no AppMetrica event is sent for it.
  LogEvent("LevelContinued", k_LevelId, CurrentLevelText00(), 0,
           {kv("CurrentScore", storage.CurrentScore()), kv("HighScore", storage.HighScore()),
            kv("CurrentLevel", CurrentLevel()), kv("HighScoreLevel", HighScoreLevel()),
            kv("MaxContinueAmount", AnalyticsSources::MaxContinueAmount()),
            kv("CurrContinueAmount", AnalyticsSources::CurrContinueAmount())});
}

void AnalyticsManagerBase::LogRateUsEvent(const std::string& i_Result) {
  LogEvent("RateUs", i_Result, k_None, 0);
  LogAppMetricaEvent(k_RateUs, {{"rate_result", i_Result}});
}

// Differs from the overload above in what AppMetrica receives: four stars arrive as the number 4
// under \"rate_result\", where the other sends text. LogEvent still gets i_Result.
void AnalyticsManagerBase::LogRateUsEvent(const std::string& i_Result, int i_Stars) {
  LogEvent("RateUs", i_Result, k_None, 0);
  LogAppMetricaEvent(k_RateUs, {{"rate_result", static_cast<int64_t>(i_Stars)}});
}

// The flag is ignored: the version in use is reported whether or not the update brought new
// values.
void AnalyticsManagerBase::OnFirebaseRemoteConfigUpdated(bool /*i_IsUpdated*/) {
  const std::string version = AnalyticsSources::ConfigVersion();
  // As SetProperty keeps the first value of a key, a later update in the same run leaves this
  // property as it is, while the events below are sent again.
  SetProperty("ConfigVersion", version);
  if (IsGameAnalyticsEnabled() && m_IsGameAnalyticsInitialized) {
    // Set before the design event, so that event already carries the dimension. For version \"12\"
    // both read \"ConfigVersion_12\", and GameAnalytics accepts the dimension only if that text is
    // in the list given at start-up.
    services::GameAnalytics::SetCustomDimension01("ConfigVersion_" + version);
    services::GameAnalytics::NewDesignEvent("ConfigVersion_" + version);
  }
  if (IsFacebookAnalyticsEnabled() && m_IsFacebookAnalyticsInitialized) {
    services::ParamMap parameters;
    parameters["Version"] = version;
    services::FB::LogAppEvent("ConfigVersion", std::nullopt, parameters);
  }
}

void AnalyticsManagerBase::OnApplicationPause(bool i_Paused) {
  LogEvent("OnApplicationPause", i_Paused ? "True" : "False", k_None, 0);
  // Facebook counts activations, so a return to the foreground is reported as one; going to the
  // background is not.
  if (!i_Paused && m_IsFacebookAnalyticsInitialized) services::FB::ActivateApp();
}

void AnalyticsManagerBase::LogOpenStoreURL(const std::string& i_StoreId) {
  LogEvent("OpenStoreURL", i_StoreId, k_None, 0);
}

void AnalyticsManagerBase::LogOpenCrossPromoUrlStore(const std::string& i_StoreId) {
  LogEvent("OpenCrossPromoUrlStore", i_StoreId, k_None, 0);
}

void AnalyticsManagerBase::LogTestSuiteOpened() { LogEvent("TestSuite", "ShowingAdsDebugButtons", k_None, 0); }

// With neither action nor label to give, Facebook receives OpenUrlAppPage = None and GameAnalytics
// the id \"OpenUrlAppPage:None:None\".
void AnalyticsManagerBase::LogOpenUrlEvent() { LogEvent("OpenUrlAppPage", k_None, k_None, 0); }

void AnalyticsManagerBase::LogLevelProgress(const std::vector<kv>& i_Parameters) {
  // The caller's parameters reach Facebook only. One named \"LevelId\" is skipped, because the
  // level text already holds that key.
  LogEvent("LogLevelProgress", k_LevelId, CurrentLevelText00(), 0, i_Parameters);
}

void AnalyticsManagerBase::LogOpenFromNotification(const std::string& i_Name) {
  LogEvent("LogOpenFromNotification", i_Name, k_None, 0);
}

// These two accept their calls and send nothing.
void AnalyticsManagerBase::LogScreen(const std::string&) {}
void AnalyticsManagerBase::LogEventCritical(const std::string&, const std::string&) {}

// ---- Ad results ----

void AnalyticsManagerBase::LogBannerShownSuccess(const std::string& i_Placement) {
  // Facebook receives banner = true plus the three parameters. The GameAnalytics id ends in
  // \"banner:true\" and does not name the placement.
  LogEvent(k_AdShow, "banner", "true", 0,
           {kv(k_Type, "banner"), kv(k_Placement, i_Placement), kv(k_Success, "true")});
  // A shown ad gives AppsFlyer two events, one named after the format and one common to the
  // formats; a failed ad gives the common one only.
  if (SendAdsEventsAppsFlyer) {
    LogAppsFlyerEvent(k_AdBanner, {{k_Network, k_NetworkName}, {k_Placement, i_Placement}});
    LogAppsFlyerEvent(k_AdShow, {{k_Network, k_NetworkName},
                                 {k_Type, "banner"},
                                 {k_Placement, i_Placement},
                                 {k_Success, "true"}});
  }
}

void AnalyticsManagerBase::LogBannerShownFailed(const std::string& i_Placement, const IAdNetworkError& i_Error) {
  LogEvent(k_AdShow, "banner", "false", 0,
           {kv(k_Type, "banner"), kv(k_Placement, i_Placement), kv(k_Success, "false"),
            kv("ErrCode", i_Error.getErrorCode()), kv("ErrDesc", i_Error.getDescription())});
  if (SendAdsEventsAppsFlyer) {
    // AppsFlyer's values are a map of texts, hence the error code turned into a string.
    LogAppsFlyerEvent(k_AdShow, {{k_Network, k_NetworkName},
                                 {k_Type, "banner"},
                                 {k_Placement, i_Placement},
                                 {k_Success, "false"},
                                 {"ErrCode", std::to_string(i_Error.getErrorCode())},
                                 {"ErrDesc", i_Error.getDescription()}});
  }
}

void AnalyticsManagerBase::LogInterstitialShownSuccess(const std::string& i_Placement) {
  LogEvent(k_AdShow, "interstitial", "true", 0,
           {kv(k_Type, "interstitial"), kv(k_Placement, i_Placement), kv(k_Success, "true")});
  // Puts the placement into the id, since LogEvent's parameters do not reach GameAnalytics: a
  // placement \"level_end\" gives \"ad_show:interstitial:level_end\". Banners have no such event.
  services::GameAnalytics::NewDesignEvent("ad_show:interstitial:" + i_Placement);
  if (SendAdsEventsAppsFlyer) {
    LogAppsFlyerEvent(k_AdInterstitial, {{k_Network, k_NetworkName}, {k_Placement, i_Placement}});
    LogAppsFlyerEvent(k_AdShow, {{k_Network, k_NetworkName}, {k_Placement, i_Placement}, {k_Success, "true"}});
  }
  // AppMetrica hears of interstitials and rewarded videos, not of banners; watched and failed ads
  // share one event name and differ in \"result\".
  LogAppMetricaEvent(k_VideoAdsWatch, {{"ad_type", std::string("interstitial")},
                                       {"placement", i_Placement},
                                       {"result", std::string("watched")}});
}

void AnalyticsManagerBase::LogInterstitialShownFailed(const std::string& i_Placement,
                                                      const IAdNetworkError& i_Error) {
  LogEvent(k_AdShow, "interstitial", "false", 0,
           {kv(k_Type, "interstitial"), kv(k_Placement, i_Placement), kv(k_Success, "false")});
  // The error code and description travel in this AppsFlyer event only, so they are lost when the
  // switch is off.
  if (SendAdsEventsAppsFlyer) {
    LogAppsFlyerEvent(k_AdShow, {{k_Network, k_NetworkName},
                                 {k_Placement, i_Placement},
                                 {k_Success, "false"},
                                 {"ErrCode", std::to_string(i_Error.getErrorCode())},
                                 {"ErrDesc", i_Error.getDescription()}});
  }
  LogAppMetricaEvent(k_VideoAdsWatch, {{"ad_type", std::string("interstitial")},
                                       {"placement", i_Placement},
                                       {"result", std::string("failed")}});
}

void AnalyticsManagerBase::LogRewardVideoShownSuccess(const std::string& i_Placement) {
  // The capital in \"True\" becomes part of the GameAnalytics id; changing it would start a new
  // series beside the recorded one. The AppsFlyer event below uses the small letter.
  LogEvent(k_AdShow, "rewardVideo", "True", 0,
           {kv(k_Type, "reward"), kv(k_Placement, i_Placement), kv(k_Success, "True")});
  services::GameAnalytics::NewDesignEvent("ad_show:rewardVideo:" + i_Placement);
  if (SendAdsEventsAppsFlyer) {
    LogAppsFlyerEvent(k_AdReward, {{k_Network, k_NetworkName}, {k_Placement, i_Placement}});
    LogAppsFlyerEvent(k_AdShow, {{k_Network, k_NetworkName},
                                 {k_Type, "reward"},
                                 {k_Placement, i_Placement},
                                 {k_Success, "true"}});
  }
  // One format goes by several names: \"rewardVideo\" in ids, \"reward\" as the type and
  // \"rewarded\" in AppMetrica. Reports that filter by one of them depend on its exact text.
  LogAppMetricaEvent(k_VideoAdsWatch, {{"ad_type", std::string("rewarded")},
                                       {"placement", i_Placement},
                                       {"result", std::string("watched")}});
}

void AnalyticsManagerBase::LogRewardVideoShownFailed(const std::string& i_Placement,
                                                     const IAdNetworkError& i_Error) {
  // Unlike a failed interstitial, a failed rewarded video also gives Facebook the error code and
  // description.
  LogEvent(k_AdShow, "rewardVideo", "False", 0,
           {kv(k_Type, "reward"), kv(k_Placement, i_Placement), kv(k_Success, "False"),
            kv("ErrCode", i_Error.getErrorCode()), kv("ErrDesc", i_Error.getDescription())});
  if (SendAdsEventsAppsFlyer) {
    LogAppsFlyerEvent(k_AdShow, {{k_Network, k_NetworkName},
                                 {k_Type, "reward"},
                                 {k_Placement, i_Placement},
                                 {k_Success, "false"},
                                 {"ErrCode", std::to_string(i_Error.getErrorCode())},
                                 {"ErrDesc", i_Error.getDescription()}});
  }
  LogAppMetricaEvent(k_VideoAdsWatch, {{"ad_type", std::string("rewarded")},
                                       {"placement", i_Placement},
                                       {"result", std::string("failed")}});
}

void AnalyticsManagerBase::SetLogFolder(const std::filesystem::path& i_DataFolder) {
  services::AnalyticsLogs::SetDataFolder(i_DataFolder);
}

}  // namespace ZandorSDKSlim
