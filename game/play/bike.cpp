/*
 * Links a bike to its rider and core, and turns its wheels when RotateWheels is called; nothing
 * here turns them by itself.
 */
#include "game/play/bike.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/play/player_controller.h"
#include "game/play/sliceable_object.h"
#include "sdk/core/game_config.h"

#include <glm/gtc/quaternion.hpp>

// Runs on each enable, so it fills only empty references and keeps those already assigned.
void Bike::Init() {
  if (!Player) Player = GetComponentInParent<PlayerController>();
  if (!VehiculeCore) VehiculeCore = GetComponentInChildren<SliceableObject>(true);
}

void Bike::RotateWheels() {
  if (CullWhenNothingIsDrawn && engine::World::Current().Options().Headless) return;
  // One angle for all wheels, so they turn in step.
  const float degrees = ZandorSDKSlim::GameConfig::Instance()->GamePlay.WheelRotationSpeed * engine::Time::DeltaTime();
  for (auto& wheel : SpikyWheels) {
    engine::Transform* t = wheel.Get();
    if (!t) continue;
    // About its own right axis, around its own position: in its own frame, about local x.
    t->SetLocalRotation(t->LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f)));
  }
}
