#pragma once
// Plays seeded seasons with the game's headless runner, several processes at a time, each in a
// data folder of its own so no two share the player's store.
#include "app/season/season_table.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace season {

struct SeasonPlan {
  std::filesystem::path Game;        // the sawarena executable
  std::filesystem::path ContentDir;  // empty: the game's own
  int Seasons = 100;
  int AttemptsPerSeason = 60;  // levels played in a season, lost ones replayed as the player would
  uint32_t FirstSeed = 1;
  int Jobs = 6;
};

// Every attempt of every season, seasons in seed order. Throws std::runtime_error naming the
// season when a run fails or prints something that is not the runner's output.
std::vector<Attempt> PlaySeasons(const SeasonPlan& i_Plan);

}  // namespace season
