// A short season from a fresh data folder: after the first won level the autopilot spins the
// slot machine, and the store, the analytics logs and the summary agree on it.
#include "game/headless/headless_runner.h"

#include "engine/platform/key_value_store.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path Content() {
  const char* dir = std::getenv("SA_TEST_CONTENT");
  return dir ? dir : "content";
}

std::string ReadAll(const std::filesystem::path& i_Path) {
  std::ifstream in(i_Path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SlotMachineSeason, AFreshPlayerSpinsAfterTheFirstWonLevel) {
  const auto data = std::filesystem::temp_directory_path() / ("sa_e2e_slot_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  GameSetupOptions setup;
  setup.ContentRoot = Content();
  setup.DataFolder = data;
  HeadlessRunOptions run;
  run.Levels = 4;
  run.Seed = 3;
  std::ostringstream out;
  const HeadlessSummary summary = RunHeadless(setup, run, out);

  std::vector<nlohmann::json> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 5u) << out.str();
  bool wonBeforeTheLast = false;
  int levelCoins = 0;
  for (int i = 0; i < 4; ++i) {
    if (lines[i]["result"] != "win") continue;
    levelCoins += lines[i]["kills"].get<int>() * 50;
    if (i < 3) wonBeforeTheLast = true;
  }
  const nlohmann::json& last = lines[4];
  if (!wonBeforeTheLast) {
    // Without a claimed win the pilot never opens the machine.
    EXPECT_EQ(last["slot_spins"].get<int>(), 0) << out.str();
    std::filesystem::remove_all(data);
    return;
  }
  EXPECT_GE(last["slot_spins"].get<int>(), 1) << out.str();
  EXPECT_EQ(last["slot_spins"].get<int>(), summary.SlotSpins);
  // The autopilot may also spend at the shop between levels.
  EXPECT_EQ(last["coins"].get<int>(), levelCoins + last["slot_coins"].get<int>() - last["spent"].get<int>())
      << "every coin is accounted for";

  // The spin started a cooldown and wrote its counters.
  {
    engine::SqliteKeyValueStore store(data / "prefs.db");
    EXPECT_NE(store.GetString("SlotMachine_LastTimeUsed", "0"), "0");
    EXPECT_TRUE(store.HasKey("SlotMachine_AdsSeenOnCooldown"));
    EXPECT_TRUE(store.HasKey("SlotMachine_HasReceivedGift"));
    EXPECT_EQ(store.GetInt("Money", -1), last["coins"].get<int>());
  }
  const std::string events = ReadAll(data / "analytics" / "gameanalytics.jsonl");
  EXPECT_NE(events.find("slot_machine"), std::string::npos);
  const std::string hub = ReadAll(data / "analytics" / "appmetrica.jsonl");
  EXPECT_NE(hub.find("\"open\""), std::string::npos);
  EXPECT_NE(hub.find("\"spin\""), std::string::npos);
  std::filesystem::remove_all(data);
}

}  // namespace
