/*
 * Waits until the match has a first rider, then hands it to the rig once.
 */
#include "game/camera/player_camera_binding.h"

#include "engine/core/game_object.h"
#include "game/camera/camera_behaviour.h"
#include "game/core/match.h"
#include "game/play/player_controller.h"

void PlayerCameraBinding::Update() {
  CameraBehaviour* rig = GetComponent<CameraBehaviour>();
  if (!rig || rig->Player) return;
  const auto& riders = Match::Current().Riders();
  if (riders.empty()) return;
  PlayerController* player = riders.front().Get();
  if (!player) return;
  rig->Player = player;
  rig->Target = &player->GetTransform();
  rig->FrameArena = false;
  // A new level: jump there rather than glide across the arena.
  GetTransform().SetPosition(player->GetTransform().Position());
  // Comes after Target is set, without which it does nothing, and after the move, since
  // FollowPoint also reads the rig's own position.
  rig->SnapToTarget();
}
