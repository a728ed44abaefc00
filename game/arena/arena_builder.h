#pragma once
// Builds the arena of a level: a checker floor of the theme's two ground materials tagged
// "Ground", holes where the level says, a low wall tagged "Out" around it and a catch floor
// tagged "Out" below, so a rider that falls through a hole dies on landing. A hole is drawn as a
// dark pit with a striped warning rim (pit_builder.h) when the pit materials are given.
#include "engine/render/material.h"
#include "game/core/level_description.h"

#include <memory>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

struct ArenaMaterials {
  std::shared_ptr<engine::Material> GroundA;
  std::shared_ptr<engine::Material> GroundB;
  std::shared_ptr<engine::Material> Wall;
  std::shared_ptr<engine::Material> Pit;      // the pits' inside and the rim's dark bars
  std::shared_ptr<engine::Material> PitEdge;  // the rim's warning colour
};

// The arena's root object under i_Parent.
engine::GameObject* BuildArena(const ArenaDescription& i_Arena, const ArenaMaterials& i_Materials,
                               engine::Transform* i_Parent);

// Height of the floor's top face; riders stand on it.
inline constexpr float k_ArenaFloorTop = 0.0f;
