// Seasons played headless with the ads on: the autopilot closes each interstitial as a player
// would, the stored totals count them and every analytics service hears of each one.
#include "game/headless/headless_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Without the variable, the path is relative to the working directory.
std::filesystem::path Content() {
  const char* dir = std::getenv("SA_TEST_CONTENT");
  return dir ? dir : "content";
}

// The process id keeps test processes running at once apart, and the removal clears what an
// earlier process with the same id may have left.
std::filesystem::path FreshDataFolder(const std::string& i_Name) {
  auto dir = std::filesystem::temp_directory_path() / ("sa_e2e_ads_" + i_Name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Tests write this as remote_config.json in the data folder, where the default source is looked
// for when none is configured.
constexpr const char* k_InterstitialsOn =
    R"({"IsInterstitialEnabled": true, "InterstitialLevelCompleteCounter": 1,
        "InterstitialLevelFailedCounter": 1, "InterstitialMinLevel": 0})";

struct Season {
  std::string Output;
  HeadlessSummary Summary;
  nlohmann::json Last;
};

// The data folder is neither cleared nor removed here, so a second call on the same folder
// continues from what the first one stored.
Season Play(const std::filesystem::path& i_Data, int i_Levels, uint32_t i_Seed) {
  GameSetupOptions setup;
  setup.ContentRoot = Content();
  setup.DataFolder = i_Data;
  HeadlessRunOptions run;
  run.Levels = i_Levels;
  run.Seed = i_Seed;
  std::ostringstream out;
  Season season;
  season.Summary = RunHeadless(setup, run, out);
  season.Output = out.str();
  // The search starts before the closing newline, or it would find that one and leave nothing. For
  // "a\nb\n" it starts at index 2, finds the newline at 1 and keeps "b\n". With a single line,
  // npos + 1 wraps to 0 and the whole output is kept.
  const std::string last = season.Output.substr(season.Output.rfind('\n', season.Output.size() - 2) + 1);
  season.Last = nlohmann::json::parse(last);
  return season;
}

// The interstitials each analytics service logged as shown.
struct Logged {
  int Facebook = 0;
  int GameAnalytics = 0;
  int AppMetrica = 0;
};

Logged InterstitialsLogged(const std::filesystem::path& i_Data) {
  Logged logged;
  // Each line is parsed as a JSON document of its own. A file that cannot be opened yields no
  // lines, so its count stays 0.
  auto each = [&](const char* i_File, auto&& i_Count) {
    std::ifstream in(i_Data / "analytics" / i_File);
    for (std::string line; std::getline(in, line);) i_Count(nlohmann::json::parse(line));
  };
  each("facebook.jsonl", [&](const nlohmann::json& e) {
    // The comparison adds 0 or 1. Success is matched as the text "true", not as a JSON boolean.
    logged.Facebook += e.value("name", "") == "ad_show" && e["params"].value("Type", "") == "interstitial" &&
                       e["params"].value("Success", "") == "true";
  });
  // Here the type is part of the event name, so the whole name is compared and no parameters are
  // read.
  each("gameanalytics.jsonl",
       [&](const nlohmann::json& e) { logged.GameAnalytics += e.value("name", "") == "ad_show:interstitial:None"; });
  each("appmetrica.jsonl", [&](const nlohmann::json& e) {
    logged.AppMetrica += e.value("name", "") == "video_ads_watch" && e["params"].value("ad_type", "") == "interstitial" &&
                         e["params"].value("result", "") == "watched";
  });
  return logged;
}

TEST(HeadlessAds, InterstitialsTurnedOnRemotelyShowBetweenLevelsAndAreCountedEverywhere) {
  const auto data = FreshDataFolder("on");
  std::ofstream(data / "remote_config.json") << k_InterstitialsOn;
  const Season season = Play(data, 8, 3);
  ASSERT_EQ(season.Summary.Levels, 8);
  // One after each level but the last, unless a video or a failed display skipped one.
  EXPECT_GE(season.Summary.Interstitials, 3);
  // Eight levels have seven gaps between them.
  EXPECT_LE(season.Summary.Interstitials, 7);
  EXPECT_EQ(season.Last.at("interstitials"), season.Summary.Interstitials);
  EXPECT_EQ(season.Last.at("rewarded"), season.Summary.Rewarded);
  // Read before the second Play, whose shows on the same folder could otherwise enter these
  // counts.
  const Logged logged = InterstitialsLogged(data);
  EXPECT_EQ(logged.Facebook, season.Summary.Interstitials);
  EXPECT_EQ(logged.GameAnalytics, season.Summary.Interstitials);
  EXPECT_EQ(logged.AppMetrica, season.Summary.Interstitials);

  // The totals are stored: the next launch on the folder starts from them.
  const Season next = Play(data, 2, 4);
  // Summary.Interstitials carries on from the stored total instead of starting at 0. Two levels
  // have one gap, hence at least one more.
  EXPECT_GE(next.Summary.Interstitials, season.Summary.Interstitials + 1);

  // The repeat needs a new folder because the first now holds totals that would change the output.
  const auto again = FreshDataFolder("again");
  std::ofstream(again / "remote_config.json") << k_InterstitialsOn;
  EXPECT_EQ(Play(again, 8, 3).Output, season.Output) << "one seed, one season, ads included";
  std::filesystem::remove_all(data);
  std::filesystem::remove_all(again);
}

TEST(HeadlessAds, TheShippedRemoteDefaultsShowNoInterstitial) {
  const auto data = FreshDataFolder("off");
  // No remote_config.json is written, so the fetch brings no values and the defaults decide.
  const Season season = Play(data, 3, 3);
  EXPECT_EQ(season.Summary.Interstitials, 0);
  EXPECT_EQ(season.Last.at("interstitials"), 0);
  const Logged logged = InterstitialsLogged(data);
  // Counts cannot be negative, so a zero sum means zero for each service.
  EXPECT_EQ(logged.Facebook + logged.GameAnalytics + logged.AppMetrica, 0);
  std::filesystem::remove_all(data);
}

}  // namespace
