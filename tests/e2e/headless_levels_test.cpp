// Whole levels played headless by the autopilot through the same touch input a finger uses.
#include "game/core/level.h"
#include "game/flow/game_manager.h"
#include "game/headless/headless_runner.h"
#include "game/play/player_controller.h"
#include "sdk/core/game_config.h"
#include "sdk/core/storage_manager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

using ZandorSDKSlim::GameManager;

// SA_TEST_CONTENT picks the content folder. Without it, the relative path "content" resolves
// against the working directory, so the test must then start from the folder that holds it.
std::filesystem::path Content() {
  const char* dir = std::getenv("SA_TEST_CONTENT");
  return dir ? dir : "content";
}

// The process id keeps parallel test processes apart, and clearing the folder drops what an
// earlier run under the same id left behind. Two calls with one name in one process share a path,
// so the second wipes the first's data.
std::filesystem::path FreshDataFolder(const std::string& i_Name) {
  auto dir = std::filesystem::temp_directory_path() / ("sa_e2e_" + i_Name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A line that isn't JSON, even a blank one, makes parse throw and so fails the calling test.
std::vector<nlohmann::json> Lines(const std::string& i_Output) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(i_Output);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// Collects broken invariants over a run. A broken one tends to repeat frame after frame, so the
// breaks are counted and the text of the first is kept.
struct LevelWatch {
  int Results = 0;
  int Violations = 0;
  std::string FirstViolation;
  void Fail(const std::string& i_What) {
    // The increment yields the old count, so the text is stored at the first failure and later
    // ones leave it alone.
    if (Violations++ == 0) FirstViolation = i_What;
  }
};

// Two checks in one run: the callback tests the arena's invariants on frames while a level is on,
// and the printed JSON is then compared with itself and with the returned summary.
TEST(HeadlessLevels, EveryLevelEndsOnceAndTheArenaHoldsItsRiders) {
  GameSetupOptions setup;
  setup.ContentRoot = Content();
  setup.DataFolder = FreshDataFolder("invariants");
  HeadlessRunOptions run;
  run.Levels = 3;
  run.Seed = 7;
  LevelWatch watch;
  // Captures watch by reference, so watch has to outlive the RunHeadless call.
  run.OnFrame = [&](engine::World&) {
    GameManager* game = GameManager::Instance();
    if (!game || !game->IsGameStarted()) return;
    int kills = 0, dead = 0;
    for (const auto& rider : game->Players()) {
      if (!rider) continue;
      // Added before the death check, because a rider who scored and then died still owns those
      // kills. Counting living riders alone would make the sum too small.
      kills += rider->NumKills;
      if (rider->IsDead) {
        ++dead;
        continue;
      }
      const glm::vec3 p = rider->GetTransform().Position();
      // Inside the border walls (half size at most 11, walls 0.5 thick) and above the floor.
      if (std::abs(p.x) > 12.0f || std::abs(p.z) > 12.0f || p.y < -1.0f)
        watch.Fail(rider->GetGameObject().Name() + " alive outside the arena");
    }
    // Deaths may outnumber kills, so the check runs in one direction.
    if (kills > dead) watch.Fail("more kills than deaths");
    const auto& players = game->Players();
    if (!players.empty() && players.front() && players.front()->NumKills != game->PlayerKills)
      watch.Fail("the game's kill count differs from the player's");
  };
  std::ostringstream out;
  const HeadlessSummary summary = RunHeadless(setup, run, out);
  EXPECT_EQ(watch.Violations, 0) << watch.FirstViolation;

  const auto lines = Lines(out.str());
  // Three level lines and one summary line. It has to be an ASSERT because the code below indexes
  // up to lines[3].
  ASSERT_EQ(lines.size(), 4u) << out.str();
  int won = 0, coins = 0;
  for (int i = 0; i < 3; ++i) {
    const auto& line = lines[i];
    EXPECT_TRUE(line["result"] == "win" || line["result"] == "lose") << line;
    EXPECT_GE(line["kills"].get<int>(), 0);
    EXPECT_GT(line["game_seconds"].get<double>(), 0.0);
    EXPECT_GE(line["riders"].get<int>(), 2);
    if (line["result"] == "win") {
      ++won;
      // A won level pays 50 coins a kill: a win with 3 kills adds 150, a loss with 3 kills adds
      // nothing.
      coins += line["kills"].get<int>() * 50;
    }
  }
  const auto& last = lines[3];
  EXPECT_EQ(last["levels"], 3);
  EXPECT_EQ(last["won"].get<int>() + last["lost"].get<int>(), 3);
  EXPECT_EQ(last["won"], won);
  EXPECT_EQ(summary.Won, won);
  EXPECT_EQ(last["coins"], coins + last["slot_coins"].get<int>() - last["spent"].get<int>())
      << "a fresh player's balance is what the won levels' kills and the slot machine earned, less the shop's takings";
  // Together with the check above, this ties "earned" to the level coins plus the slot machine's
  // coins.
  EXPECT_EQ(last["coins"], last["earned"].get<int>() - last["spent"].get<int>());
}

// The output of i_Levels levels played on a fresh data folder.
std::string PlayFresh(const std::string& i_Name, int i_Levels, uint32_t i_Seed,
                      float i_MaxSecondsPerLevel = HeadlessRunOptions().MaxSecondsPerLevel) {
  // Returns the raw text rather than parsed lines, so callers compare runs character by character.
  GameSetupOptions setup;
  setup.ContentRoot = Content();
  setup.DataFolder = FreshDataFolder(i_Name);
  HeadlessRunOptions run;
  run.Levels = i_Levels;
  run.Seed = i_Seed;
  run.MaxSecondsPerLevel = i_MaxSecondsPerLevel;
  std::ostringstream out;
  RunHeadless(setup, run, out);
  return out.str();
}

// The two runs use different folder names, so equality also demands that the output holds no data
// path and nothing else that varies between runs.
TEST(HeadlessLevels, OneSeedGivesOneGame) { EXPECT_EQ(PlayFresh("seed_a", 2, 42), PlayFresh("seed_b", 2, 42)); }

TEST(HeadlessLevels, ALevelPastItsTimeLimitIsReportedAsATimeoutNotASilentShortRun) {
  GameSetupOptions setup;
  setup.ContentRoot = Content();
  setup.DataFolder = FreshDataFolder("timeout");
  HeadlessRunOptions run;
  run.Levels = 3;
  run.MaxSecondsPerLevel = 1.0f;  // no level ends that fast
  std::ostringstream out;
  const HeadlessSummary summary = RunHeadless(setup, run, out);
  // Three levels were asked for, yet one timeout is expected: the first level to overrun ends the
  // run.
  EXPECT_EQ(summary.TimedOut, 1);
  const auto lines = Lines(out.str());
  // One line for the timed-out level and one for the summary.
  ASSERT_EQ(lines.size(), 2u) << out.str();
  EXPECT_EQ(lines[0]["result"], "timeout");
  EXPECT_EQ(lines[0]["level"], 1);
  EXPECT_NE(lines[0]["reason"].get<std::string>().find("did not end within 1 game seconds"), std::string::npos)
      << lines[0];
  // A timed-out level goes under "timeouts" and doesn't count as played.
  EXPECT_EQ(lines[1]["levels"], 0);
  EXPECT_EQ(lines[1]["timeouts"], 1);
}

// A run stopped mid-level tears its world down with the autopilot's finger on the screen; the
// next run in the process must play exactly as a first one would.
TEST(HeadlessLevels, ARunTornDownMidLevelLeavesNothingThatChangesTheNextRun) {
  const std::string before = PlayFresh("before_teardown", 2, 11);
  // Run for its side effects alone, so the output is dropped. The 2 second limit is what cuts it
  // off in the middle of a level.
  PlayFresh("torn_down", 2, 11, 2.0f);
  EXPECT_EQ(PlayFresh("after_teardown", 2, 11), before);
}

}  // namespace
