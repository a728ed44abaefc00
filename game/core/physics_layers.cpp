#include "game/core/physics_layers.h"

#include "engine/physics/physics.h"

namespace layers {

void ConfigureRiderLayers() {
  engine::Physics::IgnoreLayerCollision(k_RiderLayer, k_LimbLayer, true);
  // Thin limbs passing through each other cannot be seen; testing every pair of them costs a
  // thrown rider a sixth of its physics.
  engine::Physics::IgnoreLayerCollision(k_LimbLayer, k_LimbLayer, true);
  engine::Physics::IgnoreLayerCollision(k_DebrisLayer, k_LimbLayer, true);
  for (int other : {k_ArenaLayer, k_RiderLayer, k_LimbLayer}) engine::Physics::IgnoreLayerCollision(k_SawLayer, other, true);
}

}  // namespace layers
