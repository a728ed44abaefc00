/*
 * Hides its object a config-set delay after each enable; the puff goes first, and without an
 * FXManager only the hide happens.
 */
#include "game/play/debris_destroy.h"

#include "engine/core/game_object.h"
#include "game/play/fx_manager.h"
#include "sdk/core/game_config.h"

void DebrisDestroy::OnEnable() {
  Invoke(ZandorSDKSlim::GameConfig::Instance()->GamePlay.DestroyDelay, [this] { HideDebris(); });
}

void DebrisDestroy::HideDebris() {
  if (FXManager* fx = FXManager::Instance()) fx->DestroyFx(GetTransform().Position());
  GetGameObject().SetActive(false);
}
