#pragma once
// The look of the arena's pits, so they read as deadly at a glance: a dark well under every
// missing floor tile (walls down to a darker bottom) and a striped warning rim on the floor
// around it, bars of the edge colour and the pit colour at 45°. Pure looks: the floor's
// colliders and the catch floor below decide what falls.
#include "engine/render/mesh_data.h"

#include <memory>

namespace engine {
class Material;
class Transform;
}  // namespace engine
struct ArenaDescription;

struct PitMeshes {
  engine::MeshData Well;  // drawn with the pit material, darkened toward the bottom
  engine::MeshData Rim;   // submesh 0: the edge colour, submesh 1: the dark bars on it
};

// Down to just above the surroundings' ground, which lies under the whole arena.
inline constexpr float k_PitDepth = 0.59f;      // unit: m below the floor top
inline constexpr float k_PitRimWidth = 0.35f;   // unit: m
inline constexpr float k_PitStripePeriod = 0.5f;  // unit: m along x + z

// The pits of i_Arena as meshes in the arena's space; both empty when there is no hole.
PitMeshes MakePitMeshes(const ArenaDescription& i_Arena);

// Adds the pits' renderers under i_Arena ("Pits" and "PitRims"); nothing when there is no hole
// or a material is missing.
void BuildPits(const ArenaDescription& i_Arena, const std::shared_ptr<engine::Material>& i_Pit,
               const std::shared_ptr<engine::Material>& i_Edge, engine::Transform& i_Parent);
