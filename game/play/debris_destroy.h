#pragma once
// Makes a cut piece (or a dead prop) vanish with a puff DestroyDelay seconds of game time after
// it is enabled. Each instance added schedules its own hide.
#include "engine/core/component.h"

class DebrisDestroy : public engine::Component {
 public:
  void OnEnable() override;
  // A puff where the object is, then the object is deactivated.
  void HideDebris();
};
