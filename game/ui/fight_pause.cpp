/*
 * Turns the game loop's pause events into one hold and one release of the time scale, the audio
 * and the pause screen. The handlers are connected in OnEnable and dropped in OnDisable, and
 * m_Holding keeps repeated events from taking or giving back the hold twice. Resume touches none
 * of that state itself: it asks the game manager to unpause, and Release runs from the
 * OnGameUnPause handler.
 */
#include "game/ui/fight_pause.h"

#include "game/ui/shell_screens.h"

#include "sdk/core/game_manager_base.h"
#include "sdk/core/menu_manager.h"

#include "engine/audio/audio_service.h"
#include "engine/core/time.h"

using ZandorSDKSlim::eGameState;
using ZandorSDKSlim::GameManagerBase;
using ZandorSDKSlim::MenuManagerV1::MenuManagerBase;

void FightPause::OnEnable() {
  m_Paused = engine::ScopedConnection(GameManagerBase::OnGamePause, [this] {
    const GameManagerBase* game = GameManagerBase::BaseInstance();
    if (!m_Holding && game && game->GameState == eGameState::Paused) Hold();
  });
  m_UnPaused = engine::ScopedConnection(GameManagerBase::OnGameUnPause, [this] {
    if (m_Holding) Release();
  });
  // A reset sets the time scale itself; only the audio and the screen are left to let go.
  m_GameReset = engine::ScopedConnection(GameManagerBase::OnGameReset, [this] {
    if (m_Holding) Release();
  });
  m_LevelReset = engine::ScopedConnection(GameManagerBase::OnLevelReset, [this] {
    if (m_Holding) Release();
  });
}

void FightPause::OnDisable() {
  m_Paused.Disconnect();
  m_UnPaused.Disconnect();
  m_GameReset.Disconnect();
  m_LevelReset.Disconnect();
  // Covers a component disabled in the middle of a pause: with its handlers gone, no event could
  // end the hold.
  if (m_Holding) Release();
}

void FightPause::Resume() {
  if (GameManagerBase* game = GameManagerBase::BaseInstance()) game->UnPauseGame();
}

void FightPause::Hold() {
  m_Holding = true;
  // Read before the zero is written, so a fight running at 0.3 gets 0.3 back.
  m_TimeScale = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0.f);
  engine::AudioService::Instance().SetPaused(true);
  if (MenuManagerBase* menus = MenuManagerBase::Instance()) menus->OpenMenuScreen(k_PauseScreenName);
}

void FightPause::Release() {
  m_Holding = false;
  const GameManagerBase* game = GameManagerBase::BaseInstance();
  // A reset has already put the time scale back to 1.
  if (game && game->GameState == eGameState::Playing) engine::Time::SetTimeScale(m_TimeScale);
  engine::AudioService::Instance().SetPaused(false);
  if (!MenuManagerBase::IsInstanceNull()) MenuManagerBase::Instance()->CloseMenuScreen(k_PauseScreenName);
}
