#pragma once
// Drives the installed local ad network from the frame: after Update it moves the network's
// clock to the world's unscaled time (so every answer due by now is given before the
// main-thread queue is drained in the same frame) and brings the network's screens up to date.
// With no network installed it does nothing.
#include "engine/core/world.h"

namespace services {

class AdNetworkSystem : public engine::WorldSystem {
 public:
  // The system of i_World, added when missing.
  static AdNetworkSystem& Attach(engine::World& i_World);

  int Order() const override { return 50; }
  void AfterUpdate(engine::World& i_World) override;
};

}  // namespace services
