/*
 * Connects a set of in-game buttons to the ads manager and its network so that ad flows can be
 * started by hand. Awake binds whichever buttons are assigned and records each subscription, and
 * OnDestroy removes them again. Taps on the hidden target are counted until the panel opens, with
 * permission checked at every tap. The button actions look the manager up at the moment of the
 * click, so they hold no pointer to it and do nothing while it is absent.
 */
#include "sdk/ads/ads_debug_buttons.h"

#include "sdk/ads/ads_manager.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/build_info.h"
#include "sdk/core/game_config.h"
#include "sdk/core/remote_settings_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace ZandorSDKSlim {
namespace {

AdsManager* Ads() { return AdsManager::IsInstanceNull() ? nullptr : AdsManager::Instance(); }
IMediationNetwork* Network() {
  AdsManager* ads = Ads();
  return ads ? ads->MediationNetwork() : nullptr;
}

}  // namespace

bool AdsDebugButtons::IsAllowed() const {
  if (BuildInfo::IsEditor() || engine::Application::IsDevelopmentBuild()) return true;
  // In other builds the remote switch decides, and a settings manager that does not exist yet
  // counts as no.
  return !RemoteSettingsManager::IsInstanceNull() &&
         RemoteSettingsManager::Instance()->FirebaseRemoteConfig.IsTestSuiteEnabled.Value();
}

bool AdsDebugButtons::IsPanelShown() const {
  const engine::GameObject* panel = Panel.Get();
  return panel && panel->ActiveSelf();
}

void AdsDebugButtons::Awake() {
  // Must be read before the first refresh, which writes the finished text over this same label.
  if (engine::Text* label = ToggleDummyAdsLabel.Get()) m_DummyAdsFormat = label->GetText();
  // Keeps the promise that the format contains "{0}": the refresh passes the found position to
  // replace, which throws when nothing was found.
  if (m_DummyAdsFormat.find("{0}") == std::string::npos) m_DummyAdsFormat = "Dummy ads: {0}";
  // In the editor the panel keeps the state it has in the scene.
  if (engine::GameObject* panel = Panel.Get(); panel && !BuildInfo::IsEditor()) panel->SetActive(false);
  Bind(HiddenTarget, [this] { OnHiddenTargetClicked(); });
  Bind(ShowBannerButton, [] {
    if (AdsManager* ads = Ads()) ads->ShowBanner({}, k_NonePlacement);
  });
  Bind(FailBannerButton, [] {
    if (IMediationNetwork* network = Network(); network && network->Banner()) network->Banner()->SimulateFailedBannerLoad();
  });
  Bind(HideBannerButton, [] {
    if (AdsManager* ads = Ads()) ads->HideBanner();
  });
  Bind(DestroyBannerButton, [] {
    if (AdsManager* ads = Ads()) ads->DestroyBanner();
  });
  Bind(LoadInterstitialButton, [] {
    if (AdsManager* ads = Ads()) ads->LoadInterstitial();
  });
  Bind(ShowInterstitialButton, [] {
    if (AdsManager* ads = Ads()) ads->ShowInterstitial({}, k_TestPlacement);
  });
  Bind(FailInterstitialButton, [] {
    if (IMediationNetwork* network = Network(); network && network->Interstitial())
      network->Interstitial()->SimulateFailedInterstitialLoad();
  });
  Bind(ShowRewardVideoButton, [] {
    if (AdsManager* ads = Ads()) ads->ShowRewardVideo(std::function<void()>{}, std::function<void()>{}, k_TestPlacement);
  });
  Bind(FailRewardVideoButton, [] {
    if (IMediationNetwork* network = Network(); network && network->RewardVideo())
      network->RewardVideo()->SimulateFailedRewardVideoLoad();
  });
  Bind(MediationDebuggerButton, [] {
    if (AdsManager* ads = Ads()) ads->ShowMediationDebugPanel();
  });
  Bind(ToggleDummyAdsButton, [this] {
    if (GameConfig* config = GameConfig::Instance()) config->AdsMediation.ToggleForceUseDummyAdsOnDevice();
    RefreshDummyAdsLabel();
  });
  Bind(CloseButton, [this] {
    if (engine::GameObject* panel = Panel.Get()) panel->SetActive(false);
  });
  RefreshDummyAdsLabel();
}

void AdsDebugButtons::Bind(const engine::Ref<engine::Button>& i_Button, std::function<void()> i_Action) {
  engine::Button* button = i_Button.Get();
  if (!button) return;
  // The id is stored beside the button because Remove needs both.
  m_Bindings.push_back({i_Button, button->OnClick.Add(std::move(i_Action))});
}

void AdsDebugButtons::RefreshDummyAdsLabel() {
  engine::Text* label = ToggleDummyAdsLabel.Get();
  if (!label) return;
  const GameConfig* config = GameConfig::Instance();
  const bool on = config && config->AdsMediation.UseDummyAdsOnDevice();
  std::string text = m_DummyAdsFormat;
  // Swaps the three characters of the first placeholder: "Dummy ads: {0}" becomes "Dummy ads: ON".
  text.replace(text.find("{0}"), 3, on ? "ON" : "OFF");
  label->SetText(text);
}

void AdsDebugButtons::OnHiddenTargetClicked() {
  if (!IsAllowed()) {
    m_ClickCounter = 0;
    return;
  }
  // Taps at 10.0, 11.5, 13.0 and 16.0 s count 1, 2, 3, 1. The last-tap time starts far in the
  // past, so the first tap gives 1.
  const double now = engine::Time::UnscaledTime();
  // A pause longer than the allowed one starts the count again, with this tap as the first.
  m_ClickCounter = now - m_LastClickTime <= AllowedLastClickDeltaTime ? m_ClickCounter + 1 : 1;
  m_LastClickTime = now;
  if (m_ClickCounter < ClickCounterDefault) return;
  m_ClickCounter = 0;
  ShowPanel();
}

void AdsDebugButtons::ShowPanel() {
  if (engine::GameObject* panel = Panel.Get()) panel->SetActive(true);
  // The switch may have changed while the panel was hidden.
  RefreshDummyAdsLabel();
  if (!AnalyticsManager::IsInstanceNull()) AnalyticsManager::Instance()->LogTestSuiteOpened();
}

void AdsDebugButtons::OnDestroy() {
  // The actions may capture this component, so they must not stay on buttons that outlive it. A
  // button that is already gone is skipped.
  for (const Binding& binding : m_Bindings)
    if (engine::Button* button = binding.Button.Get()) button->OnClick.Remove(binding.Id);
  m_Bindings.clear();
}

}  // namespace ZandorSDKSlim
