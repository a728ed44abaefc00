#pragma once
// The arena half of the game loop: the level instance and its riders, kills and coins, the
// delayed result screens and the haptics gate. It keeps the match record (game/core/match.h)
// and listens to the riders' events: a rider died, the player's kills changed, a haptic wanted.
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/scheduler.h"
#include "engine/platform/haptics.h"
#include "sdk/core/game_manager_base.h"

#include <functional>

class Level;
class PlayerController;

namespace ZandorSDKSlim {

class GameManager : public GameManagerBase {
 public:
  int CurrentLevelIndex = 0;
  int NumPlayers = 0;
  int PlayersAlive = 0;
  int PlayerKills = 0;
  engine::Ref<engine::GameObject> CurrentLevelInstance;
  engine::Ref<engine::GameObject> CurrentDecorInstance;

  // Kills × the configured earning per kill: what the level pays if it is won now.
  int EarnedCoinsThisGame() const;
  // The coins of the level just won. They are in the store from the moment of the win (through
  // the shop's earn path), before any tap: the claim and the coin flight only show them arrive.
  // 0 until a win, and again once the next level loads.
  int LevelReward() const { return m_LevelReward; }

  void OnAwakeEvent() override;
  void Start() override;
  // The match record forgets this manager's level: riders of a world torn down are not read.
  void OnDestroy() override;
  void LevelLoaded() override;
  void LevelStarted() override;
  void LevelFailedNoContinue() override;
  void LevelFailed() override;
  void LevelCompleted() override;
  // Both drop the result screen still waiting to show, so it never covers the new level.
  void ResetGame() override;
  void ResetLevel() override;

  void PlayerDied(PlayerController* i_Player);
  void Haptic(engine::eHapticType i_Haptic, bool defaultToRegularVibrate, bool allowVibrationOnLegacyDevices);
  void DelayedLevelCompletedUI();
  void DelayedLevelFailedUI();

  // The riders of the loaded level (the match record's), empty before the first load.
  const std::vector<engine::Ref<PlayerController>>& Players() const;
  // Whether the round is on: the match record's flag.
  bool IsGameStarted() const;

  // Hooks of the in-game interface, set by the scene (the interface lives above the game loop).
  std::function<void()> ShowStartScreen;
  std::function<void()> ShowLevelCompletedScreen;
  std::function<void()> ShowLevelFailedScreen;
  std::function<void()> RefreshCounters;

  bool ShouldDisableHaptics() const { return m_ShouldDisableHaptics; }

 private:
  bool m_ShouldDisableHaptics = false;
  int m_LevelReward = 0;
  engine::DelayedCall m_PendingResultScreen;
  engine::ScopedConnection m_RiderDied;
  engine::ScopedConnection m_KillsCounted;
  engine::ScopedConnection m_HapticWanted;
};

}  // namespace ZandorSDKSlim
