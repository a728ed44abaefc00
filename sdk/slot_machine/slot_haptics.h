#pragma once
// The slot machine's haptics (lever, reel stop, win) go through the managers' haptic switch, so
// they follow the player's vibration setting like every other haptic of the game.
#include "engine/platform/haptics.h"

namespace ZandorSDKSlim::Assets::SlotMachine {

void PlaySlotHaptic(engine::eHapticType i_Type);

}  // namespace ZandorSDKSlim::Assets::SlotMachine
