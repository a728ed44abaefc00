/*
 * Runs the game loop as a state machine: each transition sets GameState and the counters, then
 * informs analytics and ads where they apply, and raises its event last so that listeners see the
 * new state. Waking prepares the session, and Start announces the first level through LevelLoaded.
 * StartGame begins play, and GameOver chooses between a failure that can be continued and a final
 * one. Both resets return to Idle and announce the level again, and the debug entry drives these
 * same transitions.
 */
#include "sdk/core/game_manager_base.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "sdk/ads/ads_manager.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/game_config.h"
#include "sdk/core/remote_settings_manager.h"
#include "sdk/core/storage_manager.h"
#include "sdk/core/tween_ids.h"

#include <algorithm>

namespace ZandorSDKSlim {

namespace {

// Callers must handle null, which means that no configuration is loaded. The error is logged on
// each such call, not just once.
DebugVariablesEditor* DebugGroup() {
  GameConfig* config = GameConfig::Instance();
  if (!config) engine::Log::Error("GameManager: no GameConfig asset is loaded, so debug switches read off");
  return config ? &config->Debug : nullptr;
}

StorageManager& Storage() { return *StorageManager::Instance(); }
AnalyticsManager& Analytics() { return *AnalyticsManager::Instance(); }
// The scene's ads manager, when it has one (a level loop without ads simply runs without).
AdsManagerBase* Ads() {
  // Without a registered instance the current world is searched, and the result is null when there
  // is no world or no ads manager in it. Callers therefore test the pointer.
  if (AdsManagerBase::IsInstanceNull()) {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->FindObjectOfType<AdsManager>() : nullptr;
  }
  return AdsManager::Instance();
}

}  // namespace

GameManagerBase* GameManagerBase::BaseInstance() {
  // The registry holds the manager as Singleton<GameManager>, so the cast relies on a registered
  // object also being a GameManagerBase. The world search covers a manager that has not
  // registered.
  if (Singleton<GameManager>* registered = RegisteredInstance()) return static_cast<GameManagerBase*>(registered);
  engine::World* world = engine::World::CurrentOrNull();
  return world ? world->FindObjectOfType<GameManagerBase>() : nullptr;
}

int GameManagerBase::MaxContinueAmount() const {
  return RemoteSettingsManager::Instance()->FirebaseRemoteConfig.MaxContinueAmount.Value();
}

void GameManagerBase::SetMaxContinueAmount(int i_Value) {
  RemoteSettingsManager::Instance()->FirebaseRemoteConfig.MaxContinueAmount.SetValue(i_Value);
}

void GameManagerBase::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  SetDefaultFPS();
  if (DebugVariablesEditor* debug = DebugGroup()) debug->InitOnGameManagerAwakeEvent();
  // The session counters live in storage, so they have to be cleared here for each new session.
  Storage().SetGameOverSessionAttempts(0);
  Storage().SetGameWonSessionAttempts(0);
  GameState = eGameState::Idle;
  CurrContinueAmount = 0;
  KillAllTweensWithExclusionsList();
  // The time scale is global: a slowed value left from an earlier round would otherwise carry
  // over.
  engine::Time::SetTimeScale(1.f);
}

void GameManagerBase::Start() {
  Singleton::Start();
  LevelLoaded();
}

void GameManagerBase::OnEnable() {
  Singleton::OnEnable();
  // The handler captures this, so OnDisable has to drop the connection, or an update could call
  // into a disabled manager.
  m_RemoteConfigConnection = engine::ScopedConnection(RemoteSettingsManager::OnFirebaseRemotConfigUpdated,
                                                      [this](bool i_IsUpdated) { OnFirebaseRemotConfigUpdated(i_IsUpdated); });
}

void GameManagerBase::OnDisable() {
  Singleton::OnDisable();
  m_RemoteConfigConnection.Disconnect();
}

void GameManagerBase::OnFirebaseRemotConfigUpdated(bool) {}

void GameManagerBase::GameOver(bool i_ForceNoContinue) {
  // With a maximum of 1, the first loss compares 0 >= 1 and can be continued. LevelContinue raises
  // the count to 1, so the next loss is final. A maximum of 0 makes every loss final.
  if (CurrContinueAmount >= MaxContinueAmount() || i_ForceNoContinue) {
    LevelFailedNoContinue();
  } else {
    LevelFailed();
  }
}

void GameManagerBase::ResetGame() {
  GameState = eGameState::Idle;
  CurrContinueAmount = 0;
  KillAllTweensWithExclusionsList();
  engine::Time::SetTimeScale(1.f);
  // Raised after the state, counter, tweens and time scale are restored, and before LevelLoaded,
  // so listeners can clean up the old round before the level is announced.
  OnGameReset.Raise();
  LevelLoaded();
}

