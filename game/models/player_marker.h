#pragma once
// What only the player's rider carries, so it is found at a glance in any theme and any crowd
// (bots may wear the same skin and vehicle): a bright ring on the ground around the vehicle and
// a turning arrow above the rider, both in an accent colour no theme, skin or vehicle uses; the
// ring has a dark rim so it reads on light and dark floors alike. They grow with the rider.
#include <glm/vec4.hpp>

namespace engine {
class Transform;
}

namespace models {

// Lime: far from every floor, rider and catalogue colour.
inline constexpr glm::vec4 k_PlayerAccent{0.78f, 1.0f, 0.0f, 1.0f};

void AddPlayerMarker(engine::Transform& i_Rider);

}  // namespace models
