// The analytics stand-ins: validation as each service does it, and the JSON-lines logs.
#include "services/analytics/app_metrica.h"
#include "services/analytics/apps_flyer.h"
#include "services/analytics/facebook.h"
#include "services/analytics/game_analytics.h"

#include "engine/core/log.h"
#include "tests/engine/core/test_world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Json = nlohmann::json;

// Takes over the log sink for its lifetime and keeps lines of exactly Warning level, so errors are
// not counted. The sink holds this object's address, so the object must stay where it was built.
// The destructor installs an empty sink rather than putting back an earlier one, so two of these
// should not overlap.
class CapturedWarnings {
 public:
  CapturedWarnings() {
    engine::Log::SetSink([this](engine::eLogLevel i_Level, std::string_view i_Line) {
      if (i_Level == engine::eLogLevel::Warning) Lines.emplace_back(i_Line);
    });
  }
  ~CapturedWarnings() { engine::Log::SetSink({}); }
  std::vector<std::string> Lines;
};

// The services are used through static calls, so what one test leaves in them would show in the
// next; SetUp resets all four. Recording lets tests read log lines through Recorded() without
// setting a data folder.
class StandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services::FB::Reset();
    services::GameAnalytics::Reset();
    services::AppsFlyer::Reset();
    services::AppMetrica::Reset();
    services::AnalyticsLogs::StartRecording();
  }
  // Clearing the folder keeps later tests from logging into a directory that an earlier test has
  // removed.
  void TearDown() override {
    services::AnalyticsLogs::StopRecording();
    services::AnalyticsLogs::SetDataFolder({});
  }
};