// Takes the same steps as ResetGame but raises OnLevelReset, which is how listeners tell the two
// apart.
void GameManagerBase::ResetLevel() {
  GameState = eGameState::Idle;
  CurrContinueAmount = 0;
  KillAllTweensWithExclusionsList();
  engine::Time::SetTimeScale(1.f);
  OnLevelReset.Raise();
  LevelLoaded();
}

void GameManagerBase::KillAllTweensWithExclusionsList() {
  engine::Tween::KillAll(false, TweenIDs::IdsToExcludeFromGameReset());
}

void GameManagerBase::PauseGame() {
  // Only Playing becomes Paused, so a pause on a result screen keeps its state. The event is
  // raised either way.
  if (GameState == eGameState::Playing) GameState = eGameState::Paused;
  OnGamePause.Raise();
}

void GameManagerBase::OnApplicationPause(bool i_Paused) {
  Singleton::OnApplicationPause(i_Paused);
  // Returning to the application does not resume play here; that takes a call to UnPauseGame.
  if (i_Paused && GameState == eGameState::Playing) PauseGame();
}

void GameManagerBase::UnPauseGame() {
  if (GameState == eGameState::Paused) GameState = eGameState::Playing;
  OnGameUnPause.Raise();
}

void GameManagerBase::LevelLoaded() {
  if (AdsManagerBase* ads = Ads()) ads->LevelLoaded();
  Analytics().LevelLoaded();
  OnLevelLoaded.Raise();
}

void GameManagerBase::StartGame() { LevelStarted(); }

void GameManagerBase::LevelStarted() {
  GameState = eGameState::Playing;
  CurrContinueAmount = 0;
  Analytics().LevelStarted();
  OnLevelStarted.Raise();
}

void GameManagerBase::LevelCompleted() {
  GameState = eGameState::Finished;
  Storage().SetGameWonSessionAttempts(Storage().GameWonSessionAttempts() + 1);
  Analytics().LevelCompleted();
  if (AdsManagerBase* ads = Ads()) ads->LevelCompleted();
  RaiseOnLevelCompleted();
}

void GameManagerBase::LevelContinue() {
  GameState = eGameState::Playing;
  ++CurrContinueAmount;
  Analytics().LevelContinued();
  RaiseOnLevelContinue();
}

void GameManagerBase::LevelFailed() {
  // A provisional loss: it is not counted, and neither analytics nor ads hear of it. LevelContinue
  // resumes play from here, while GameOver(true) makes the loss final.
  GameState = eGameState::GamePreOver;
  OnLevelFailed.Raise();
}

void GameManagerBase::LevelFailedNoContinue() {
  GameState = eGameState::GameOver;
  Storage().SetGameOverSessionAttempts(Storage().GameOverSessionAttempts() + 1);
  Analytics().LevelFailed();
  if (AdsManagerBase* ads = Ads()) ads->LevelFailed();
  OnLevelFailedNoContinue.Raise();
}

void GameManagerBase::SimulateLevelFailedWithRevive() {
  // With a maximum of 0, GameOver would take the final branch, since 0 >= 0. Raising it to 1 and
  // clearing the count makes the test 0 >= 1, which offers the continue. The raised maximum stays
  // in place afterwards.
  if (MaxContinueAmount() == 0) SetMaxContinueAmount(1);
  CurrContinueAmount = 0;
  GameOver(false);
}

void GameManagerBase::SimulatePrevLevel() {
  Storage().SetCurrentLevel(std::max(Storage().CurrentLevel() - 1, Storage().DefaultStartlevel));
  ResetGame();
}

void GameManagerBase::SimulateNextLevel() {
  // The level number has no upper limit here; the level lookup in the configuration repeats the
  // last template beyond the end of the list.
  Storage().SetCurrentLevel(Storage().CurrentLevel() + 1);
  ResetGame();
}

void GameManagerBase::RaiseOnLevelCompleted() { OnLevelCompleted.Raise(); }
void GameManagerBase::RaiseOnLevelContinue() { OnLevelContinue.Raise(); }

void GameManagerBase::SetDefaultFPS() { engine::Time::SetTargetFrameRate(k_DefaultFrameRate); }

void GameManagerBase::SimulateGameLoop(eGameLoopDebugType i_Type) {
  DebugVariablesEditor* debug = DebugGroup();
  // DebugMode() is false outside development builds, so there this entry does nothing.
  if (!debug || !debug->DebugMode()) return;
  switch (i_Type) {
    case eGameLoopDebugType::Complete: LevelCompleted(); break;
    case eGameLoopDebugType::FailedWithRevive: SimulateLevelFailedWithRevive(); break;
    case eGameLoopDebugType::Failed: GameOver(true); break;
    case eGameLoopDebugType::PrevLevel: SimulatePrevLevel(); break;
    case eGameLoopDebugType::NextLevel: SimulateNextLevel(); break;
    case eGameLoopDebugType::ResetLevel: ResetLevel(); break;
    case eGameLoopDebugType::ResetGame: ResetGame(); break;
  }
}

}  // namespace ZandorSDKSlim
