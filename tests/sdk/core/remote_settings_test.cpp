/*
 * Checks how remote values reach the player store: what a launch starts with, what a fetch may
 * change, and that each fetch ends in one result event. A fetch test sets a source, binds the
 * manager through Remote() and raises the ready signal, in that order, then pumps frames until
 * Settled receives the result. Answers arrive in real time while the timeout counts game time, so
 * PumpUntil and Simulate can decide which comes first. Relaunch replaces the world but keeps
 * Store, Service and the event connection.
 */
#include "sdk/analytics/analytics_manager_base.h"
#include "sdk/core/remote_config_binding.h"
#include "sdk/core/remote_settings_manager.h"
#include "services/remote_config/remote_config.h"
#include "tests/sdk/core/sdk_fixture.h"
#include "tests/services/remote_config/loopback_http_server.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace ZandorSDKSlim {
namespace {

using namespace std::chrono_literals;

class RemoteSettingsTest : public testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // The event is static, so this one connection keeps filling Settled across Relaunch(). The
    // handler captures the fixture and is disconnected first in TearDown.
    m_Connection = engine::ScopedConnection(RemoteSettingsManager::OnFirebaseRemotConfigUpdated,
                                            [this](bool i_IsUpdated) { Settled.push_back(i_IsUpdated); });
  }
  void TearDown() override {
    m_Connection.Disconnect();
    SdkTest::TearDown();
    // Tests without a source file never create the folder; remove_all does not treat a missing
    // folder as an error.
    std::filesystem::remove_all(m_Folder);
  }

  // The manager of this launch, bound to the test's own service.
  RemoteSettingsManager& Manager() {
    // Looked up and bound again on each call, because Relaunch() destroys the previous manager. A
    // reference obtained before a relaunch must not be used after it.
    RemoteSettingsManager* manager = RemoteSettingsManager::Instance();
    manager->FirebaseRemoteConfig.Binding = std::make_shared<FirebaseRemoteConfigBinding>(Service);
    return *manager;
  }
  FirebaseRemoteConfig& Remote() { return Manager().FirebaseRemoteConfig; }

  std::string WriteSource(const std::string& i_Json) {
    std::filesystem::create_directories(m_Folder);
    const auto path = m_Folder / "remote_config.json";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is handed out. A later call overwrites the same file.
    std::ofstream(path) << i_Json;
    return path.string();
  }

  // Frames of no game time while real time passes, until the predicate holds (bounded).
  template <class P>
  bool PumpUntil(P i_Done, std::chrono::milliseconds i_Limit = 5000ms) {
    // The limit is measured in real time because frames of length 0 do not advance game time. For
    // the same reason the fetch timeout cannot fire during this wait. False means the limit ran
    // out first.
    const auto deadline = std::chrono::steady_clock::now() + i_Limit;
    while (!i_Done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      (*World)->RunFrame(0.f);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  // Raises the signal that the manager waits for before it fetches, so the source and the binding
  // must be in place by now.
  void ServiceReady() { AnalyticsManagerBase::OnFirebaseInitializedEvent.Raise(); }

  services::RemoteConfig Service;
  std::vector<bool> Settled;

 private:
  engine::ScopedConnection m_Connection;
  // The process id keeps test processes that run at the same time out of each other's folder.
  std::filesystem::path m_Folder =
      std::filesystem::temp_directory_path() / ("sa_remote_test_" + std::to_string(::getpid()));
};

TEST_F(RemoteSettingsTest, TheFirstLaunchStoresTheMarkerAndHandsTheBuiltInDefaults) {
  FirebaseRemoteConfig& remote = Remote();
  // The fallback "?" tells a marker that was never stored from one that was.
  EXPECT_EQ(Store.GetString("FlushDeviceConfig", "?"), "1");
  // The whole map is compared, so adding, removing or respelling a key, or changing its built-in
  // value, has to be repeated here. The 15 entries are also counted in the file fetch test.
  const std::map<std::string, nlohmann::json> k_Defaults = {
      {"ConfigVersion", "0.1"},
      {"MaxContinueAmount", 1},
      {"ABTestVersion", ""},
      {"IsAdsEnabled", true},
      {"IsBannerEnabled", false},
      {"IsInterstitialEnabled", false},
      {"InterstitalSessionStartEnabled", false},
      {"InterstitialLevelCompleteCounter", 0},
      {"InterstitialLevelFailedCounter", 0},
      {"InterstitialMinLevel", 0},
      {"IsRewardVideosEnabled", true},
      {"RewardVideoCoolDown", 0},
      {"InterstitialCoolDown", 0},
      {"IsTestSuiteEnabled", false},
      {"IsRateUsEnabled", true},
  };
  EXPECT_EQ(remote.ConfigDefaults, k_Defaults);
  EXPECT_FALSE(remote.IsInterstitialEnabled.Value());
  EXPECT_EQ(remote.MaxContinueAmount.Value(), 1);
  // Defaults are read without being stored, which lets a later build change them for players who
  // never received a value.
  EXPECT_EQ(Store.Count(), 1u) << "only the marker is written";
}

TEST_F(RemoteSettingsTest, AReceivedValueSurvivesARestartUntilABuildShipsAnotherMarker) {
  // A stored marker equal to the built-in one tells the launch that the saved values still apply,
  // so the 30 is kept.
  Store.SetString("FlushDeviceConfig", "1");
  Store.SetInt("InterstitialCoolDown", 30);
  EXPECT_EQ(Remote().InterstitialCoolDown.Value(), 30);
  EXPECT_EQ(Remote().ConfigDefaults["InterstitialCoolDown"], 30) << "the service's default is the last value received";

  Relaunch();
  engine::GameObject* object = engine::GameObject::Create("RemoteSettings");
  // Inactive while the marker is changed, because the manager compares it with the stored one when
  // it wakes.
  object->SetActive(false);
  auto* manager = object->AddComponent<RemoteSettingsManager>();
  manager->FirebaseRemoteConfig.FlushDeviceConfig = "2";  // a new build
  object->SetActive(true);
  // Marker "2" differs from the stored "1", so the received 30 is removed from the store and the
  // built-in 0 applies again.
  EXPECT_EQ(manager->FirebaseRemoteConfig.InterstitialCoolDown.Value(), 0);
  EXPECT_FALSE(Store.HasKey("InterstitialCoolDown"));
  EXPECT_EQ(Store.GetString("FlushDeviceConfig"), "2");
  EXPECT_EQ(manager->FirebaseRemoteConfig.ConfigDefaults["InterstitialCoolDown"], 0);
}

TEST_F(RemoteSettingsTest, InterstitialsAreTimeBasedWhenEitherCooldownIsPositive) {
  // The row with -1 shows that the rule is greater than zero, not merely different from zero.
  for (const auto& [reward, interstitial, expected] :
       {std::tuple{0, 0, false}, {5, 0, true}, {0, 5, true}, {-1, 0, false}}) {
    Remote().RewardVideoCoolDown.SetValue(reward);
    Remote().InterstitialCoolDown.SetValue(interstitial);
    EXPECT_EQ(Remote().IsInterstitialTimeBased(), expected) << reward << ", " << interstitial;
  }
}

TEST_F(RemoteSettingsTest, ValueRecordsReadTheStoreWithTheirDefaultAndSetToDefaultCanUpdate) {
  FirebaseBoolValue flag{"SomeFlag", true};
  EXPECT_TRUE(flag.Value());
  Store.SetInt("SomeFlag", 2);
  // A stored integer other than zero is not enough for true: 2 reads as false.
  EXPECT_FALSE(flag.Value());
  FirebaseIntValue count{"SomeCount", 4, {0, 100}};
  // With false only the record's own default changes, so Value() gives 9 while the store has no
  // key; with true the new default is written to the store as well.
  count.SetToDefaultValue(9, false);
  EXPECT_EQ(count.Value(), 9);
  EXPECT_FALSE(Store.HasKey("SomeCount"));
  count.SetToDefaultValue(11, true);
  EXPECT_EQ(Store.GetInt("SomeCount"), 11);
  FirebaseFloatValue scale{"SomeScale", 0.5f, {0.f, 10.f}};
  scale.SetValue(1.5f);
  EXPECT_FLOAT_EQ(scale.Value(), 1.5f);
}

TEST_F(RemoteSettingsTest, AFetchFromAFileWritesReceivedValuesAndSettlesOnceWithTrue) {
  testing::LogCapture log;
  // Three usable values, one unknown key and two values of the wrong kind: a refused entry must
  // neither stop the others nor turn the result to false.
  Service.SetSource(WriteSource(R"({"MaxContinueAmount": 3, "IsBannerEnabled": true, "ConfigVersion": "0.2",
                                    "Unknown": 5, "InterstitialCoolDown": "thirty", "IsAdsEnabled": 1})"));
  FirebaseRemoteConfig& remote = Remote();
  ServiceReady();
  // No frame has run since the signal, so the defaults must reach the service without waiting for
  // the fetch.
  EXPECT_EQ(Service.Defaults().size(), 15u);
  ASSERT_TRUE(PumpUntil([&] { return !Settled.empty(); }));
  EXPECT_EQ(Settled, std::vector<bool>{true});
  EXPECT_EQ(remote.MaxContinueAmount.Value(), 3);
  EXPECT_TRUE(remote.IsBannerEnabled.Value());
  EXPECT_EQ(remote.ConfigVersion.Value(), "0.2");
  EXPECT_FALSE(Store.HasKey("Unknown"));
  // Wrong kinds are refused, the old values kept.
  EXPECT_EQ(remote.InterstitialCoolDown.Value(), 0);
  EXPECT_TRUE(remote.IsAdsEnabled.Value());
  EXPECT_TRUE(log.Contains("\"InterstitialCoolDown\" expected an integer in [0, 86400], got \"thirty\""));
  EXPECT_TRUE(log.Contains("\"IsAdsEnabled\" expected a boolean, got 1"));
  // The timeout that follows raises nothing.
  World->Simulate(4.f);
  EXPECT_EQ(Settled, std::vector<bool>{true});
}

TEST_F(RemoteSettingsTest, ValuesOutOfTheirRangeAreRefusedAndTheOldOnesKept) {
  testing::LogCapture log;
  // The integers miss their range in different ways: below zero, at the lowest 32-bit value, just
  // past 86400, and at 1e300, which no built-in integer type can hold. The 300-character string
  // exceeds the limit of 256.
  Service.SetSource(WriteSource(R"({"MaxContinueAmount": -1, "InterstitialMinLevel": -100,
                                    "InterstitialLevelCompleteCounter": -2147483648, "RewardVideoCoolDown": 86401,
                                    "InterstitialCoolDown": 1e300, "ABTestVersion": ")" + std::string(300, 'x') + R"(",
                                    "InterstitialLevelFailedCounter": 2})"));
  FirebaseRemoteConfig& remote = Remote();
  ServiceReady();
  ASSERT_TRUE(PumpUntil([&] { return !Settled.empty(); }));
  EXPECT_EQ(remote.MaxContinueAmount.Value(), 1);
  EXPECT_EQ(remote.InterstitialMinLevel.Value(), 0);
  EXPECT_EQ(remote.InterstitialLevelCompleteCounter.Value(), 0);
  EXPECT_EQ(remote.RewardVideoCoolDown.Value(), 0);
  EXPECT_EQ(remote.InterstitialCoolDown.Value(), 0);
  EXPECT_EQ(remote.ABTestVersion.Value(), "");
  EXPECT_EQ(remote.InterstitialLevelFailedCounter.Value(), 2) << "a value in range still arrives";
  // The warning also names the value that stays in force, here the built-in 1.
  EXPECT_TRUE(log.Contains("\"MaxContinueAmount\" expected an integer in [0, 100], got -1; keeping 1"));
  EXPECT_TRUE(log.Contains("\"InterstitialMinLevel\" expected an integer in [0, 100000], got -100"));
  EXPECT_TRUE(log.Contains("\"ABTestVersion\" expected a string of at most 256 characters"));
}

TEST_F(RemoteSettingsTest, AFailedFetchSettlesOnceWithFalseAndKeepsTheValues) {
  // One source can be read but not parsed, the other cannot be opened; both have to end the same
  // way.
  for (const std::string& source : {WriteSource("{ broken"), std::string("/no/such/folder/remote_config.json")}) {
    Relaunch();
    // The connection outlives the relaunch, so the result of the previous source would otherwise
    // satisfy the wait at once.
    Settled.clear();
    testing::LogCapture log;
    Service.SetSource(source);
    FirebaseRemoteConfig& remote = Remote();
    ServiceReady();
    ASSERT_TRUE(PumpUntil([&] { return !Settled.empty(); })) << source;
    EXPECT_EQ(Settled, std::vector<bool>{false});
    EXPECT_EQ(remote.MaxContinueAmount.Value(), 1);
    EXPECT_TRUE(log.Contains(source)) << "the warning names the source";
    // Four seconds of game time pass the timeout, so a second event for the same fetch would show
    // up here.
    World->Simulate(4.f);
    EXPECT_EQ(Settled, std::vector<bool>{false});
  }
}

TEST_F(RemoteSettingsTest, WithoutAReadySignalNothingIsFetchedOrRaised) {
  Service.SetSource(WriteSource(R"({"MaxContinueAmount": 3})"));
  FirebaseRemoteConfig& remote = Remote();
  // Longer than the fetch timeout, which shows that the timeout does not start counting before the
  // signal either.
  World->Simulate(5.f);
  EXPECT_TRUE(Settled.empty());
  EXPECT_EQ(remote.MaxContinueAmount.Value(), 1);
}

TEST_F(RemoteSettingsTest, AnHttpAnswerInTimeSettlesOnceWithTrue) {
  services::testing::LoopbackHttpServer server(R"({"InterstitialMinLevel": 4})", 0ms);
  Service.SetSource(server.Url());
  FirebaseRemoteConfig& remote = Remote();
  ServiceReady();
  ASSERT_TRUE(PumpUntil([&] { return !Settled.empty(); }));
  EXPECT_EQ(Settled, std::vector<bool>{true});
  EXPECT_EQ(remote.InterstitialMinLevel.Value(), 4);
  // Moves game time past the timeout, which must stay silent once the answer has settled the
  // fetch.
  World->Simulate(4.f);
  EXPECT_EQ(Settled, std::vector<bool>{true});
}

TEST_F(RemoteSettingsTest, AnHttpAnswerAfterTheTimeoutChangesNothingNowAndComesIntoForceAtTheNextLaunch) {
  // The answer is held back for 400 ms of real time, while 3.1 s of game time can be simulated
  // much faster. The 500 is out of range on purpose, to be refused at the next launch.
  services::testing::LoopbackHttpServer server(R"({"InterstitialMinLevel": 4, "MaxContinueAmount": 500})", 400ms);
  Service.SetSource(server.Url());
  FirebaseRemoteConfig& remote = Remote();
  ServiceReady();
  World->Simulate(3.1f);  // game time outruns the server
  EXPECT_EQ(Settled, std::vector<bool>{false});
  // Requests() == 1 makes sure that the server was really asked, and zero in flight that its
  // answer has come in.
  ASSERT_TRUE(PumpUntil([&] { return server.Requests() == 1 && Service.FetchesInFlight() == 0; }));
  (*World)->RunFrame(0.f);  // the late result is delivered
  EXPECT_EQ(Settled, std::vector<bool>{false});
  EXPECT_EQ(remote.InterstitialMinLevel.Value(), 0) << "the values in force stay for this launch";
  // The late answer is not entered into the service's current values either, so the key still
  // resolves to its default.
  EXPECT_EQ(Service.GetValue("InterstitialMinLevel").Source, services::eValueSource::Default);

  // Capturing starts before the relaunch because the kept values are checked against their ranges
  // only when the next manager starts.
  testing::LogCapture log;
  Relaunch();
  EXPECT_EQ(Remote().InterstitialMinLevel.Value(), 4) << "the next launch starts with what arrived";
  EXPECT_EQ(Remote().MaxContinueAmount.Value(), 1) << "still through each value's range";
  EXPECT_TRUE(log.Contains("\"MaxContinueAmount\" kept from the last launch expected an integer in [0, 100], got 500"));
  EXPECT_EQ(Remote().ConfigDefaults["InterstitialMinLevel"], 4);
  Relaunch();
  // The third launch finds 4 under the value's own key. The kept answer was removed once applied,
  // so it cannot overwrite values received later.
  EXPECT_EQ(Remote().InterstitialMinLevel.Value(), 4) << "applied once, then stored as any received value";
  EXPECT_FALSE(Store.HasKey(std::string(FirebaseRemoteConfigBase::k_KeptForNextLaunchKey)));
}

TEST_F(RemoteSettingsTest, AFetchThatBringsNoValuesSettlesWithFalse) {
  // An answer that parses but holds no keys counts as a failure, just like having no source at
  // all.
  for (const std::string& source : {std::string(), WriteSource("{}")}) {
    SCOPED_TRACE(source.empty() ? "no source configured" : source);
    Relaunch();
    Settled.clear();
    Service.SetSource(source);
    // Called only for its effect: it creates this launch's manager and binds it to Service before
    // the signal.
    Remote();
    ServiceReady();
    ASSERT_TRUE(PumpUntil([&] { return !Settled.empty(); }));
    EXPECT_EQ(Settled, std::vector<bool>{false});
  }
}

TEST_F(RemoteSettingsTest, AnHttpErrorStatusSettlesWithFalse) {
  services::testing::LoopbackHttpServer server("nope", 0ms, 500);
  Service.SetSource(server.Url());
  Remote();
  ServiceReady();
  ASSERT_TRUE(PumpUntil([&] { return !Settled.empty(); }));
  // The server did answer here, so false comes from the status 500 or the unusable body, not from
  // a lost connection.
  EXPECT_EQ(Settled, std::vector<bool>{false});
}

}  // namespace
}  // namespace ZandorSDKSlim
