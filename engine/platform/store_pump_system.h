#pragma once
// Gives the store in force (PlayerPrefs) its once-a-frame turn to save what it could not save
// yet, after the frame's updates.
#include "engine/core/world.h"

namespace engine {

class StorePumpSystem : public WorldSystem {
 public:
  void AfterUpdate(World&) override;
};

}  // namespace engine
