/*
 * Checks the way from a run's printed lines to a verdict on the difficulty curve. ParseRunLines
 * turns JSON lines into attempts, BuildTable gathers them into one row per level, and CheckCurve
 * returns a list of complaints that is empty when the goals are met. Each step gets its own
 * handmade input, so a failure points at one step. The curve tests start from DesignedCurve, which
 * meets the default goals, and then alter a few fields.
 */
#include "app/season/season_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace season {
namespace {

TEST(SeasonTableTest, ReadsTheRunnersLevelLinesAndNamesABadLine) {
  // Five lines give three attempts: the blank line and the closing totals, which have "levels" but
  // no "level", add none. Unknown keys such as "added_later" are ignored.
  std::istringstream run(
      "{\"level\":1,\"result\":\"win\",\"kills\":2,\"game_seconds\":21.5,\"riders\":3}\n"
      "\n"
      "{\"level\":2,\"result\":\"lose\",\"kills\":0,\"game_seconds\":9.0,\"riders\":4,\"added_later\":true}\n"
      "{\"level\":2,\"result\":\"timeout\",\"kills\":0,\"game_seconds\":400,\"riders\":4,\"reason\":\"x\"}\n"
      "{\"levels\":2,\"won\":1,\"lost\":1,\"game_seconds\":30.5,\"coins\":100}\n");
  const std::vector<Attempt> attempts = ParseRunLines(run, 7);
  ASSERT_EQ(attempts.size(), 3u);
  EXPECT_TRUE(attempts[2].TimedOut);
  // A timeout has its own flag and also counts as not won.
  EXPECT_FALSE(attempts[2].Won);
  EXPECT_EQ(attempts[0].Season, 7);
  EXPECT_TRUE(attempts[0].Won);
  EXPECT_DOUBLE_EQ(attempts[0].Seconds, 21.5);
  EXPECT_EQ(attempts[0].Kills, 2);
  EXPECT_FALSE(attempts[1].Won);
  EXPECT_EQ(attempts[1].Level, 2);

  // The second line is not JSON. The error must give the season passed in and the line number
  // counted from 1.
  std::istringstream broken("{\"level\":1,\"result\":\"win\",\"kills\":1,\"game_seconds\":3,\"riders\":3}\n[warn] hi\n");
  try {
    ParseRunLines(broken, 3);
    FAIL() << "a stray line must not pass";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("season 3 line 2"), std::string::npos) << e.what();
  }
  // Valid JSON that lacks required fields must throw too, not become an attempt with default
  // values.
  std::istringstream missing("{\"level\":1,\"kills\":1}\n");
  EXPECT_THROW(ParseRunLines(missing, 1), std::runtime_error);
}

TEST(SeasonTableTest, RowsCarryRatesIntervalsAndPercentiles) {
  std::vector<Attempt> attempts;
  // Level 1: ten attempts over two seasons, nine won, 1..10 s. Level 3 only: level 2 shows empty.
  for (int i = 0; i < 10; ++i) attempts.push_back({i % 2, 1, i != 0, static_cast<double>(i + 1), 1});
  attempts.push_back({0, 3, false, 4.0, 0});
  const std::vector<LevelRow> table = BuildTable(attempts);
  // Rows run from level 1 to the highest level seen, so table[i] is level i + 1 even where a level
  // had no attempts.
  ASSERT_EQ(table.size(), 3u);
  const LevelRow& first = table[0];
  EXPECT_EQ(first.Attempts, 10);
  EXPECT_EQ(first.Seasons, 2);
  EXPECT_DOUBLE_EQ(first.WinRate, 0.9);
  EXPECT_LT(first.WinRateLow, 0.9);
  EXPECT_GT(first.WinRateLow, 0.6);
  EXPECT_GT(first.WinRateHigh, 0.9);
  // A plain normal 95% interval would reach 0.9 + 1.96 * sqrt(0.9 * 0.1 / 10), about 1.09. The
  // high end must stay below 1 without being cut off there.
  EXPECT_LT(first.WinRateHigh, 1.0);
  EXPECT_DOUBLE_EQ(first.MedianSeconds, 5.5);
  // Percentiles interpolate between sorted times at rank p * (n - 1). For P10 that is 0.1 * 9 =
  // 0.9, so 1 + 0.9 * (2 - 1) = 1.9.
  EXPECT_DOUBLE_EQ(first.P10Seconds, 1.9);
  EXPECT_DOUBLE_EQ(first.P90Seconds, 9.1);
  EXPECT_EQ(table[1].Attempts, 0);
  EXPECT_EQ(table[2].Wins, 0);
  EXPECT_DOUBLE_EQ(table[2].WinRateLow, 0.0);
}

// A designed curve: 0.95 falling to 0.45 at level 10, then cycles of five that open easier and
// close harder each time. Every level has 200 attempts and 25 s rounds.
std::vector<LevelRow> DesignedCurve() {
  // The second row holds two cycles: levels 11..15 average 0.554 and levels 16..20 average 0.508.
  const double rates[] = {0.95, 0.9, 0.85, 0.8, 0.75, 0.7, 0.62, 0.56, 0.5, 0.45,
                          0.7,  0.62, 0.55, 0.48, 0.42, 0.65, 0.57, 0.5, 0.44, 0.38};
  std::vector<LevelRow> table;
  for (int i = 0; i < 20; ++i) {
    LevelRow r;
    r.Level = i + 1;
    r.Attempts = 200;
    r.Wins = static_cast<int>(rates[i] * 200);
    r.WinRate = rates[i];
    // The interval is a fixed 0.05 to each side, not worked out from the 200 attempts.
    r.WinRateLow = rates[i] - 0.05;
    r.WinRateHigh = rates[i] + 0.05;
    r.P10Seconds = 10;
    r.P25Seconds = 18;
    r.MedianSeconds = 25;
    r.P75Seconds = 32;
    r.P90Seconds = 45;
    table.push_back(r);
  }
  return table;
}

