#pragma once
// A rider of the arena, the player's or a bot's: a PlayerController on a dynamic body that stays
// upright (rotation frozen about X and Z), its capsule, the bots' ground-probe point, the boost
// flame, the slow-motion trail, and two item selectors: one model per catalogue skin on the seat
// and one vehicle per catalogue weapon. The rider's first frame picks what it shows (the stored
// selection for the player, a random pick for a bot); a model is built the first time it is
// shown, so a rider costs what it shows plus an empty object per hidden item.
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

class PlayerController;

// i_Position in i_Parent's space (unit: m); i_Heading in degrees about +Y, 0 facing +Z.
PlayerController* BuildRider(bool i_IsBot, engine::Transform* i_Parent, const glm::vec3& i_Position, float i_Heading);
