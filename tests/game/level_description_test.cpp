/*
 * Checks level descriptions from three sides: the shipped files, a description built in memory,
 * and small broken files written to the temporary folder. The shipped levels are loaded in order
 * and judged on rider counts, prop positions and spawns clear of holes. The in-memory case pins
 * down how SpawnPoints shifts a rider when a hole blocks its way, and the broken files check that
 * a load error points at the offending value.
 */
#include "game/core/level_description.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Without SA_TEST_CONTENT the path is relative, so the tests must then run from the folder that
// holds "content".
std::filesystem::path ContentFolder() {
  const char* dir = std::getenv("SA_TEST_CONTENT");
  return dir ? std::filesystem::path(dir) : std::filesystem::path("content");
}

TEST(LevelDescription, ShippedLevelsLoadAndRiseInDifficulty) {
  const auto files = FindLevelFiles(ContentFolder() / "levels");
  // Fatal, since an empty list would skip every check in the loop. The comparison between
  // neighbours also relies on the order in which the files are returned.
  ASSERT_GE(files.size(), 10u);
  int previousBots = 0;
  bool sawHoles = false;
  for (size_t i = 0; i < files.size(); ++i) {
    const auto& file = files[i];
    const LevelDescription level = LoadLevelDescription(file);
    EXPECT_FALSE(level.Name.empty()) << file;
    // The first ten build up; later levels come in cycles that open with fewer riders again
    // (the season report judges the curve itself).
    if (i < 10) {
      EXPECT_GE(level.BotCount, previousBots) << file << ": bots never fewer than the level before";
    }
    previousBots = level.BotCount;
    sawHoles = sawHoles || !level.Arena.Holes.empty();
    for (const auto& prop : level.Props) {
      EXPECT_LE(std::abs(prop.Position.x), level.Arena.HalfSize) << file;
      EXPECT_LE(std::abs(prop.Position.y), level.Arena.HalfSize) << file;
    }
    // Spawns are measured from the arena's centre at the origin, so scaling by 0.75 gives a point
    // a quarter of the way in: (0, -8) becomes (0, -6).
    for (const glm::vec2& spawn : level.SpawnPoints()) {
      EXPECT_FALSE(level.Arena.IsHole(spawn)) << file << ": a rider would start over a hole";
      // Riders drive at the centre from the start: the first metres must be floor.
      EXPECT_FALSE(level.Arena.IsHole(spawn * 0.75f)) << file << ": a rider would drive straight into a hole";
    }
    EXPECT_EQ(level.SpawnPoints().size(), static_cast<size_t>(level.BotCount + 1));
  }
  EXPECT_TRUE(sawHoles);
}

TEST(LevelDescription, SpawnsMoveAlongTheRingOffAHoleInTheirWay) {
  LevelDescription level;
  level.Arena.HalfSize = 12.0f;
  level.BotCount = 3;
  // The ring's radius is 12 * 0.65 = 7.8. The unmoved spot is itself on floor, but 1 m in, at y =
  // -6.8, it would be over the pit.
  level.SpawnSpread = 0.65f;
  // The player's spot (0, -7.8) faces a pit right in its path to the centre.
  level.Arena.Holes.push_back({{-3.0f, -7.0f}, {3.0f, -5.0f}});
  const glm::vec2 player = level.SpawnPoints()[0];
  EXPECT_NEAR(glm::length(player), 7.8f, 1e-3f) << "still on the ring";
  for (float d = 0.0f; d <= 3.0f; d += 0.25f)
    EXPECT_FALSE(level.Arena.IsHole(player - glm::normalize(player) * d)) << d << " m in";
  // Rules out dodging the pit by jumping to the far side of the ring.
  EXPECT_LT(player.y, 0.0f) << "still at the bottom of the screen";
}

TEST(LevelDescription, BadValuesNameTheirPointer) {
  const auto dir = std::filesystem::temp_directory_path() / "sa_level_test";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* Json;
    const char* Pointer;
  } cases[] = {
      {R"({"BotCount": 0})", "/BotCount"},
      {R"({"Arena": {"HalfSize": 40}})", "/Arena/HalfSize"},
      {R"({"Props": [{"Type": "Crate"}, {"Type": "Sofa"}]})", "/Props/1/Type"},
      {R"({"Arena": {"Holes": [{"Min": [2, 2], "Max": [1, 5]}]}})", "/Arena/Holes/0/Max"},
      {R"({"SpawnSpread": 1.5})", "/SpawnSpread"},
      {R"({"BotHealth": 0})", "/BotHealth"},
      {R"({"Bots": {"SpeedReduction": 2}})", "/Bots/SpeedReduction"},
  };
  for (const Case& c : cases) {
    const auto file = dir / "level_bad.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load. Each case overwrites the last.
    std::ofstream(file) << c.Json;
    try {
      LoadLevelDescription(file);
      ADD_FAILURE() << c.Json << " loaded";
    } catch (const engine::ContentError& e) {
      EXPECT_EQ(e.Pointer, c.Pointer) << e.what();
      EXPECT_NE(std::string(e.what()).find("level_bad.json"), std::string::npos);
    }
  }
}

}  // namespace
