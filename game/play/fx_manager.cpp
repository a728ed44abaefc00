#include "game/play/fx_manager.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

void FXManager::DestroyFx(const glm::vec3& i_Position) {
  if (DestroyEffect.empty()) return;
  if (DestroyEffectIndex < 0 || DestroyEffectIndex >= static_cast<int>(DestroyEffect.size())) DestroyEffectIndex = 0;
  engine::ParticleSystem* effect = DestroyEffect[static_cast<size_t>(DestroyEffectIndex)].Get();
  ++DestroyEffectIndex;
  // A system that went with its scene is skipped rather than failing the piece's hide.
  if (!effect) return;
  effect->GetTransform().SetPosition(i_Position);
  // Restarts the emission of a reused system; its earlier puff's particles fade out as usual.
  effect->Stop();
  effect->Play();
}
