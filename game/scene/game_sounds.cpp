/*
 * Turns gameplay events into sound effects and starts the music, handing both to the sound
 * manager. The subscriptions last as long as the component stays enabled: enabling connects five
 * handlers, disabling drops them and leaves the music alone.
 */
#include "game/scene/game_sounds.h"

#include "game/play/slicing_saw.h"
#include "game/sound/sound_recipes.h"
#include "sdk/core/game_manager_base.h"
#include "sdk/slot_machine/sprite_lerp_anim.h"
#include "sdk/ui/sound_manager.h"

namespace {
// While no sound manager exists the effect is dropped, since the null test comes before Instance()
// is used.
void Play(const char* i_Clip, float i_Volume) {
  if (!ZandorSDKSlim::SoundManager::IsInstanceNull())
    ZandorSDKSlim::SoundManager::Instance()->PlaySFX(i_Clip, i_Volume);
}
}  // namespace

void GameSounds::Start() {
  if (!ZandorSDKSlim::SoundManager::IsInstanceNull()) ZandorSDKSlim::SoundManager::Instance()->PlayMusic();
}

void GameSounds::OnEnable() {
  using ZandorSDKSlim::GameManagerBase;
  // None of these handlers captures the component, so no call can reach it through a stale
  // pointer.
  m_Won = engine::ScopedConnection(GameManagerBase::OnLevelCompleted, [] { Play(SoundRecipes::k_Win, 0.9f); });
  m_Lost = engine::ScopedConnection(GameManagerBase::OnLevelFailedNoContinue,
                                    [] { Play(SoundRecipes::k_Lose, 0.9f); });
  m_Bite = engine::ScopedConnection(SlicingSaw::OnBiteStarted,
                                    [](const SlicingSaw&) { Play(SoundRecipes::k_Hit, 0.5f); });
  m_Cut = engine::ScopedConnection(SlicingSaw::OnCut,
                                   [](const SlicingSaw&) { Play(SoundRecipes::k_Slice, 0.8f); });
  m_Coin = engine::ScopedConnection(ZandorSDKSlim::Assets::SlotMachine::CoinLerpAnim::OnFinalSettleStarted,
                                    [] { Play(SoundRecipes::k_Coin, 0.6f); });
}

void GameSounds::OnDisable() {
  m_Won.Disconnect();
  m_Lost.Disconnect();
  m_Coin.Disconnect();
  m_Bite.Disconnect();
  m_Cut.Disconnect();
}
