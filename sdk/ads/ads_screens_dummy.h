#pragma once
// Placeholder screens that stand in for real ads while dummy ads are on (a device without live
// ads): a full-screen interstitial and a rewarded video whose buttons play the end of the ad
// through the network's simulate operations. They follow the dummy-ads switch as it changes at
// run time; when the scene goes, the switch gets back the value it had when they were made.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace ZandorSDKSlim {

class AdsScreensDummy : public engine::Component {
 public:
  engine::Ref<engine::GameObject> InterstitialScreen;
  engine::Ref<engine::GameObject> RewardVideoScreen;
  engine::Ref<engine::Button> InterstitialScreenCloseButton;
  engine::Ref<engine::Button> RewardVideoScreenCloseButton;
  engine::Ref<engine::Button> RewardVideoScreenFailButton;
  // Forces the placeholders on inside the development editor.
  bool m_IsAdsScreensDummyEnabledEditor = false;

  bool m_IsAdsScreensDummyEnabled() const;
  bool IsRegistered() const { return !m_Registered.empty(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Register();
  void Unregister();
  void OnSwitchChanged(bool i_Value);

  bool m_OriginalUseDummyAdsOnDeviceValue = false;
  engine::ScopedConnection m_SwitchChanged;
  std::vector<engine::ScopedConnection> m_Registered;
  // Button handlers, removed only from buttons still alive (a scene goes in any order).
  struct ButtonHandler {
    engine::Ref<engine::Button> Button;
    engine::EventHandlerId Id = 0;
  };
  std::vector<ButtonHandler> m_ButtonHandlers;
};

}  // namespace ZandorSDKSlim
