/*
 * On enabling, finds the PlayerController above this object and replaces its trail's gradient;
 * without a rider or a trail it does nothing.
 */
#include "game/models/skin_trail_tint.h"

#include "engine/core/game_object.h"
#include "engine/render/trail_renderer.h"
#include "game/play/player_controller.h"

void SkinTrailTint::OnEnable() {
  PlayerController* rider = GetComponentInParent<PlayerController>();
  engine::TrailRenderer* trail = rider ? rider->TrailFx.Get() : nullptr;
  if (!trail) return;
  // Bright at the rider, fading out behind.
  trail->ColorGradient = engine::Gradient::Between({glm::vec3(TrailColor), 0.85f}, {glm::vec3(TrailColor), 0.0f});
}
