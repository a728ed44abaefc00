#include "sdk/analytics/analytics_manager_base.h"

#include "sdk/analytics/analytics_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace ZandorSDKSlim {

AnalyticsManager* AnalyticsManagerBase::Instance() {
  if (AnalyticsManager* found = engine::World::Current().FindObjectOfType<AnalyticsManager>()) {
    return found;
  }
  return engine::GameObject::Create("[Singleton] ZandorSDKSlim.AnalyticsManager")
      ->AddComponent<AnalyticsManager>();
}

void AnalyticsManagerBase::LevelLoaded() {}
void AnalyticsManagerBase::LevelStarted() {}
void AnalyticsManagerBase::LevelCompleted() {}
void AnalyticsManagerBase::LevelFailed() {}
void AnalyticsManagerBase::LevelContinued() {}

void AnalyticsManagerBase::OnFirebaseInitialized() { OnFirebaseInitializedEvent.Raise(); }

}  // namespace ZandorSDKSlim
