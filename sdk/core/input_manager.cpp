/*
 * Polls the keyboard on each update and turns key presses into game loop resets; a level step is
 * stored before the reset, so the reset already runs with the new number.
 */
#include "sdk/core/input_manager.h"

#include "engine/platform/input.h"
#include "sdk/core/game_manager_base.h"
#include "sdk/core/storage_manager.h"

#include <algorithm>

namespace ZandorSDKSlim {

void InputManager::Update() {
  using engine::Input;
  using engine::eKeyCode;
  GameManagerBase* game = GameManagerBase::BaseInstance();
  if (!game) return;
  if (Input::GetKeyDown(eKeyCode::R)) {
    if (Input::GetKey(eKeyCode::LeftShift))
      game->ResetLevel();
    else
      game->ResetGame();
  }
  StorageManager* storage = StorageManager::Instance();
  if (Input::GetKeyDown(eKeyCode::E)) {
    storage->SetCurrentLevel(storage->CurrentLevel() + 1);
    game->ResetGame();
  }
  if (Input::GetKeyDown(eKeyCode::Q)) {
    // Level 0 is the floor: from 0 the step gives max(-1, 0) = 0, and the game is still reset.
    storage->SetCurrentLevel(std::max(storage->CurrentLevel() - 1, 0));
    game->ResetGame();
  }
}

}  // namespace ZandorSDKSlim
