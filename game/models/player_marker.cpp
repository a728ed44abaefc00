/*
 * Hangs two flat ground rings and a turning arrow under the rider's transform, so they move with
 * it. Meshes and unlit materials come from the shared tables; the arrow turns because its parent
 * carries the Spinner.
 */
#include "game/models/player_marker.h"

#include "engine/core/game_object.h"
#include "game/models/model_kit.h"
#include "game/models/spinner.h"

#include <glm/gtc/matrix_transform.hpp>

namespace models {

namespace {

std::shared_ptr<engine::Material> Glow(const glm::vec4& i_Color) {
  MaterialLook look{i_Color};
  look.Unlit = true;
  return SharedMaterial(look);
}

}  // namespace

void AddPlayerMarker(engine::Transform& i_Rider) {
  engine::GameObject* marker = engine::GameObject::Create("PlayerMarker", &i_Rider);
  engine::Transform& t = marker->GetTransform();
  // Flattened rings just above the floor: the rim first, the accent on top of it.
  auto ring = [](float i_Radius, float i_Tube) {
    return SharedMesh("PlayerRing/" + std::to_string(i_Radius) + "/" + std::to_string(i_Tube),
                      [=] { return MakeTorus(i_Radius, i_Tube, 40, 8); });
  };
  // Both rings have radius 1.25, but the rim's tube reaches 0.07 further on either side, and its
  // top at 0.06 stays below the accent's 0.086.
  AddPart("Rim", t, ring(1.25f, 0.2f), Glow(Darker(k_PlayerAccent, 0.75f)), {0.0f, 0.03f, 0.1f}, {}, {1.0f, 0.15f, 1.0f});
  AddPart("Ring", t, ring(1.25f, 0.13f), Glow(k_PlayerAccent), {0.0f, 0.06f, 0.1f}, {}, {1.0f, 0.2f, 1.0f});

  // An arrow pointing down at the rider, turning slowly.
  engine::GameObject* pointer = engine::GameObject::Create("Pointer", &t);
  pointer->GetTransform().SetLocalPosition({0.0f, 2.9f, 0.0f});
  pointer->AddComponent<Spinner>()->DegreesPerSecond = 120.0f;
  auto cone = SharedMesh("PlayerPointer", [] { return MakeCone(0.32f, 0.6f, 12); });
  // Half a turn about X points the tip down; the lift of 0.6, the cone's height, brings it to the
  // pointer's origin.
  AddPart("Arrow", pointer->GetTransform(), cone, Glow(k_PlayerAccent), {0.0f, 0.6f, 0.0f}, {180.0f, 0.0f, 0.0f});
}

}  // namespace models
