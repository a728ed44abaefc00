#pragma once
// The arena half of the game loop: the level instance and its riders, kills and coins, the
// delayed result screens and the haptics gate.
#include "engine/core/object.h"
#include "engine/platform/haptics.h"
#include "sdk/core/game_manager_base.h"

#include <functional>

class Level;
class PlayerController;

namespace ZandorSDKSlim {

class GameManager : public GameManagerBase {
 public:
  int CurrentLevelIndex = 0;
  bool IsGameStarted = false;
  int NumPlayers = 0;
  int PlayersAlive = 0;
  int PlayerKills = 0;
  engine::Ref<Level> CurrentLevel;
  engine::Ref<engine::GameObject> CurrentLevelInstance;
  engine::Ref<engine::GameObject> CurrentDecorInstance;

  int EarnedCoinsThisGame() const;

  void OnAwakeEvent() override;
  void Start() override;
  void LevelLoaded() override;
  void LevelStarted() override;
  void LevelFailedNoContinue() override;
  void LevelFailed() override;
  void LevelCompleted() override;

  void PlayerDied(PlayerController* i_Player);
  void Haptic(engine::eHapticType i_Haptic, bool defaultToRegularVibrate, bool allowVibrationOnLegacyDevices);
  void DelayedLevelCompletedUI();
  void DelayedLevelFailedUI();

  // The riders of the loaded level, empty before the first load.
  const std::vector<engine::Ref<PlayerController>>& Players() const;

  // Hooks of the in-game interface, set by the scene (the interface lives above the game loop).
  std::function<void()> ShowStartScreen;
  std::function<void()> ShowLevelCompletedScreen;
  std::function<void()> ShowLevelFailedScreen;
  std::function<void()> RefreshCounters;

  bool ShouldDisableHaptics() const { return m_ShouldDisableHaptics; }

 private:
  bool m_ShouldDisableHaptics = false;
};

}  // namespace ZandorSDKSlim
