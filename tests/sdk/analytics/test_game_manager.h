#pragma once
// The game's manager class as the SDK tests need it: the base loop and nothing of the arena.
#include "sdk/core/game_manager_base.h"

namespace ZandorSDKSlim {
class GameManager : public GameManagerBase {};
}  // namespace ZandorSDKSlim
