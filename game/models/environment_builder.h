#pragma once
// The surroundings of an arena, one per theme preset: "Meadow", "Desert", "Glacier" and "Candy".
// A ground plane in the theme's colour just under the arena's floor, low-poly scenery (trees,
// rocks, dunes, ice, sweets) kept outside ±13 m so the arena (half-size at most 11) stays clear,
// and the sky, fog and ambient light that suit it. Cheap: the scenery of a preset is one mesh,
// made once per run and shared by every level that uses it; the environment has no colliders.
#include <span>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Null (with a warning naming the preset) for a name that is none of the presets.
engine::GameObject* BuildEnvironment(std::string_view i_Name, engine::Transform* i_Parent);
// The preset names, in the order above.
std::span<const std::string_view> EnvironmentNames();

// Scenery stays outside this half-size around the arena's centre (unit: m).
inline constexpr float k_EnvironmentClearHalfSize = 13.0f;
// Height of the ground plane's top (just under the arena floor's slab).
inline constexpr float k_EnvironmentGroundTop = -0.62f;
