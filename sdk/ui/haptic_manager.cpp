/*
 * Three checks run in order before the engine call, and the first that fails drops the request
 * silently. The managers root must be known to exist before its instance is read.
 */
#include "sdk/ui/haptic_manager.h"

#include "sdk/core/managers.h"
#include "sdk/core/storage_manager.h"

namespace ZandorSDKSlim {

void HapticManager::Haptic(engine::eHapticType i_Haptic, bool defaultToRegularVibrate,
                           bool allowVibrationOnLegacyDevices) {
  if (Managers::IsInstanceNull()) return;
  if (!Managers::Instance()->IsHapticEnabled) return;
  if (!StorageManager::Instance()->IsVibrationOn()) return;
  engine::HapticsService::Play(i_Haptic, defaultToRegularVibrate, allowVibrationOnLegacyDevices);
}

}  // namespace ZandorSDKSlim
