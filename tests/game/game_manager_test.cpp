// The arena half of the game loop: when a death ends the level, and when the result screens show.
#include "engine/platform/device.h"
#include "engine/platform/haptics.h"
#include "sdk/core/managers.h"
#include "sdk/core/storage_manager.h"
#include "sdk/ui/haptic_manager.h"
#include "tests/game/arena_fixture.h"

#include <gtest/gtest.h>

namespace {

using game_testing::ArenaWorld;
using ZandorSDKSlim::GameManagerBase;
using ZandorSDKSlim::eGameState;

// Members are built in declaration order: the arena exists before the riders join it, and the
// counters before the lambdas that write to them connect. Destruction runs in reverse, so the
// connections go before the counters and the arena. Keep this order when adding members.
struct LevelResults : ::testing::Test {
  ArenaWorld Arena;
  size_t Player = Arena.AddRider({"Player", false, {0, 0, -6}, 0.0f});
  size_t BotA = Arena.AddRider({"BotA", true, {-6, 0, 6}, 180.0f});
  size_t BotB = Arena.AddRider({"BotB", true, {6, 0, 6}, 180.0f});
  int Completed = 0, Failed = 0, FailedNoContinue = 0;
  // Stays -1 until the completion listener runs, which tells "never called" apart from a level
  // that was read.
  int LevelSeenByListeners = -1;
  engine::ScopedConnection A{GameManagerBase::OnLevelCompleted, [this] {
                               ++Completed;
                               // Read inside the callback because the saved level has already
                               // moved on once GotCut returns: on level 1 the listener reads 1,
                               // and the test reads 2 afterwards.
                               LevelSeenByListeners = ZandorSDKSlim::StorageManager::Instance()->CurrentLevel();
                             }};
  engine::ScopedConnection B{GameManagerBase::OnLevelFailed, [this] { ++Failed; }};
  engine::ScopedConnection C{GameManagerBase::OnLevelFailedNoContinue, [this] { ++FailedNoContinue; }};

  // Runs after the member initialisers, so the level loads with all three riders already added.
  void SetUp() override {
    Arena.LoadLevel();
    Arena.StartLevel();
  }
  PlayerController& Rider(size_t i) { return *Arena.Rider(i).Controller; }
};

TEST_F(LevelResults, TheLastBotsDeathCompletesTheLevelOnce) {
  auto& game = Arena.Game();
  const int level = ZandorSDKSlim::StorageManager::Instance()->CurrentLevel();
  int screens = 0;
  game.ShowLevelCompletedScreen = [&] { ++screens; };

  Rider(BotA).GotCut();
  // Three riders started, so one death leaves the player and BotB.
  EXPECT_EQ(game.PlayersAlive, 2);
  EXPECT_EQ(Completed, 0) << "a bot dying while two riders live only updates the count";
  EXPECT_EQ(game.GameState, eGameState::Playing);

  Rider(BotB).GotCut();
  Rider(BotB).GotCut();  // a second death report of the same rider changes nothing
  EXPECT_EQ(Completed, 1);
  EXPECT_EQ(game.GameState, eGameState::Finished);
  EXPECT_FALSE(game.IsGameStarted());
  EXPECT_EQ(LevelSeenByListeners, level) << "listeners read the level just won";
  EXPECT_EQ(ZandorSDKSlim::StorageManager::Instance()->CurrentLevel(), level + 1);

  // The two steps bracket the delay: no screen at 2.4 s, exactly one by 2.6 s in total.
  Arena.Simulate(2.4f);
  EXPECT_EQ(screens, 0);
  Arena.Simulate(0.2f);
  EXPECT_EQ(screens, 1) << "the completed screen comes WinLoseUIDelay after the result";
}

TEST_F(LevelResults, ThePlayersDeathFailsWithoutAContinue) {
  auto& game = Arena.Game();
  ASSERT_GE(game.MaxContinueAmount(), 1) << "continues are available, and still not offered";
  int screens = 0;
  game.ShowLevelFailedScreen = [&] { ++screens; };
  const int level = ZandorSDKSlim::StorageManager::Instance()->CurrentLevel();
  Rider(Player).GotCut();
  // The two failure events are told apart: the plain one must stay silent while the no-continue
  // one fires once.
  EXPECT_EQ(Failed, 0);
  EXPECT_EQ(FailedNoContinue, 1);
  EXPECT_EQ(game.GameState, eGameState::GameOver);
  EXPECT_EQ(ZandorSDKSlim::StorageManager::Instance()->CurrentLevel(), level) << "a loss replays the level";
  Arena.Simulate(2.6f);
  EXPECT_EQ(screens, 1);
}

TEST(GameManagerHaptics, DevicesOnApi26And27PlayNone) {
  struct Case {
    const char* System;
    bool Plays;
  } cases[] = {{"Android OS 8.0.0 / API-26 (OPR6.170623.013)", false},
               {"Android OS 8.1.0 / API-27 (OPM1)", false},
               {"Android OS 9 / API-28 (PPR1)", true},
               {"Linux 6.1 Debian 12", true}};
  for (const Case& c : cases) {
    ArenaWorld arena;
    // Set before the haptic manager is added and the level loads, so both happen under this case's
    // system string.
    engine::Device::SetOperatingSystemOverride(c.System);
    arena.AddRider({"Player", false, {0, 0, 0}, 0.0f});
    auto* managers = ZandorSDKSlim::Managers::Instance();
    managers->HapticManager = managers->GetGameObject().AddComponent<ZandorSDKSlim::HapticManager>();
    arena.LoadLevel();
    // Drops whatever earlier cases or the loading requested, so the size checked below counts the
    // one Haptic call alone.
    engine::HapticsService::ClearRequests();
    arena.Game().Haptic(engine::eHapticType::HeavyImpact, false, true);
    EXPECT_EQ(engine::HapticsService::Requests().size(), c.Plays ? 1u : 0u) << c.System;
    // The override is static and outlives this pass's arena. EXPECT_EQ doesn't return early, so
    // this line is reached after a mismatch too.
    engine::Device::SetOperatingSystemOverride("");
  }
}

}  // namespace
