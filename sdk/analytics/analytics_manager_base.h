#pragma once
// The analytics hub: game code reports game facts here (level started, item bought...) and the
// hub decides which analytics services receive what.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/execution_order.h"

#include <string>

namespace ZandorSDKSlim {

class AnalyticsManager;

class AnalyticsManagerBase : public engine::Component {
 public:
  static constexpr engine::ExecutionOrderAttribute k_ExecutionOrder{-200};

  // Raised when the Firebase service reports ready.
  static inline engine::Event<> OnFirebaseInitializedEvent;

  // The hub of the scene, created when the scene lacks one.
  static AnalyticsManager* Instance();

  bool SendGameLaunchEvent = true;
  bool SendGameLaunchEventAppsFlyer = false;
  bool SendAdsEventsAppsFlyer = false;
  // The stored level counts from 0, so 1 is added when reporting.
  bool IsCurrentLevelZeroBased = true;

  virtual void LevelLoaded();
  virtual void LevelStarted();
  virtual void LevelCompleted();
  virtual void LevelFailed();
  virtual void LevelContinued();

  void OnFirebaseInitialized();
};

}  // namespace ZandorSDKSlim
