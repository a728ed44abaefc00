/*
 * Shows a placeholder screen when an ad is reported as opened, and lets the screen's buttons end
 * that ad. Awake remembers the dummy-ads switch, hides both screens and calls Register, which
 * hooks up the open events and the buttons if placeholders are enabled. A later change of the
 * switch drops these hooks and builds them again. m_Registered doubles as the sign of being hooked
 * up, so it is filled and emptied together with m_ButtonHandlers.
 */
#include "sdk/ads/ads_screens_dummy.h"

#include "sdk/ads/ads_manager.h"
#include "sdk/core/ads_mediation.h"
#include "sdk/core/build_info.h"
#include "sdk/core/game_config.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace ZandorSDKSlim {
namespace {

AdsMediation* Switch() {
  GameConfig* config = GameConfig::Instance();
  return config ? &config->AdsMediation : nullptr;
}

IMediationNetwork* Network() {
  return AdsManager::IsInstanceNull() ? nullptr : AdsManager::Instance()->MediationNetwork();
}

void SetShown(const engine::Ref<engine::GameObject>& i_Screen, bool i_Shown) {
  if (engine::GameObject* screen = i_Screen.Get()) screen->SetActive(i_Shown);
}

}  // namespace

bool AdsScreensDummy::m_IsAdsScreensDummyEnabled() const {
  const AdsMediation* mediation = Switch();
  return (m_IsAdsScreensDummyEnabledEditor && BuildInfo::IsEditor()) || (mediation && mediation->UseDummyAdsOnDevice());
}

void AdsScreensDummy::Awake() {
  const AdsMediation* mediation = Switch();
  // Read before this component reacts to changes, since OnDestroy puts this value back; without a
  // GameConfig it is false.
  m_OriginalUseDummyAdsOnDeviceValue = mediation && mediation->UseDummyAdsOnDevice();
  m_SwitchChanged = engine::ScopedConnection(AdsMediation::OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent,
                                             [this](bool i_Value) { OnSwitchChanged(i_Value); });
  SetShown(InterstitialScreen, false);
  SetShown(RewardVideoScreen, false);
  Register();
}

void AdsScreensDummy::Register() {
  // A second call while hooked up does nothing; otherwise one click would play the end of the ad
  // twice.
  if (!m_IsAdsScreensDummyEnabled() || IsRegistered()) return;
  m_Registered.emplace_back(AdsManagerBase::InterstitialEventsGlobal.OpenEvent,
                            [this](const std::string&) { SetShown(InterstitialScreen, true); });
  m_Registered.emplace_back(AdsManagerBase::RewardVideoEventsGlobal.OpenEvent,
                            [this](const std::string&) { SetShown(RewardVideoScreen, true); });
  // Each button hides its screen, then plays the end of the ad.
  auto connect = [this](const engine::Ref<engine::Button>& i_Button, const engine::Ref<engine::GameObject>& i_Screen,
                        void (*i_Simulate)(IMediationNetwork&)) {
    engine::Button* button = i_Button.Get();
    if (!button) return;
    // i_Screen refers to the component's own member, so the captured reference outlives Register
    // but not the component. Unregister has to remove the handler before the component goes.
    const engine::EventHandlerId id = button->OnClick.Add([&i_Screen, i_Simulate] {
      SetShown(i_Screen, false);
      // Looked up at the click, so the handler keeps no pointer to a network that may have gone
      // since.
      if (IMediationNetwork* network = Network()) i_Simulate(*network);
    });
    m_ButtonHandlers.push_back({i_Button, id});
  };
  connect(InterstitialScreenCloseButton, InterstitialScreen, [](IMediationNetwork& i_Network) {
    if (IInterstitial* interstitial = i_Network.Interstitial()) interstitial->SimulateShownSuccessAndClose();
  });
  connect(RewardVideoScreenCloseButton, RewardVideoScreen, [](IMediationNetwork& i_Network) {
    if (IRewardVideo* video = i_Network.RewardVideo()) video->SimulateShownSuccessAndClose();
  });
  connect(RewardVideoScreenFailButton, RewardVideoScreen, [](IMediationNetwork& i_Network) {
    if (IRewardVideo* video = i_Network.RewardVideo()) video->SimulateFailedRewardVideoLoad();
  });
}

void AdsScreensDummy::Unregister() {
  m_Registered.clear();
  for (const ButtonHandler& handler : m_ButtonHandlers)
    if (engine::Button* button = handler.Button.Get()) button->OnClick.Remove(handler.Id);
  m_ButtonHandlers.clear();
}

// The argument is ignored: Register asks the switch again, so the switch must already hold its new
// value when the event is raised. With the switch off, the hooks stay gone unless the editor flag
// keeps them on.
void AdsScreensDummy::OnSwitchChanged(bool) {
  Unregister();
  Register();
}

void AdsScreensDummy::OnDestroy() {
  // Disconnected first, so a change event raised by the restore below cannot hook this component
  // up again.
  m_SwitchChanged = {};
  Unregister();
  if (AdsMediation* mediation = Switch()) mediation->SetForceUseDummyAdsOnDevice(m_OriginalUseDummyAdsOnDeviceValue);
}

}  // namespace ZandorSDKSlim
