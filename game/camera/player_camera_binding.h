#pragma once
// Points the camera rig at the player's rider of each new level (the rider lives one level).
#include "engine/core/component.h"

class PlayerCameraBinding : public engine::Component {
 public:
  void Update() override;
};
