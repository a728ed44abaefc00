#pragma once
// The root object of the managers: direct references to the core managers, so code reaches the
// storage manager as Managers::Instance()->Storage instead of looking it up by type.
#include "engine/core/object.h"
#include "sdk/core/singleton.h"

#include <memory>
#include <vector>

namespace ZandorSDKSlim {

class Managers;
class SplashScreenManager;
class AdsManager;
class AnalyticsManager;
class RemoteSettingsManager;
class StorageManager;
class GameManagerBase;
class HapticManager;
class InteractionManager;

class ManagersBase : public Singleton<Managers> {
 public:
  // Master switch of haptic feedback; haptics play only when this and the stored vibration
  // setting are both on. Set in the scene.
  bool IsHapticEnabled = true;
  engine::Ref<ZandorSDKSlim::SplashScreenManager> SplashScreen;
  engine::Ref<ZandorSDKSlim::AdsManager> Ads;
  engine::Ref<ZandorSDKSlim::AnalyticsManager> Analytics;
  engine::Ref<ZandorSDKSlim::RemoteSettingsManager> RemoteSettings;
  engine::Ref<ZandorSDKSlim::StorageManager> Storage;
  // The game's GameManager, held as its SDK base (the SDK cannot name the game's class).
  engine::Ref<ZandorSDKSlim::GameManagerBase> GameManager;
  engine::Ref<ZandorSDKSlim::HapticManager> HapticManager;
  engine::Ref<ZandorSDKSlim::InteractionManager> InteractionManager;
  // Assets referenced so that they load with the first scene; nothing reads them.
  std::vector<std::shared_ptr<void>> DummyReferences;

  // Switches the engine log on or off as the service settings ask (on without settings).
  void OnAwakeEvent() override;
  // Fills each unset reference with the first such component on this object or below, in field
  // order (the references whose classes this module knows).
  virtual void Reset();
  // Debug: complete or fail the level through the game loop's debug entry.
  void SimulateLevelCompleted();
  void SimulateLevelFailed();
};

}  // namespace ZandorSDKSlim
