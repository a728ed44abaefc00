#pragma once
// The physics layers of the arena game: which objects may meet which. Models are built on these
// layers and the saws, debris and autopilot rays filter by them.
namespace layers {

// Riders (their bodies, vehicle cores and saws) and the ragdoll limbs of their skins. The two
// layers never collide, so kinematic limbs cannot push their own rider.
inline constexpr int k_RiderLayer = 9;
inline constexpr int k_LimbLayer = 10;
// Saws and vehicle cores: they only meet each other and the props, so the physics never works
// out their contacts with the floor, the walls or the riders' bodies.
inline constexpr int k_SawLayer = 11;
// The arena's floor, walls and catch floor.
inline constexpr int k_ArenaLayer = 12;
// Cut pieces. They vanish within a second or two and pass through thrown riders: a shard
// meeting a limb is too quick to see, and kept apart a lying ragdoll can fall asleep while
// debris still tumbles around it.
inline constexpr int k_DebrisLayer = 13;

// Sets those pairs apart in the current world's physics.
void ConfigureRiderLayers();

}  // namespace layers
