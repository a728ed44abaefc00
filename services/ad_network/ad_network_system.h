#pragma once
// Drives the local ad network from the frame: after Update it moves the network's clock to the
// world's unscaled time (so every answer due by now is given before the main-thread queue is
// drained in the same frame) and brings the network's screens up to date.
#include "engine/core/world.h"

namespace services {

class AdNetwork;

class AdNetworkSystem : public engine::WorldSystem {
 public:
  explicit AdNetworkSystem(AdNetwork& i_Network) : m_Network(i_Network) {}
  // The system of i_World, added when missing.
  static AdNetworkSystem& Attach(engine::World& i_World, AdNetwork& i_Network);

  int Order() const override { return 50; }
  void AfterUpdate(engine::World& i_World) override;
  AdNetwork& Network() const { return m_Network; }

 private:
  AdNetwork& m_Network;
};

}  // namespace services
