#pragma once
// A weapon's model: the saw vehicle a rider drives. In the rider's frame (+Z forward, the ground
// at y = 0): a chassis of the weapon's shape and colour on spiky wheels, a big toothed metal saw
// blade spinning flat in front on an arm, the floating health bar, and the Bike that ties them:
//
//   Weapon <i> <name>    Bike, ItemModel (ID = Index), CapsuleCollider (the rider copies it)
//   ├─ Wheels            hidden at death; each wheel spins about its own right axis
//   ├─ Body
//   │  └─ Chassis        the VehiculeCore: SliceableObject, tagged "Bike", trigger box, kinematic
//   │                    body; its meshes (chassis, trim, arm, blade) are what a cut splits
//   ├─ SawMount
//   │  └─ Saw            SlicingSaw on a trigger box around the blade; Sparks (its ContactFx)
//   ├─ PlayerMountPosition   where the skin's hips sit, and the skin's scale
//   └─ CanvasHolder      the health bar (hidden until a hit), HealthBarFill on its fill
#include "sdk/shop/item_data.h"

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The model under i_Parent, whole at once.
engine::GameObject* BuildBikeModel(const ZandorSDKSlim::Shop::Weapon& i_Weapon, engine::Transform* i_Parent);
// The model's root and its ItemModel now (inactive); the vehicle the first time it is shown.
engine::GameObject* BuildDeferredBikeModel(const ZandorSDKSlim::Shop::Weapon& i_Weapon, engine::Transform* i_Parent);

// Where every vehicle seats its rider (the skin's hips), and the skin's scale there.
inline constexpr glm::vec3 k_MountPosition{0.0f, 0.8f, -0.2f};
inline constexpr float k_MountScale = 0.7f;
// Height of the blade above the ground (unit: m).
inline constexpr float k_SawHeight = 0.5f;
// The health a vehicle core starts with at rider size 1.
inline constexpr float k_VehicleHealth = 100.0f;
