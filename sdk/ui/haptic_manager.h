#pragma once
// Plays a haptic pattern only when the player allows it: the managers root's switch and the
// stored vibration setting must both be on.
#include "engine/core/component.h"
#include "engine/platform/haptics.h"

namespace ZandorSDKSlim {

class HapticManager : public engine::Component {
 public:
  void Haptic(engine::eHapticType i_Haptic, bool defaultToRegularVibrate, bool allowVibrationOnLegacyDevices);
};

}  // namespace ZandorSDKSlim
