/*
 * Runs an arena round from load to result. LevelLoaded swaps in the level and counts its riders,
 * LevelStarted opens the round, and rider events then drive the kill count, the win or loss
 * decision and the haptics. Winning or losing closes the round at once but shows its screen after
 * a delay, through one pending call that a reset cancels. The started flag and current level live
 * in Match::Current(), which riders read too, so both must be kept in step with this manager.
 */
#include "game/flow/game_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "game/core/level.h"
#include "game/core/match.h"
#include "game/play/player_controller.h"
#include "sdk/core/game_config.h"
#include "sdk/core/managers.h"
#include "sdk/core/storage_manager.h"
#include "sdk/core/template_library.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/ui/haptic_manager.h"

#include <sstream>

namespace ZandorSDKSlim {

namespace {

// Android 8 (API 26 and 27) devices misbehave with haptics; the description carries "API-NN".
bool IsHapticsBlockedSystem(const std::string& i_Description) {
  std::istringstream words(i_Description);
  std::string word;
  while (words >> word) {
    if (word.find("API-") == std::string::npos) continue;
    // Takes the text between the first dash and the next: "API-26" and "API-26-x" both give "26".
    // Without a second dash the unsigned length is huge and substr clips it to the end of the
    // word. The first word holding "API-" decides the answer.
    const size_t dash = word.find('-');
    const std::string second = word.substr(dash + 1, word.find('-', dash + 1) - dash - 1);
    return second == "26" || second == "27";
  }
  return false;
}
}  // namespace

int GameManager::EarnedCoinsThisGame() const { return PlayerKills * GameConfig::Instance()->GamePlay.EarningPerKill; }

const std::vector<engine::Ref<PlayerController>>& GameManager::Players() const { return Match::Current().Riders(); }

bool GameManager::IsGameStarted() const { return Match::Current().IsStarted; }

void GameManager::OnAwakeEvent() {
  GameManagerBase::OnAwakeEvent();
  // Clears what an earlier manager may have left in the process-wide record before rider events
  // are connected.
  Match::Current().Reset();
  m_RiderDied = engine::ScopedConnection(PlayerController::OnDied, [this](PlayerController* i_Rider) { PlayerDied(i_Rider); });
  m_KillsCounted = engine::ScopedConnection(PlayerController::OnKillsCounted, [this](PlayerController* i_Rider) {
    // The rider's total is copied, not added, so a repeated event cannot count a kill twice.
    PlayerKills = i_Rider->NumKills;
    if (RefreshCounters) RefreshCounters();
  });
  m_HapticWanted = engine::ScopedConnection(PlayerController::OnHapticWanted,
                                            [this](engine::eHapticType i_Type) { Haptic(i_Type, false, true); });
  StorageManager* storage = StorageManager::Instance();
  storage->ResumeAtLevel(storage->HighScoreLevel());
}

void GameManager::OnDestroy() {
  GameManagerBase::OnDestroy();
  if (!m_IsDestroyed) Match::Current().Reset();
}

void GameManager::Start() {
  GameManagerBase::Start();
  m_ShouldDisableHaptics = IsHapticsBlockedSystem(engine::Device::OperatingSystem());
}

// The order matters: the round is closed and the counters cleared before the old objects go, and
// the theme is applied before the new ones are created.
void GameManager::LevelLoaded() {
  GameManagerBase::LevelLoaded();
  Match& match = Match::Current();
  match.IsStarted = false;
  PlayerKills = 0;
  m_LevelReward = 0;
  const LevelsVariablesEditor& levels = GameConfig::Instance()->Levels;
  CurrentLevelIndex = levels.CurrentLevelIndex();
  if (CurrentLevelInstance) engine::GameObject::Destroy(CurrentLevelInstance.Get());
  if (CurrentDecorInstance) engine::GameObject::Destroy(CurrentDecorInstance.Get());
  const LevelThemeData& theme = levels.CurrentTheme();
  theme.ApplyTheme();
  CurrentLevelInstance = TemplateLibrary::Instantiate(levels.CurrentLevel(), "GameManager.LevelLoaded");
  CurrentDecorInstance = TemplateLibrary::Instantiate(theme.EnvironementPreset, "GameManager.LevelLoaded");
  // Must be set before the count below, because Players() reads through it. A template without a
  // Level component leaves no riders and both counts at 0.
  match.CurrentLevel = CurrentLevelInstance ? CurrentLevelInstance->GetComponent<Level>() : nullptr;
  NumPlayers = PlayersAlive = static_cast<int>(Players().size());
  if (ShowStartScreen) ShowStartScreen();
}

void GameManager::LevelStarted() {
  GameManagerBase::LevelStarted();
  Match::Current().IsStarted = true;
}

// Recounts the living instead of subtracting one, so a repeated event cannot lower the number
// twice. The dying rider must already have IsDead set, or it is counted as alive.
void GameManager::PlayerDied(PlayerController* i_Player) {
  int alive = 0;
  for (const auto& rider : Players())
    if (rider && !rider->IsDead) ++alive;
  PlayersAlive = alive;
  // The player's death ends the game however many bots remain.
  if (i_Player && !i_Player->IsBot) {
    GameOver(true);
  } else if (PlayersAlive <= 1) {
    // One survivor is a win only if it is the player. With four riders, the third bot's death
    // leaves the player alone and completes the level; a lone surviving bot changes nothing.
    for (const auto& rider : Players())
      if (rider && !rider->IsBot && !rider->IsDead) LevelCompleted();
  }
  if (RefreshCounters) RefreshCounters();
}

void GameManager::LevelFailed() {
  GameManagerBase::LevelFailed();
  // The handle is kept so that a reset during the delay can cancel the screen. The round itself
  // ends right away, below.
  m_PendingResultScreen = Invoke(GameConfig::Instance()->HUD.WinLoseUIDelay, [this] { DelayedLevelFailedUI(); });
  Match::Current().IsStarted = false;
}

void GameManager::LevelFailedNoContinue() {
  GameManagerBase::LevelFailedNoContinue();
  m_PendingResultScreen = Invoke(GameConfig::Instance()->HUD.WinLoseUIDelay, [this] { DelayedLevelFailedUI(); });
  Match::Current().IsStarted = false;
}

void GameManager::LevelCompleted() {
  GameManagerBase::LevelCompleted();
  Match::Current().IsStarted = false;
  StorageManager* storage = StorageManager::Instance();
  // Only the stored progress moves on here; CurrentLevelIndex keeps naming the level just won
  // until LevelLoaded refreshes it.
  storage->SetCurrentLevel(storage->CurrentLevel() + 1);
  // The reward is decided once and stored in the same step as the win, so a run that ends on
  // the win card or during the coin flight keeps both.
  m_LevelReward = EarnedCoinsThisGame();
  Shop::ShopManager::Instance()->EarnMoney(m_LevelReward);
  m_PendingResultScreen = Invoke(GameConfig::Instance()->HUD.WinLoseUIDelay, [this] { DelayedLevelCompletedUI(); });
}

void GameManager::ResetGame() {
  // Cancel before the base class resets, so the old call is already gone when anything new begins.
  m_PendingResultScreen.Cancel();
  GameManagerBase::ResetGame();
}

void GameManager::ResetLevel() {
  m_PendingResultScreen.Cancel();
  GameManagerBase::ResetLevel();
}

void GameManager::DelayedLevelCompletedUI() {
  // Calling an empty std::function throws, so a scene that sets no hook simply shows nothing.
  if (ShowLevelCompletedScreen) ShowLevelCompletedScreen();
}

void GameManager::DelayedLevelFailedUI() {
  if (ShowLevelFailedScreen) ShowLevelFailedScreen();
}

void GameManager::Haptic(engine::eHapticType i_Haptic, bool defaultToRegularVibrate, bool allowVibrationOnLegacyDevices) {
  // A blocked device stops here, before any manager is looked up. A missing Managers instance or
  // haptic manager also drops the request quietly, so riders can ask for haptics without checking.
  if (m_ShouldDisableHaptics) return;
  if (Managers::IsInstanceNull()) return;
  if (HapticManager* haptics = Managers::Instance()->HapticManager.Get())
    haptics->Haptic(i_Haptic, defaultToRegularVibrate, allowVibrationOnLegacyDevices);
}

}  // namespace ZandorSDKSlim
