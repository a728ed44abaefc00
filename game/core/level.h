#pragma once
// The level component of an instantiated level template: its riders, the player's first.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <vector>

class PlayerController;

class Level : public engine::Component {
 public:
  std::vector<engine::Ref<PlayerController>> PlayersList;
  // The riders' square is [-ArenaHalfSize, ArenaHalfSize]² around the level's origin; 0: unknown.
  float ArenaHalfSize = 0.0f;  // unit: m
};
