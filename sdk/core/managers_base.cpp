/*
 * Sets up the managers root and forwards debug level results to the game loop. Waking applies the
 * log switch from the settings, Reset fills missing references from the hierarchy, and the two
 * simulate calls share one lookup for the game manager.
 */
#include "sdk/core/managers_base.h"

#include "engine/core/log.h"
#include "sdk/ads/ads_manager.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/game_manager_base.h"
#include "sdk/core/game_settings.h"
#include "sdk/core/managers.h"
#include "sdk/core/remote_settings_manager.h"
#include "sdk/core/splash_screen_manager.h"
#include "sdk/core/storage_manager.h"

namespace ZandorSDKSlim {

namespace {
template <class T>
void FillUnset(engine::Ref<T>& io_Reference, const engine::Component& i_Root) {
  // A reference that is already set is kept, so an assignment made in the scene wins over the
  // search.
  if (!io_Reference) io_Reference = i_Root.GetComponentInChildren<T>(true);
}

// The direct reference comes first and the global lookup is the fallback. Both can come up empty,
// so callers check for null.
GameManagerBase* GameLoop(const ManagersBase& i_Root) {
  if (GameManagerBase* manager = i_Root.GameManager.Get()) return manager;
  return GameManagerBase::BaseInstance();
}
}  // namespace

void ManagersBase::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  const GameSettings* settings = GameSettings::Instance();
  engine::Log::SetEnabled(settings ? settings->General.IsDebugEnabled : true);
}

// HapticManager and InteractionManager are not filled here and keep whatever they hold.
void ManagersBase::Reset() {
  FillUnset(SplashScreen, *this);
  FillUnset(Ads, *this);
  FillUnset(Analytics, *this);
  FillUnset(RemoteSettings, *this);
  FillUnset(Storage, *this);
  FillUnset(GameManager, *this);
}

void ManagersBase::SimulateLevelCompleted() {
  if (GameManagerBase* manager = GameLoop(*this)) manager->SimulateGameLoop(eGameLoopDebugType::Complete);
}

void ManagersBase::SimulateLevelFailed() {
  if (GameManagerBase* manager = GameLoop(*this)) manager->SimulateGameLoop(eGameLoopDebugType::Failed);
}

}  // namespace ZandorSDKSlim
