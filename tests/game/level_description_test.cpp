#include "game/core/level_description.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::filesystem::path ContentFolder() {
  const char* dir = std::getenv("SA_TEST_CONTENT");
  return dir ? std::filesystem::path(dir) : std::filesystem::path("content");
}

TEST(LevelDescription, ShippedLevelsLoadAndRiseInDifficulty) {
  const auto files = FindLevelFiles(ContentFolder() / "levels");
  ASSERT_GE(files.size(), 10u);
  int previousBots = 0;
  bool sawHoles = false;
  for (const auto& file : files) {
    const LevelDescription level = LoadLevelDescription(file);
    EXPECT_FALSE(level.Name.empty()) << file;
    EXPECT_GE(level.BotCount, previousBots) << file << ": bots never fewer than the level before";
    previousBots = level.BotCount;
    sawHoles = sawHoles || !level.Arena.Holes.empty();
    for (const auto& prop : level.Props) {
      EXPECT_LE(std::abs(prop.Position.x), level.Arena.HalfSize) << file;
      EXPECT_LE(std::abs(prop.Position.y), level.Arena.HalfSize) << file;
    }
    for (const glm::vec2& spawn : level.SpawnPoints())
      EXPECT_FALSE(level.Arena.IsHole(spawn)) << file << ": a rider would start over a hole";
    EXPECT_EQ(level.SpawnPoints().size(), static_cast<size_t>(level.BotCount + 1));
  }
  EXPECT_TRUE(sawHoles);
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
  };
  for (const Case& c : cases) {
    const auto file = dir / "level_bad.json";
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
