// How the hub starts the services and turns its calls into service calls.
#include "analytics_fixture.h"
#include "test_game_manager.h"

#include "sdk/ads/ads_manager_base.h"
#include "sdk/core/build_info.h"

namespace analytics_test {
namespace {

using Json = nlohmann::json;

// Keeps the order of the events. A call without a name, such as NewErrorEvent, contributes an
// empty string instead of throwing, so the size of the result still counts the matching calls.
std::vector<std::string> Names(const std::vector<Json>& i_Events, const std::string& i_Call) {
  std::vector<std::string> names;
  for (const Json& event : i_Events) {
    if (event.at("call") == i_Call) names.push_back(event.value("name", ""));
  }
  return names;
}

// A flag set with no bit on, used to show which services are reached regardless of the flags.
constexpr eAnalyticsServices k_NoServices = static_cast<eAnalyticsServices>(0);

TEST(kv, EachBuilderSetsExactlyOneKind) {
  const kv text("k", "v");
  // A string literal converts to bool more readily than to std::string, so this also guards
  // against the text being taken by the bool builder, which would store "True".
  EXPECT_TRUE(text.IsString && !text.IsLong && !text.IsDouble);
  EXPECT_EQ(text.valueString, "v");
  const kv number("k", 7);
  EXPECT_TRUE(number.IsLong && !number.IsString && !number.IsDouble);
  EXPECT_EQ(number.valueLong, 7);
  // 2.5 has an exact binary form, so widening the float to double does not change it.
  const kv real("k", 2.5f);
  EXPECT_TRUE(real.IsDouble && !real.IsLong);
  EXPECT_DOUBLE_EQ(real.valueDouble, 2.5);
  // A bool has no kind of its own: it is stored as text with a capital letter.
  EXPECT_EQ(kv("k", true).valueString, "True");
  EXPECT_EQ(kv("k", false).valueString, "False");

  kv reused("k", "text");
  // Reusing one object shows that each setter clears the kind before it: the text is gone after
  // SetValueLong, and the 3 is back to 0 after SetValueDouble.
  reused.SetValueLong(3);
  EXPECT_FALSE(reused.IsString);
  EXPECT_TRUE(reused.valueString.empty());
  reused.SetValueDouble(1.0);
  EXPECT_FALSE(reused.IsLong);
  EXPECT_EQ(reused.valueLong, 0);
  reused.ClearValues();
  EXPECT_FALSE(reused.IsString || reused.IsLong || reused.IsDouble);
}

TEST(AnalyticsServicesFlags, ValuesAndTests) {
  // 60 is 4 + 8 + 16 + 32, so ALL covers four bits. The three services combined below make 56,
  // which is 8 + 16 + 32.
  EXPECT_EQ(static_cast<int>(eAnalyticsServices::ALL), 60);
  EXPECT_EQ(eAnalyticsServices::Firebase | eAnalyticsServices::GameAnalytics | eAnalyticsServices::Facebook,
            static_cast<eAnalyticsServices>(56));
  EXPECT_TRUE(HasFlag(eAnalyticsServices::ALL, eAnalyticsServices::GoogleAnalytics));
  EXPECT_FALSE(HasFlag(eAnalyticsServices::Facebook, eAnalyticsServices::GameAnalytics));
}

TEST(setFbParametersList, KeepsKeysAlreadyThereAndSkipsParametersWithoutAKind) {
  services::ParamMap map;
  map["Act"] = std::string("label");
  // Has a key but no kind, which is the state ClearValues leaves behind. Such a parameter must not
  // reach the map.
  kv empty;
  empty.key = "empty";
  // Act is already in the map, so "other" is ignored, and the second n loses to the first, leaving
  // 5 and not 9. Comparing the dumped text also fixes the order of insertion: n comes before d.
  AnalyticsManagerBase::setFbParametersList(map, {kv("Act", "other"), kv("n", 5), kv("d", 0.5), empty, kv("n", 9)});
  EXPECT_EQ(services::ToJson(map).dump(), R"({"Act":"label","n":5,"d":0.5})");
}

TEST_F(HubTest, LogEventKeepsTheActionOverARepeatedParameter) {
  AnalyticsManager& hub = StartHub();
  // The action and label go in first as Act = Lbl, so the repeated Act parameter is dropped and x
  // is added. The value 3 goes to GameAnalytics only.
  hub.LogEvent("Cat", "Act", "Lbl", 3, {kv("Act", "other"), kv("x", 1)});
  EXPECT_EQ(Json(EventsOf(services::FB::Log())),
            Json::parse(R"([{"call":"LogAppEvent","name":"Cat","params":{"Act":"Lbl","x":1}}])"));
  EXPECT_EQ(Json(EventsOf(services::GameAnalytics::Log())),
            Json::parse(R"([{"call":"NewDesignEvent","name":"Cat:Act:Lbl","value":3}])"));
}

TEST_F(HubTest, DesignEventIdHasOnlyThePartsGiven) {
  AnalyticsManager& hub = StartHub();
  hub.LogGameAnalyticsEvent("Cat", "Act");
  // A label without an action is left out too, so this gives plain Cat and not an id with an empty
  // middle part.
  hub.LogGameAnalyticsEvent("Cat", "", "Lbl");
  hub.LogGameAnalyticsEvent("Cat");
  EXPECT_EQ(Names(EventsOf(services::GameAnalytics::Log()), "NewDesignEvent"),
            (std::vector<std::string>{"Cat:Act", "Cat", "Cat"}));
}

TEST_F(HubTest, SetPropertyKeepsTheFirstValueOfAKey) {
  AnalyticsManager& hub = StartHub();
  // Three calls lead to two updates. The repeated key sends nothing, and the call for Other sends
  // the whole set collected so far, still with ConfigVersion at 1.
  hub.SetProperty("ConfigVersion", "1");
  hub.SetProperty("ConfigVersion", "2");
  hub.SetProperty("Other", "x");
  EXPECT_EQ(Json(EventsOf(services::FB::Log())), Json::parse(R"([
      {"call":"UpdateUserProperties","userId":"test-device","params":{"ConfigVersion":"1"}},
      {"call":"UpdateUserProperties","userId":"test-device","params":{"ConfigVersion":"1","Other":"x"}}])"));
  EXPECT_EQ(services::FB::Mobile::UserID(), "test-device");
}

TEST_F(HubTest, WithoutTheGameAnalyticsFlagOnlyTheDirectCallsReachIt) {
  StartHub([](AnalyticsManager& i_Hub) {
    i_Hub.AnalyticsServices = eAnalyticsServices::Facebook | eAnalyticsServices::Firebase;
  });
  EXPECT_FALSE(services::GameAnalytics::IsInitialized());
  m_Hub->LevelStarted();
  m_Hub->StoreOpen(Shop::eItemType::Skin);
  InterstitialEvents interstitial;
  interstitial.ResetCallbacks(AdsManagerBase::InterstitialEventsGlobal, {}, {}, {}, {}, "None");
  interstitial.OnShownSuccess();
  RewardVideoEvents video;
  video.ResetCallbacks(AdsManagerBase::RewardVideoEventsGlobal, {}, {}, {}, {}, "shop_random");
  video.OnSuccess();
  m_Hub->LogGAException("f", "m", "s");
  const std::vector<Json> events = EventsOf(services::GameAnalytics::Log());
  // The design events that pass through the flag check, such as ad_show:interstitial:true or those
  // of StoreOpen, are absent. Those with a placement and the progression event of LevelStarted
  // bypass it, while the exception report respects it.
  EXPECT_EQ(Names(events, "NewDesignEvent"),
            (std::vector<std::string>{"ad_show:interstitial:None", "ad_show:rewardVideo:shop_random"}));
  EXPECT_EQ(Names(events, "NewProgressionEvent").size(), 1u);
  EXPECT_TRUE(Names(events, "NewErrorEvent").empty());
  EXPECT_FALSE(Names(EventsOf(services::FB::Log()), "LogAppEvent").empty());
}

TEST_F(HubTest, AppMetricaHearsEventsWithEveryFlagOff) {
  StartHub([](AnalyticsManager& i_Hub) { i_Hub.AnalyticsServices = k_NoServices; });
  // AppMetrica is not tied to any of the flags, so both calls arrive there while Facebook records
  // nothing.
  m_Hub->LevelStarted();
  m_Hub->SlotMachineSpin();
  EXPECT_EQ(Names(EventsOf(services::AppMetrica::Log()), "ReportEvent"),
            (std::vector<std::string>{"level_start", "slot_machine"}));
  EXPECT_TRUE(EventsOf(services::FB::Log()).empty());
  EXPECT_EQ(services::AppMetrica::BufferedCount(), 0u) << "each event is sent at once";
  // AppsFlyer starts whatever the flags say.
  EXPECT_TRUE(services::AppsFlyer::IsStarted());
}

TEST_F(HubTest, InsideTheAuthoringToolLogEventsStayHome) {
  StartHub();
  // The flag is raised only after the start, so the services are running as usual. It is lowered
  // again before the checks because the fixture does not reset it, and a leftover value would
  // silence later tests.
  BuildInfo::SetEditor(true);
  m_Hub->LevelStarted();
  BuildInfo::SetEditor(false);
  EXPECT_TRUE(EventsOf(services::FB::Log()).empty());
  const std::vector<Json> ga = EventsOf(services::GameAnalytics::Log());
  EXPECT_TRUE(Names(ga, "NewDesignEvent").empty());
  // Progression events and AppMetrica reports do not go through the editor check, so one of each
  // is still recorded.
  EXPECT_EQ(Names(ga, "NewProgressionEvent").size(), 1u);
  EXPECT_EQ(EventsOf(services::AppMetrica::Log()).size(), 1u);
}

TEST_F(HubTest, FacebookEventsBeforeItsStartCompletesAreDropped) {
  // Without the frame Facebook's start-up is still pending. The later result holds a single
  // LevelStarted, so the early one was dropped and not queued for sending.
  StartHub({}, false);
  m_Hub->LevelStarted();
  m_Hub->SetProperty("Early", "1");
  EXPECT_TRUE(EventsOf(services::FB::Log()).empty());
  m_World.Frames(1);
  m_Hub->LevelStarted();
  EXPECT_EQ(Names(EventsOf(services::FB::Log()), "LogAppEvent"), (std::vector<std::string>{"LevelStarted"}));
}

TEST_F(HubTest, AHubOfAReloadedSceneUsesFacebookAsStarted) {
  StartHub();
  // The extra frame lets the destruction take effect. From here on m_Hub points at a destroyed
  // component, so the test goes on with its own pointer to the second hub.
  engine::GameObject::Destroy(&m_Hub->GetGameObject());
  m_World.Frames(1);
  ClearRecorded();
  engine::GameObject* object = engine::GameObject::Create("Analytics again");
  // This object is active when the component is added, so the hub wakes with its default settings.
  // Facebook is already initialised by the first hub, and the new one must be able to log without
  // another start-up.
  auto* second = object->AddComponent<AnalyticsManager>();
  m_World.Frames(1);
  second->LevelStarted();
  EXPECT_EQ(Names(EventsOf(services::FB::Log()), "LogAppEvent"), (std::vector<std::string>{"LevelStarted"}));
}

TEST_F(HubTest, ExceptionReportsRaiseTheErrorLimitByFive) {
  StartHub();
  EXPECT_EQ(services::GameAnalyticsErrorReporter::MaxErrorCount(), 100);
  m_Hub->LogGAException("AD_Unlock_Callback", "SelectedItem=x Exception=y", "trace");
  m_Hub->LogGAException("AD_Unlock_Callback", "again", "trace");
  // Each report that is sent lifts the limit by five: 100, 105, 110. The third call is made with
  // the GameAnalytics flag off and neither sends nor lifts it. The flags are read at each call, so
  // they can be changed on a running hub.
  EXPECT_EQ(services::GameAnalyticsErrorReporter::MaxErrorCount(), 110);
  m_Hub->AnalyticsServices = eAnalyticsServices::Facebook;
  m_Hub->LogGAException("f", "m", "s");
  EXPECT_EQ(services::GameAnalyticsErrorReporter::MaxErrorCount(), 110);
  EXPECT_EQ(Names(EventsOf(services::GameAnalytics::Log()), "NewErrorEvent").size(), 2u);
}

TEST_F(HubTest, LevelNumbersAddOneWhenZeroBasedAndPadToTwoDigits) {
  struct Case {
    bool ZeroBased;
    int Stored;
    const char* Label;
    int Reported;
  };
  for (const Case& c : {Case{true, 4, "05", 5}, Case{false, 5, "05", 5}, Case{false, 12, "12", 12},
                        Case{false, 123, "123", 123}, Case{true, 0, "01", 1}}) {
    SCOPED_TRACE(c.Label);
    // The hub is started for the first case and reused after that, which works because the
    // zero-based flag is read at each report.
    if (!m_Hub) StartHub();
    m_Hub->IsCurrentLevelZeroBased = c.ZeroBased;
    m_Storage->SetCurrentLevel(c.Stored);
    ClearRecorded();
    m_Hub->LevelStarted();
    const std::vector<Json> ga = EventsOf(services::GameAnalytics::Log());
    // With zero-based levels a stored 4 is reported as 5, padded to 05 for GameAnalytics and sent
    // as the number 5 to AppMetrica. Three digits are left as they are. The design event comes
    // first and the progression event second.
    EXPECT_EQ(ga.at(0).at("name"), std::string("LevelStarted:LevelId:") + c.Label);
    EXPECT_EQ(ga.at(1).at("progression01"), c.Label);
    EXPECT_EQ(EventsOf(services::AppMetrica::Log()).at(0).at("params").at("level"), c.Reported);
  }
}

TEST_F(HubTest, EveryBannerShownIsLoggedAgain) {
  StartHub();
  BannerEvents request;
  request.ResetCallbacks(AdsManagerBase::BannerEventsGlobal, {}, {}, {}, {}, "None");
  request.OnShown();
  // The same record is prepared a second time. Exactly two events in total show that this does not
  // attach the hub's handler twice, which would give three.
  request.ResetCallbacks(AdsManagerBase::BannerEventsGlobal, {}, {}, {}, {}, "None");
  request.OnShown();
  EXPECT_EQ(Names(EventsOf(services::FB::Log()), "LogAppEvent"), (std::vector<std::string>{"ad_show", "ad_show"}));
}

TEST_F(HubTest, AdResultsAreHeardOnlyFromTheFirstFrameOn) {
  StartHub({}, false);
  RewardVideoEvents request;
  request.ResetCallbacks(AdsManagerBase::RewardVideoEventsGlobal, {}, {}, {}, {}, "shop_unlock");
  // The hub has woken but has not had its first frame, so it is not yet subscribed and this result
  // is lost. The record is prepared again after the frame to pick up the new handler.
  request.OnSuccess();
  EXPECT_TRUE(EventsOf(services::AppMetrica::Log()).empty());
  m_World.Frames(1);
  request.ResetCallbacks(AdsManagerBase::RewardVideoEventsGlobal, {}, {}, {}, {}, "shop_unlock");
  request.OnSuccess();
  EXPECT_EQ(EventsOf(services::AppMetrica::Log()).size(), 1u);
  // The hub's handlers go with it.
  engine::GameObject::Destroy(&m_Hub->GetGameObject());
  m_World.Frames(1);
  // The global record is static and outlives the hub, so a handler left behind would call into a
  // destroyed object.
  EXPECT_EQ(AdsManagerBase::RewardVideoEventsGlobal.SuccessEvent.Count(), 0u);
}

TEST_F(HubTest, FacebookAppIds) {
  StartHub();
  // An empty list gives an empty string, one id is returned alone, and of three ids only the first
  // two are joined, with a space between them.
  EXPECT_EQ(m_Hub->GetFacebookAppIds(), "");
  services::FacebookSettings::AppIds() = {"111"};
  EXPECT_EQ(m_Hub->GetFacebookAppIds(), "111");
  services::FacebookSettings::AppIds() = {"111", "222", "333"};
  EXPECT_EQ(m_Hub->GetFacebookAppIds(), "111 222");
}

TEST_F(HubTest, TheGameLoopReportsLevelsWithTheRaisedContinueCount) {
  StartHub([](AnalyticsManager& i_Hub) { i_Hub.IsCurrentLevelZeroBased = false; });
  m_Storage->SetCurrentLevel(3);
  GameManager* game = engine::GameObject::Create("Game")->AddComponent<GameManager>();
  m_World.Frames(1);  // the first frame loads the level
  ClearRecorded();
  game->LevelStarted();
  game->GameOver(false);  // a continue is still allowed: nothing reported yet
  EXPECT_EQ(Names(EventsOf(services::FB::Log()), "LogAppEvent"), (std::vector<std::string>{"LevelStarted"}));
  // The continue count is raised before the event is logged, so CurrContinueAmount is 1 here,
  // whereas calling the hub directly without a game gives 0. With the single continue used up, the
  // next GameOver reports LevelFailed.
  game->LevelContinue();
  game->GameOver(false);  // no continue left
  const std::vector<Json> events = EventsOf(services::FB::Log());
  EXPECT_EQ(Names(events, "LogAppEvent"), (std::vector<std::string>{"LevelStarted", "LevelContinued", "LevelFailed"}));
  EXPECT_EQ(events.at(1).at("params").at("CurrContinueAmount"), 1);
  EXPECT_EQ(events.at(1).at("params").at("MaxContinueAmount"), 1);
  EXPECT_EQ(events.at(2).at("params").at("GameOverSessionAttempts"), 1);
  EXPECT_EQ(events.at(2).at("params").at("LevelId"), "03");
}

// ---- The app-launch event ----

std::vector<Json> LaunchEvents() {
  std::vector<Json> launches;
  for (const Json& event : EventsOf(services::FB::Log())) {
    // User property updates have no name, so the lookup falls back to an empty string. The log is
    // read afresh on each call, and earlier launches stay in the result until the log is cleared.
    if (event.value("name", "") == "LogAppLaunchEvent") launches.push_back(event);
  }
  return launches;
}

TEST_F(HubTest, LaunchEventTwoSecondsAfterTheFirstFrameWithoutFirebase) {
  services::FacebookSettings::AppIds() = {"111", "222"};
  // The store is filled before StartHub so that the values are there when the storage manager
  // wakes.
  m_Store.SetInt("TotalAttempts", 6);
  m_Store.SetInt("TotalVideosWatched", 2);
  m_Store.SetInt("HighScoreLevel", 3);
  StartHub([](AnalyticsManager& i_Hub) {
    // Firebase is left out of the flags, so the hub does not wait for its ready signal and the
    // delay runs from the first frame.
    i_Hub.AnalyticsServices = eAnalyticsServices::Facebook | eAnalyticsServices::GameAnalytics;
    i_Hub.SendGameLaunchEventAppsFlyer = true;
  });
  // 1.9 seconds stay short of the delay and the next 0.2 carry the total to 2.1, which leaves a
  // margin on both sides for the length of a frame.
  m_World.Simulate(1.9f);
  EXPECT_TRUE(LaunchEvents().empty());
  m_World.Simulate(0.2f);
  ASSERT_EQ(LaunchEvents().size(), 1u);
  // The summary text counts the record level from one, so the stored 3 appears as 4 there and as 3
  // in the separate parameter. The launch count is 1 because the store held none.
  EXPECT_EQ(LaunchEvents()[0].at("params"), Json::parse(R"({
      "LogAppLaunchEvent":"GameLaunch: 1 HighScoreLevel: 4 TotalAttempts: 6 TotalVideosWatched: 2 FbIds: 111 222 Name: Saw Arena Config: 0.1",
      "GameLaunchCount":1,"HighScoreLevel":3,"TotalAttempts":6,"TotalVideosWatched":2,"FacebookAppIds":"111 222"})"));
  EXPECT_EQ(Json(EventsOf(services::GameAnalytics::Log())),
            Json::parse(R"([{"call":"NewDesignEvent","name":"LogAppLaunchEvent:GameLaunchCount:1","value":6}])"));
  EXPECT_EQ(Json(EventsOf(services::AppsFlyer::Log())),
            Json::parse(R"([{"call":"sendEvent","name":"app_launch","params":{"GameLaunchCount":"1"}}])"));
  EXPECT_EQ(Names(EventsOf(services::FB::Log()), "UpdateUserProperties").size(), 1u);
  EXPECT_EQ(EventsOf(services::FB::Log()).back().at("params"), Json::parse(R"({"UDID":"test-device"})"));
  // The event belongs to the launch and not to a timer that repeats, so five more seconds must not
  // add another.
  m_World.Simulate(5.f);
  EXPECT_EQ(LaunchEvents().size(), 1u);
}

TEST_F(HubTest, WithFirebaseTheLaunchEventWaitsForItsReadySignal) {
  StartHub();
  m_World.Simulate(10.f);
  EXPECT_TRUE(LaunchEvents().empty()) << "no ready signal, no launch event";
  // The fixture turns off the hub's own Firebase report, so this raise is the only signal. The two
  // seconds count from here: the ten already simulated do not shorten the wait.
  AnalyticsManagerBase::OnFirebaseInitializedEvent.Raise();
  m_World.Simulate(1.9f);
  EXPECT_TRUE(LaunchEvents().empty());
  m_World.Simulate(0.2f);
  EXPECT_EQ(LaunchEvents().size(), 1u);
  EXPECT_TRUE(EventsOf(services::AppsFlyer::Log()).empty()) << "AppsFlyer only when asked";
}

TEST_F(HubTest, TheFirebaseAppReportsReadyAtStart) {
  StartHub([](AnalyticsManager& i_Hub) { i_Hub.ReportFirebaseReady = true; });
  int raised = 0;
  // The connection is scoped because the event is static while the counter is local. It ends with
  // the test, before the counter's storage is gone.
  engine::ScopedConnection counting(AnalyticsManagerBase::OnFirebaseInitializedEvent, [&] { ++raised; });
  // The readiness check is answered on a worker thread, so frames are run in real time until the
  // signal arrives, and the test stops here if it does not.
  ASSERT_TRUE(RunUntil([&] { return raised > 0; }));
  EXPECT_TRUE(services::FirebaseApp::IsReady());
  EXPECT_TRUE(LaunchEvents().empty());
  m_World.Simulate(2.1f);
  EXPECT_EQ(LaunchEvents().size(), 1u);
  EXPECT_EQ(raised, 1);
}

TEST_F(HubTest, WithoutTheLaunchEventTheDeviceIsStillIdentified) {
  StartHub([](AnalyticsManager& i_Hub) {
    i_Hub.AnalyticsServices = eAnalyticsServices::Facebook;
    i_Hub.SendGameLaunchEvent = false;
  });
  m_World.Simulate(3.f);
  EXPECT_TRUE(LaunchEvents().empty());
  // Turning off the launch event leaves the identification step in place: one property update with
  // the device id, and no other Facebook event.
  EXPECT_EQ(Json(EventsOf(services::FB::Log())),
            Json::parse(R"([{"call":"UpdateUserProperties","userId":"test-device","params":{"UDID":"test-device"}}])"));
}

}  // namespace
}  // namespace analytics_test