TEST(SeasonTableTest, EachBrokenGoalIsNamed) {
  // The untouched curve must give no complaint, or a case below could pass on one that was there
  // already.
  EXPECT_TRUE(CheckCurve(DesignedCurve(), {}).empty());
  struct Case {
    const char* What;
    void (*Break)(std::vector<LevelRow>&);
    const char* Expected;
  };
  // Indexes are one less than the level: t[6] is level 7, raised to 0.80 above level 6 at 0.70.
  // Adding 0.2 to the last cycle keeps its fall but lifts its average from 0.508 to 0.708, above
  // the cycle before.
  const Case k_Cases[] = {
      {"short rounds", [](std::vector<LevelRow>& t) { t[3].MedianSeconds = 9; }, "level 4: median round 9.0 s"},
      {"long rounds", [](std::vector<LevelRow>& t) { t[16].MedianSeconds = 55; }, "level 17: median round 55.0 s"},
      {"easy start missed", [](std::vector<LevelRow>& t) { t[0].WinRate = 0.82; }, "level 1: win rate 0.82"},
      {"a rise in the fall", [](std::vector<LevelRow>& t) { t[6].WinRate = 0.8; }, "level 7 (0.80 over 200 attempts) is easier than level 6"},
      {"a soft final", [](std::vector<LevelRow>& t) { t[9].WinRate = 0.65; }, "it must be the hardest of the first 10"},
      {"no breather", [](std::vector<LevelRow>& t) { t[15].WinRate = 0.4; }, "level 16 (0.40 over 200 attempts) opens a cycle"},
      {"a rise in a cycle", [](std::vector<LevelRow>& t) { t[12].WinRate = 0.75; }, "a cycle must fall"},
      {"an easier cycle", [](std::vector<LevelRow>& t) { for (int i = 15; i < 20; ++i) t[i].WinRate += 0.2; }, "levels 16..20"},
  };
  for (const Case& c : k_Cases) {
    std::vector<LevelRow> table = DesignedCurve();
    c.Break(table);
    bool found = false;
    std::string all;
    for (const std::string& f : CheckCurve(table, {})) {
      // One change can break several goals: level 10 at 0.65 is also easier than level 9 at 0.50.
      // So one matching complaint is enough, and all are kept for the failure text.
      found = found || f.find(c.Expected) != std::string::npos;
      all += f + "\n";
    }
    EXPECT_TRUE(found) << c.What << ": expected '" << c.Expected << "', got:\n" << all;
  }
}

TEST(SeasonTableTest, SmallRunsAreJudgedByTheirSpreadAndThinLevelsNotAtAll) {
  std::vector<LevelRow> table = DesignedCurve();
  // A dip within the spread of a small run is noise, not a broken curve...
  table[6].WinRate = 0.75;
  CurveGoals loose;
  loose.ByInterval = true;
  // Level 6 spans 0.65 to 0.75. The range 0.60 to 0.90 overlaps it, while the later 0.85 to 0.95
  // starts above it.
  table[6].WinRateLow = 0.6;
  table[6].WinRateHigh = 0.9;
  EXPECT_TRUE(CheckCurve(table, loose).empty());
  // ...but one clear of it is not.
  table[6].WinRateLow = 0.85;
  table[6].WinRateHigh = 0.95;
  EXPECT_FALSE(CheckCurve(table, loose).empty());

  // By the point values a rise is allowed what the attempts leave to chance: 0.08 over 60
  // attempts a level is noise, over 2000 it is a level that got easier.
  table = DesignedCurve();
  // Level 6 is at 0.70. The standard error of the difference is about 0.08 at 60 attempts a level
  // and 0.014 at 2000, so the same rise is one error wide or nearly six.
  table[6].WinRate = 0.78;
  for (LevelRow& r : table) r.Attempts = 60;
  EXPECT_TRUE(CheckCurve(table, {}).empty());
  for (LevelRow& r : table) r.Attempts = 2000;
  ASSERT_EQ(CheckCurve(table, {}).size(), 1u);
  EXPECT_NE(CheckCurve(table, {})[0].find("level 7 (0.78 over 2000 attempts) is easier than level 6"), std::string::npos);

  // A level too few attempts reached is not judged.
  table = DesignedCurve();
  // Past the last authored level the last one repeats: shown, not judged.
  CurveGoals authored;
  authored.LastLevel = 15;
  table[15].WinRate = 0.1;
  EXPECT_FALSE(CheckCurve(table, {}).empty());
  EXPECT_TRUE(CheckCurve(table, authored).empty());

  table = DesignedCurve();
  table[19].Attempts = 5;
  // A 3 s median would be a complaint on a judged level; with 5 attempts, below the 20 needed, it
  // is passed over.
  table[19].MedianSeconds = 3;
  EXPECT_TRUE(CheckCurve(table, {}).empty());
  for (LevelRow& r : table) r.Attempts = 1;
  // With no level to judge, an empty list would look like a pass, so a single complaint says so.
  ASSERT_EQ(CheckCurve(table, {}).size(), 1u);
  EXPECT_NE(CheckCurve(table, {})[0].find("no level has 20 attempts"), std::string::npos);
}

}  // namespace
}  // namespace season