// ValidateDesignEventId returns a message saying what is wrong, and an empty one means the ID is
// accepted. That is why empty() is compared with Valid.
TEST(GameAnalyticsDesignEventId, ValidatesPartsLengthsAndCharacters) {
  struct Case {
    std::string Id;
    bool Valid;
  };
  // The 32-character limit holds for a part, not for the whole ID: two such parts and a colon make
  // 65 characters and pass, while a single part of 33 fails.
  const std::string part32(32, 'a');
  // Colons split the ID into parts. The URL case therefore has four, "OpenStoreURL", "https",
  // "//x.y" and "None", which is within the limit of five, and it falls to its slashes instead. A
  // blank is accepted within a part but a tab is not.
  const Case cases[] = {
      {"store", true},
      {"LevelStarted:LevelId:05", true},
      {"ad_show:rewardVideo:RV_SlotMachineOneMore", true},
      {"a:b:c:d:e", true},
      {"ConfigVersion_0.1", true},
      {"Kill (boss)!:Why?:x-y", true},
      {"with blank:ok", true},
      {part32 + ":" + part32, true},
      {"", false},
      {"a:b:c:d:e:f", false},                 // six parts
      {"ad_show:interstitial:", false},       // an empty part
      {":store", false},
      {"a::b", false},
      {part32 + "a", false},                  // 33 characters
      {"OpenStoreURL:https://x.y:None", false},
      {"ItemBuy:Item_Aquired : x", true},
      {"Name/with/slash", false},
      {"percent%", false},
      {"Ünicode", false},
      {"tab\there", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(services::GameAnalytics::ValidateDesignEventId(c.Id).empty(), c.Valid) << '"' << c.Id << '"';
  }
}

TEST_F(StandInTest, AnInvalidDesignEventIsLoggedAsInvalidWithAWarning) {
  CapturedWarnings warnings;
  // The trailing colon opens a third part with nothing in it, hence "part 3" in the warning.
  services::GameAnalytics::NewDesignEvent("ad_show:interstitial:");
  services::GameAnalytics::NewDesignEvent("store", 2.f);
  ASSERT_EQ(warnings.Lines.size(), 1u);
  EXPECT_NE(warnings.Lines[0].find("ad_show:interstitial:"), std::string::npos) << warnings.Lines[0];
  EXPECT_NE(warnings.Lines[0].find("part 3 is empty"), std::string::npos) << warnings.Lines[0];
  // The refused event is still recorded, marked as not valid, so there are two lines but one
  // warning.
  const auto lines = services::GameAnalytics::Log().Recorded();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(lines[0].at("valid").get<bool>());
  EXPECT_TRUE(lines[1].at("valid").get<bool>());
  EXPECT_EQ(lines[1].at("value"), 2.0);
}

TEST_F(StandInTest, CustomDimensionMustBeAConfiguredValue) {
  CapturedWarnings warnings;
  // The list of allowed values is filled before Initialize. Setting a value outside it gives a
  // warning and leaves the dimension at the last accepted value.
  services::GameAnalyticsSettings::CustomDimensions01() = {"ConfigVersion_0.1"};
  services::GameAnalytics::Initialize();
  services::GameAnalytics::SetCustomDimension01("ConfigVersion_0.1");
  services::GameAnalytics::SetCustomDimension01("ConfigVersion_9");
  EXPECT_EQ(services::GameAnalytics::CustomDimension01(), "ConfigVersion_0.1");
  EXPECT_EQ(warnings.Lines.size(), 1u);
}

TEST_F(StandInTest, ErrorReporterStopsAtItsMaximum) {
  services::GameAnalyticsErrorReporter::MaxErrorCount(2);
  // With a maximum of 2, the third exception does not raise the count, but the last recorded line
  // is marked as not valid.
  for (int i = 0; i < 3; ++i) {
    services::GameAnalyticsErrorReporter::HandleLog("m", "s", services::eGALogType::Exception);
  }
  EXPECT_EQ(services::GameAnalyticsErrorReporter::SubmittedErrorCount(), 2);
  const auto lines = services::GameAnalytics::Log().Recorded();
  EXPECT_FALSE(lines.back().at("valid").get<bool>());
}

TEST_F(StandInTest, ProgressionNeedsAStatusAndAValidName) {
  CapturedWarnings warnings;
  // The first call is the valid one. The undefined status and the empty name bring one warning
  // each, which makes two.
  services::GameAnalytics::NewProgressionEvent(services::GAProgressionStatus::Start, "05");
  services::GameAnalytics::NewProgressionEvent(services::GAProgressionStatus::Undefined, "05");
  services::GameAnalytics::NewProgressionEvent(services::GAProgressionStatus::Fail, "");
  EXPECT_EQ(warnings.Lines.size(), 2u);
}

TEST_F(StandInTest, FacebookStartCompletesOnceOnTheMainThread) {
  engine::testing::TestWorld world;
  int completed = 0;
  // Completion comes with a world frame, not inside Init, so the service is still not initialized
  // after both calls. The unequal steps show which callbacks ran: the second one would add 10. The
  // three extra frames would expose a callback that runs again.
  services::FB::Init([&] { ++completed; });
  services::FB::Init([&] { completed += 10; });  // ignored: a start is running
  EXPECT_FALSE(services::FB::IsInitialized());
  world.Frames(1);
  EXPECT_TRUE(services::FB::IsInitialized());
  world.Frames(3);
  EXPECT_EQ(completed, 1);
}

TEST_F(StandInTest, AppsFlyerAnswersTheReceiverAtStart) {
  // Records callbacks by name in one list, so a wrong or repeated callback shows up in the size
  // check or in the text. It is handed over as a raw pointer at initSDK and called during
  // startSDK, so it has to outlive both.
  struct Receiver : services::IAppsFlyerConversionData {
    std::vector<std::string> Calls;
    void onConversionDataSuccess(const std::string& i_Data) override { Calls.push_back("success:" + i_Data); }
    void onConversionDataFail(const std::string&) override { Calls.push_back("fail"); }
    void onAppOpenAttribution(const std::string&) override { Calls.push_back("open"); }
    void onAppOpenAttributionFailure(const std::string&) override { Calls.push_back("openFail"); }
  } receiver;
  {
    // The inner scope gives the log sink back before the proper start, so this count covers the
    // early call alone.
    CapturedWarnings warnings;
    services::AppsFlyer::startSDK();
    EXPECT_EQ(warnings.Lines.size(), 1u) << "start before init";
  }
  EXPECT_FALSE(services::AppsFlyer::IsStarted());
  services::AppsFlyer::initSDK("devkey", "", &receiver);
  services::AppsFlyer::startSDK();
  EXPECT_TRUE(services::AppsFlyer::IsStarted());
  ASSERT_EQ(receiver.Calls.size(), 1u);
  // Dropping the first 8 characters removes "success:" and leaves the JSON text that the service
  // passed.
  EXPECT_EQ(Json::parse(receiver.Calls[0].substr(8)).at("af_status"), "Organic");
}

TEST_F(StandInTest, AppMetricaBuffersUntilSent) {
  services::ParamMap params;
  params["level"] = int64_t{3};
  // ReportEvent just adds to the buffer; the log gets its line when the buffer is sent. Comparing
  // the dumped text also pins the number's form, 3 and not 3.0.
  services::AppMetrica::Instance().ReportEvent("level_start", params);
  EXPECT_EQ(services::AppMetrica::BufferedCount(), 1u);
  EXPECT_TRUE(services::AppMetrica::Log().Recorded().empty());
  services::AppMetrica::Instance().SendEventsBuffer();
  EXPECT_EQ(services::AppMetrica::BufferedCount(), 0u);
  ASSERT_EQ(services::AppMetrica::Log().Recorded().size(), 1u);
  EXPECT_EQ(services::AppMetrica::Log().Recorded()[0].at("params").dump(), R"({"level":3})");
}

TEST_F(StandInTest, EachServiceAppendsJsonLinesToItsOwnLog) {
  // The process id keeps test runs going on side by side out of each other's folder, and the
  // removal clears what an earlier process with the same id may have left.
  const auto folder = std::filesystem::temp_directory_path() / ("sa_logs_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  services::AnalyticsLogs::SetDataFolder(folder);

  services::ParamMap fbParams;
  fbParams["RateUs"] = std::string("Later");
  // With no value given, the "valueToSum" key is left out of the line altogether rather than
  // written as null.
  services::FB::LogAppEvent("RateUs", std::nullopt, fbParams);
  services::FB::LogAppEvent("RateUs", 1.5f, fbParams);
  services::GameAnalytics::NewDesignEvent("RateUs:Later:None");
  services::AppsFlyer::sendEvent("app_launch", {{"GameLaunchCount", "1"}});
  services::ParamMap amParams;
  amParams["level"] = int64_t{1};
  amParams["rate_result"] = std::string("Later");
  services::AppMetrica::Instance().ReportEvent("rate_us", amParams);
  // Without this call the event would stay in the buffer and appmetrica.jsonl would have no line
  // to read below.
  services::AppMetrica::Instance().SendEventsBuffer();
  // Reopening the folder appends rather than starting afresh.
  services::AnalyticsLogs::SetDataFolder(folder);
  services::GameAnalytics::NewDesignEvent("store");

  // A file that can't be opened gives an empty list, which then fails the size check or makes
  // at(0) throw. A line that isn't whole JSON makes parse throw, which fails the test too.
  auto read = [&](const char* i_File) {
    std::vector<Json> lines;
    std::ifstream file(folder / "analytics" / i_File);
    for (std::string line; std::getline(file, line);) lines.push_back(Json::parse(line));
    return lines;
  };
  const auto facebook = read("facebook.jsonl");
  ASSERT_EQ(facebook.size(), 2u);
  EXPECT_EQ(facebook[0].at("service"), "facebook");
  EXPECT_EQ(facebook[0].at("call"), "LogAppEvent");
  EXPECT_EQ(facebook[0].at("params").at("RateUs"), "Later");
  EXPECT_FALSE(facebook[0].contains("valueToSum"));
  EXPECT_EQ(facebook[1].at("valueToSum"), 1.5);
  EXPECT_TRUE(facebook[0].at("time").is_string());
  const auto ga = read("gameanalytics.jsonl");
  // Two lines here mean that the one written before the folder was set again is still in the file.
  ASSERT_EQ(ga.size(), 2u);
  EXPECT_EQ(ga[1].at("name"), "store");
  EXPECT_EQ(read("appsflyer.jsonl").at(0).at("params").at("GameLaunchCount"), "1");
  EXPECT_EQ(read("appmetrica.jsonl").at(0).at("params").at("rate_result"), "Later");
  // The same lines were recorded in memory.
  EXPECT_EQ(services::FB::Log().Recorded().size(), 2u);
  std::filesystem::remove_all(folder);
}

}  // namespace
