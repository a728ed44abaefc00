#pragma once
// The reusable game loop: the state, the level cycle and its ten events, the continue rule, the
// storage counters and the analytics notifications. The game's GameManager adds the arena.
//
//   loaded ─LevelStarted→ Playing ─LevelCompleted→ Finished
//                            │ └─GameOver(true)→ LevelFailedNoContinue → GameOver
//                            └─GameOver(false), continues left→ LevelFailed → GamePreOver
//                                                               ─LevelContinue→ Playing
//   any ─ResetLevel / ResetGame→ Idle, then LevelLoaded again
#include "engine/content/content_reader.h"
#include "engine/core/event.h"
#include "sdk/core/execution_order_base.h"
#include "sdk/core/singleton.h"

#include <span>

namespace ZandorSDKSlim {

enum class eGameState { Idle = 0, Playing = 1, Paused = 2, GamePreOver = 3, GameOver = 4, Finished = 5, IsReloading = 6 };

enum class eGameLoopDebugType { Complete = 0, FailedWithRevive = 1, Failed = 2, PrevLevel = 3, NextLevel = 4, ResetLevel = 5, ResetGame = 6 };

inline std::span<const engine::EnumName<eGameLoopDebugType>> EnumNames(eGameLoopDebugType) {
  static constexpr engine::EnumName<eGameLoopDebugType> k_Names[] = {
      {"Complete", eGameLoopDebugType::Complete},   {"FailedWithRevive", eGameLoopDebugType::FailedWithRevive},
      {"Failed", eGameLoopDebugType::Failed},       {"PrevLevel", eGameLoopDebugType::PrevLevel},
      {"NextLevel", eGameLoopDebugType::NextLevel}, {"ResetLevel", eGameLoopDebugType::ResetLevel},
      {"ResetGame", eGameLoopDebugType::ResetGame}};
  return k_Names;
}

using GameEvent = engine::Event<>;
using LevelEvent = engine::Event<>;

class GameManager;

class GameManagerBase : public Singleton<GameManager> {
 public:
  static constexpr ExecutionOrderAttribute k_ExecutionOrder{eExecutionOrderBase::GameManager};
  static constexpr int k_DefaultFrameRate = 60;

  eGameState GameState = eGameState::Idle;
  int CurrContinueAmount = 0;  // continues used in the current level
  bool ShowLogs = false;

  // Raising an event with no subscriber is safe.
  static inline GameEvent OnGameReset;
  static inline GameEvent OnGamePause;
  static inline GameEvent OnGameUnPause;
  static inline GameEvent OnLevelReset;
  static inline LevelEvent OnLevelContinue;
  static inline LevelEvent OnLevelStarted;
  static inline LevelEvent OnLevelCompleted;
  static inline LevelEvent OnLevelLoaded;
  static inline LevelEvent OnLevelFailed;
  static inline LevelEvent OnLevelFailedNoContinue;

  // The registered game manager as its base, for SDK code that cannot name the game's class;
  // else the first active one in the loaded scenes. Never creates one.
  static GameManagerBase* BaseInstance();

  // The remote value "MaxContinueAmount".
  int MaxContinueAmount() const;
  void SetMaxContinueAmount(int i_Value);

  // 60 fps, debug overlays, per-launch attempt counters to 0, Idle, no continues, tweens
  // killed, time scale 1.
  void OnAwakeEvent() override;
  // First frame: loads the level.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override {}
  // Leaving the application (focus lost, sent to the background) pauses a running fight; the
  // player's tap on the pause screen resumes it.
  void OnApplicationPause(bool i_Paused) override;

  virtual void OnFirebaseRemotConfigUpdated(bool i_IsUpdated);
  // LevelFailedNoContinue when forced or out of continues, else LevelFailed.
  virtual void GameOver(bool i_ForceNoContinue);
  virtual void ResetGame();
  virtual void ResetLevel();
  virtual void KillAllTweensWithExclusionsList();
  virtual void PauseGame();
  virtual void UnPauseGame();
  virtual void LevelLoaded();
  virtual void StartGame();
  virtual void LevelStarted();
  virtual void LevelCompleted();
  virtual void LevelContinue();
  virtual void LevelFailed();
  virtual void LevelFailedNoContinue();
  virtual void SimulateLevelFailedWithRevive();
  virtual void SimulatePrevLevel();
  virtual void SimulateNextLevel();

  void RaiseOnLevelCompleted();
  void RaiseOnLevelContinue();
  void SetDefaultFPS();
  // Does nothing unless debug mode is on.
  void SimulateGameLoop(eGameLoopDebugType i_Type);

 private:
  engine::ScopedConnection m_RemoteConfigConnection;
};

}  // namespace ZandorSDKSlim
