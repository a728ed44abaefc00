/*
 * Turns a stalled level into two reports built from one reason text: an error in the log and a
 * JSON line on the run's output. ReportTimeout reads the live game and storage singletons, so it
 * has to run while the world of the run still exists.
 */
#include "game/headless/headless_timeout.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/flow/game_manager.h"
#include "game/play/player_controller.h"
#include "sdk/core/storage_manager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// Phrases that complete "it was ..." in the reason. The return after the switch covers a value
// outside the listed states.
const char* StateName(ZandorSDKSlim::eGameState i_State) {
  using ZandorSDKSlim::eGameState;
  switch (i_State) {
    case eGameState::Idle: return "waiting on the start screen";
    case eGameState::Playing: return "playing";
    case eGameState::Paused: return "paused";
    case eGameState::GamePreOver: return "about to end";
    case eGameState::GameOver: return "over, its screen not dealt with";
    case eGameState::Finished: return "finished, the next level not loaded";
    case eGameState::IsReloading: return "reloading";
  }
  return "in an unknown state";
}

}  // namespace

void ReportTimeout(const HeadlessRunOptions& i_Run, double i_Since, std::ostream& o_Lines) {
  // Either manager may be null; the report then falls back to zeros and a phrase instead of
  // failing.
  ZandorSDKSlim::GameManager* game = ZandorSDKSlim::GameManager::Instance();
  ZandorSDKSlim::StorageManager* storage = ZandorSDKSlim::StorageManager::Instance();
  int alive = 0;
  if (game) {
    for (const auto& rider : game->Players())
      if (rider && !rider->IsDead) ++alive;
  }
  const std::string reason =
      fmt::format("level {} did not end within {} game seconds: it was {} with {} riders alive",
                  storage ? storage->CurrentLevel() : 0, i_Run.MaxSecondsPerLevel,
                  game ? StateName(game->GameState) : "without a game manager", alive);
  engine::Log::Error("Headless run stopped: {}", reason);
  // The reason quotes the limit, while game_seconds is measured from i_Since, so the two can
  // differ: with i_Since at 15 and the clock at 410.02, 395.02 is rounded to 395.0.
  const nlohmann::ordered_json line = {{"level", storage ? storage->CurrentLevel() : 0},
                                       {"result", "timeout"},
                                       {"kills", game ? game->PlayerKills : 0},
                                       {"game_seconds", std::round((engine::Time::ElapsedTime() - i_Since) * 10.0) / 10.0},
                                       {"riders", game ? game->NumPlayers : 0},
                                       {"reason", reason}};
  o_Lines << line.dump() << '\n' << std::flush;
}
