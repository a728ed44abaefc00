/*
 * Forwards the world's after-update call to Pump on the PlayerPrefs store.
 */
#include "engine/platform/store_pump_system.h"

#include "engine/platform/player_prefs.h"

namespace engine {

void StorePumpSystem::AfterUpdate(World&) { PlayerPrefs::Store().Pump(); }

}  // namespace engine
