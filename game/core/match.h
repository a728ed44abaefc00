#pragma once
// The running match as riders, saws and the camera see it: whether the round is on and who rides
// in it. The level flow writes it; everything below the flow reads it, so riders and saws never
// reach up to the game manager.
#include "engine/core/object.h"

#include <vector>

class Level;
class PlayerController;

class Match {
 public:
  // The one record of this process.
  static Match& Current();

  // True from the level's start until it is won, lost or reset.
  bool IsStarted = false;
  // The loaded level; null before the first load and once its object is gone.
  engine::Ref<Level> CurrentLevel;

  // The riders of the loaded level, the player's first; empty before the first load.
  const std::vector<engine::Ref<PlayerController>>& Riders() const;
  // Back to no level and not started (a new game manager, or a test's fresh world).
  void Reset();
};
