/*
 * Passes a haptic on to the managers' haptic manager, and quietly does nothing while either of
 * them is absent.
 */
#include "sdk/slot_machine/slot_haptics.h"

#include "sdk/core/managers.h"
#include "sdk/ui/haptic_manager.h"

namespace ZandorSDKSlim::Assets::SlotMachine {

void PlaySlotHaptic(engine::eHapticType i_Type) {
  if (Managers::IsInstanceNull()) return;
  if (HapticManager* haptics = Managers::Instance()->HapticManager.Get()) haptics->Haptic(i_Type, false, true);
}

}  // namespace ZandorSDKSlim::Assets::SlotMachine
