// The win card's stars: what a round earns under the default and under designed thresholds, and
// thresholds the HUD group refuses with the file and the key.
#include "sdk/core/game_config.h"
#include "sdk/core/win_stars.h"

#include "engine/content/content_error.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace ZandorSDKSlim {
namespace {

TEST(WinStars, RoundsEarnStarsByTheirKillsAndHealthLeft) {
  const WinStarRules shipped;  // the defaults, which the shipped content repeats
  WinStarRules designed;
  designed.TwoStars = {0.5f, 0.25f};
  designed.ThreeStars = {1.f, 0.75f};
  struct Case {
    RoundScore Round;
    int Shipped;
    int Designed;
  };
  const Case k_Cases[] = {
      {{0, 2, 1.f}, 1, 1},    // a win without a kill is one star, whatever the health
      {{1, 3, 0.1f}, 2, 1},   // a third of the rivals, little health: the designed second star wants a half
      {{1, 2, 0.2f}, 2, 1},   // half, but under the designed health
      {{1, 2, 0.3f}, 2, 2},
      {{2, 3, 0.4f}, 2, 2},   // two thirds with too little health for a third star
      {{2, 3, 0.5f}, 3, 2},
      {{3, 3, 0.7f}, 3, 2},   // all of them, a little short of the designed health
      {{3, 3, 0.75f}, 3, 3},  // exactly at every threshold
      {{7, 7, 1.f}, 3, 3},
      {{0, 0, 1.f}, 3, 3},    // no rival to cut: the share is whole
      {{5, 3, 1.f}, 3, 3},    // more kills than rivals (a rider that grew back) still counts as all
  };
  for (const Case& c : k_Cases) {
    SCOPED_TRACE(testing::Message() << c.Round.Kills << " of " << c.Round.Rivals << ", health " << c.Round.HealthLeft);
    EXPECT_EQ(shipped.Stars(c.Round), c.Shipped);
    EXPECT_EQ(designed.Stars(c.Round), c.Designed);
  }
}

TEST(WinStars, BadThresholdsAreRefusedNamingTheFileAndTheKey) {
  const auto folder = std::filesystem::temp_directory_path() / ("sa_win_stars_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto path = folder / "GameConfig.json";
  struct Case {
    const char* Stars;
    const char* Pointer;
  };
  const Case k_Cases[] = {
      {R"({"TwoStars": {"KillShare": 1.5}})", "/HUD/WinStars/TwoStars/KillShare"},
      {R"({"TwoStars": {"HealthLeft": -0.1}})", "/HUD/WinStars/TwoStars/HealthLeft"},
      {R"({"ThreeStars": {"KillShare": "all"}})", "/HUD/WinStars/ThreeStars/KillShare"},
      {R"({"TwoStars": {"KillShare": 0.8}, "ThreeStars": {"KillShare": 0.5}})", "/HUD/WinStars/ThreeStars"},
      {R"({"TwoStars": {"HealthLeft": 0.9}})", "/HUD/WinStars/ThreeStars"},  // above the default third
      {R"([0.3, 0.6])", "/HUD/WinStars"},
  };
  for (const Case& c : k_Cases) {
    std::ofstream(path) << R"({"HUD": {"WinStars": )" << c.Stars << "}}";
    try {
      GameConfig::LoadAsset(path);
      ADD_FAILURE() << "no error for " << c.Stars;
    } catch (const engine::ContentError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(path.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.Pointer), std::string::npos) << message;
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ZandorSDKSlim
