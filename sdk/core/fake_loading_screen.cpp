/*
 * Empties the loading bar on enable and, in fake-time mode, starts a tween that fills it and then
 * deactivates the game object. SetProgress and Progress work on the same image; without one,
 * nothing is tweened or hidden.
 */
#include "sdk/core/fake_loading_screen.h"

#include "sdk/core/game_config.h"
#include "sdk/core/tween_ids.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace ZandorSDKSlim {

void FakeLoadingScreen::OnEnable() {
  engine::Image* bar = m_LoadingBar.Get();
  if (!bar) return;
  bar->SetFillAmount(0.f);
  if (!m_FakeTime) return;
  const GameConfig* config = GameConfig::Instance();
  // Without a configuration the duration is the default of a fresh HUDVariablesEditor.
  const float seconds = config ? config->HUD.FakeLaudingScreenTime : HUDVariablesEditor{}.FakeLaudingScreenTime;
  // Unscaled, and spared by the resets of the game loop starting under it.
  engine::Tween::FillAmount(*bar, 1.f, seconds)
      .SetUpdate(true)
      .SetId(TweenIDsBase::NoKillOnReset)
      .OnComplete([self = engine::Ref<FakeLoadingScreen>(this)] {
        // The component may be gone when the tween ends; the Ref is then empty.
        if (FakeLoadingScreen* screen = self.Get()) screen->FinishCallBack();
      });
}

void FakeLoadingScreen::SetProgress(float i_Progress) {
  if (engine::Image* bar = m_LoadingBar.Get()) bar->SetFillAmount(i_Progress);
}

float FakeLoadingScreen::Progress() const {
  const engine::Image* bar = m_LoadingBar.Get();
  return bar ? bar->FillAmount() : 0.f;
}

void FakeLoadingScreen::FinishCallBack() { GetGameObject().SetActive(false); }

}  // namespace ZandorSDKSlim
