/*
 * Gates each ad request behind initialisation and the remote switches, then passes it to the
 * mediation network with a callback record. Waking resolves the network and waits for the remote
 * configuration or the time-out, and either one leads to InitMediation. Once the network reports
 * ready, a delayed step requests the banner and loads an interstitial. The global event records
 * feed back into the on-screen flags, the stored totals and the interstitial cooldown. Level hooks
 * use that state to decide whether an interstitial is tried between levels.
 */
#include "sdk/ads/ads_manager_base.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "sdk/ads/callback_guard.h"
#include "sdk/ads/main_thread_dispatcher.h"
#include "sdk/ads/max_mediation.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/build_info.h"
#include "sdk/core/game_config.h"
#include "sdk/core/remote_settings_manager.h"
#include "sdk/core/storage_manager.h"

namespace ZandorSDKSlim {

namespace {
// Both helpers dereference the instance unchecked, so the settings and storage managers must exist
// before this manager wakes and for as long as it is used.
FirebaseRemoteConfig& Remote() { return RemoteSettingsManager::Instance()->FirebaseRemoteConfig; }
StorageManager& Storage() { return *StorageManager::Instance(); }

// The MAX adapter among the children of i_Object (inactive ones too); else the first network
// adapter of another family found there.
IMediationNetwork* FindNetwork(const engine::GameObject& i_Object) {
  if (MAXMediation* max = i_Object.GetComponentInChildren<MAXMediation>(true)) return max;
  std::vector<engine::Component*> components;
  i_Object.GetComponentsInChildren<engine::Component>(components, true);
  for (engine::Component* component : components) {
    if (auto* network = dynamic_cast<IMediationNetwork*>(component)) return network;
  }
  return nullptr;
}
}  // namespace

// ---- References ----

IMediationNetwork* AdsManagerBase::MediationNetwork() const { return m_NetworkComponent ? m_Network : nullptr; }

// The interface pointer alone cannot tell when its object is destroyed, so a component reference
// is kept beside it. The getter tests that reference and returns null once the component is gone,
// which is why the other methods fetch the network through it.
void AdsManagerBase::SetMediationNetwork(IMediationNetwork* i_Network) {
  m_Network = i_Network;
  m_NetworkComponent = dynamic_cast<engine::Component*>(i_Network);
  if (i_Network && !m_NetworkComponent) {
    engine::Log::Error("AdsManager: the mediation network must be a component; none is used");
    m_Network = nullptr;
  }
}

IAdsInterstitialPreview* AdsManagerBase::AdsInterstitialPreview() const {
  return m_PreviewComponent ? m_Preview : nullptr;
}

void AdsManagerBase::SetAdsInterstitialPreview(IAdsInterstitialPreview* i_Preview) {
  m_Preview = i_Preview;
  m_PreviewComponent = dynamic_cast<engine::Component*>(i_Preview);
  // Something that is not a component is dropped without a log entry, and interstitials then run
  // without a countdown.
  if (!m_PreviewComponent) m_Preview = nullptr;
}

// ---- Start-up ----

void AdsManagerBase::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  // After this the flag can be true only in the editor, so the remote-switch methods may test it
  // alone.
  AdsAlwaysAvailableInEditor = AdsAlwaysAvailableInEditor && BuildInfo::IsEditor();

  // A network assigned before waking is kept; the search only fills a gap.
  if (!MediationNetwork()) SetMediationNetwork(FindNetwork(GetGameObject()));
  if (!GetComponent<MainThreadDispatcher>()) GetGameObject().AddComponent<MainThreadDispatcher>();

  m_Connections.emplace_back(RemoteSettingsManager::OnFirebaseRemotConfigUpdated,
                             [this](bool i_IsUpdated) { OnFirebaseRemotConfigUpdated(i_IsUpdated); });
  // Gives the counter a starting value from the settings held now. Later values come from the
  // shown and rewarded-close handlers.
  Storage().InterstitialCoolDownCounter = Remote().InterstitialCoolDown.Value();

  m_Connections.emplace_back(BannerEventsGlobal.ShownEvent, [](std::string) { OnBannerShown.Raise(); });
  m_Connections.emplace_back(BannerEventsGlobal.HiddenEvent, [](std::string) { OnBannerHidden.Raise(); });
  // The interstitial flag follows the callbacks: open sets it, close or a failed show clears it.
  // The rewarded flag differs, being set when the request is made.
  m_Connections.emplace_back(InterstitialEventsGlobal.OpenEvent, [this](std::string) { m_IsInterstitialOnScreen = true; });
  m_Connections.emplace_back(InterstitialEventsGlobal.ShownEvent,
                             [this](std::string i_Placement) { OnInterstitialShown(i_Placement); });
  m_Connections.emplace_back(InterstitialEventsGlobal.CloseEvent, [this](std::string) { m_IsInterstitialOnScreen = false; });
  m_Connections.emplace_back(InterstitialEventsGlobal.ShownFailEvent,
                             [this](std::string, IAdNetworkError) { m_IsInterstitialOnScreen = false; });
  m_Connections.emplace_back(RewardVideoEventsGlobal.CloseEvent, [this](std::string i_Placement, bool i_IsRVSuccess) {
    OnRewardVideoClosed(i_Placement, i_IsRVSuccess);
  });
  m_Connections.emplace_back(OnRewardVideoAvailabilityChange, [](bool) {});

  // Whichever comes first, this call or the configuration update, starts mediation. The update
  // also cancels the pending call.
  m_RemoteConfigTimeout = Invoke(static_cast<float>(RemoteConfigTimeoutSeconds), [this] { RemoteConfigTimeout(); });
}

void AdsManagerBase::OnDestroy() {
  Singleton::OnDestroy();
  m_Connections.clear();
  // This subscription lives on the network and not in m_Connections, so it has to be removed by
  // hand. Id 0 means there is none.
  if (IMediationNetwork* network = MediationNetwork(); network && m_LaunchInterstitialHandler)
    network->OnInterstitialAdReadyEvent().Remove(m_LaunchInterstitialHandler);
  m_LaunchInterstitialHandler = 0;
}

void AdsManagerBase::OnFirebaseRemotConfigUpdated(bool) {
  m_RemoteConfigTimeout.Cancel();
  InitMediation();
}

void AdsManagerBase::RemoteConfigTimeout() { InitMediation(); }

void AdsManagerBase::InitMediation() {
  IMediationNetwork* network = MediationNetwork();
  // The called flag is set only after these checks pass, so an attempt made while ads are switched
  // off or no network is set does not use up the single start.
  if (!network || !IsAdsMediationRemotelyEnabled() || m_WasInitMediationCalled) return;
  m_WasInitMediationCalled = true;
  // Subscribed before Init so that an interstitial which becomes ready during start-up is not
  // missed.
  if (Remote().InterstitalSessionStartEnabled.Value())
    m_LaunchInterstitialHandler = network->OnInterstitialAdReadyEvent().Add([this] { ShowInterstitialOnLaunch(); });
  // The answer may arrive after this component is destroyed. The reference is tested before the
  // captured pointer is used.
  engine::Ref<engine::Component> self(this);
  network->Init([this, self] {
    if (self) onAdsMediationInitialized();
  });
}

void AdsManagerBase::onAdsMediationInitialized() {
  // Set before the event is raised, so listeners can already make requests from their handlers.
  IsInit = true;
  OnAdsMediationInitialized.Raise();
  Invoke(BannerDelayStart, [this] { DelayedStart(); });
}

void AdsManagerBase::DelayedStart() {
  // The remote switches are read after the delay, so the values current at that moment count.
  if (IsBannerRemotelyEnabled() && AutoShowBanner) ShowBanner({}, k_NonePlacement);
  if (IsInterstitialRemotelyEnabled()) LoadInterstitial();
}

void AdsManagerBase::ShowInterstitialOnLaunch() {
  // The setting is read again because it may have changed since the handler was added.
  if (Remote().InterstitalSessionStartEnabled.Value()) ShowInterstitial({}, k_NonePlacement);
  if (IMediationNetwork* network = MediationNetwork(); network && m_LaunchInterstitialHandler)
    network->OnInterstitialAdReadyEvent().Remove(m_LaunchInterstitialHandler);
  // The handler serves one ready event only. It is removed even if the request was refused, so
  // later loads do not open an interstitial by themselves.
  m_LaunchInterstitialHandler = 0;
}

// ---- Switches ----

bool AdsManagerBase::UseDummyAds() const {
  // A missing configuration means real ads.
  const GameConfig* config = GameConfig::Instance();
  return config && config->AdsMediation.UseDummyAdsOnDevice();
}

bool AdsManagerBase::IsEditorAlwaysAvailable() const { return BuildInfo::IsEditor() && AdsAlwaysAvailableInEditor; }

bool AdsManagerBase::IsAdsMediationRemotelyEnabled() const {
  return AdsAlwaysAvailableInEditor || Remote().IsAdsEnabled.Value();
}
bool AdsManagerBase::IsBannerRemotelyEnabled() const {
  return Remote().IsBannerEnabled.Value() || AdsAlwaysAvailableInEditor;
}
bool AdsManagerBase::IsInterstitialRemotelyEnabled() const {
  return Remote().IsInterstitialEnabled.Value() || AdsAlwaysAvailableInEditor;
}
bool AdsManagerBase::IsRewardVideoRemotelyEnabled() const {
  return Remote().IsRewardVideosEnabled.Value() || AdsAlwaysAvailableInEditor;
}

// True here does not promise that a request is served. Dummy ads and the editor flag answer true
// even before initialisation, while ShowRewardVideo still needs IsInit and a network.
bool AdsManagerBase::IsRewardVideoLoaded() const {
  IMediationNetwork* network = MediationNetwork();
  if ((IsAdsMediationRemotelyEnabled() && IsInit && network && network->IsRewardVideoAvailable()) ||
      IsEditorAlwaysAvailable())
    return true;
  return UseDummyAds();
}

bool AdsManagerBase::IsInterstitialLoaded() const {
  IMediationNetwork* network = MediationNetwork();
  if ((IsAdsMediationRemotelyEnabled() && IsInit && network && network->IsInterstitialAvailable()) ||
      IsEditorAlwaysAvailable())
    return true;
  return UseDummyAds();
}

// ---- Rewarded videos ----

void AdsManagerBase::ShowRewardVideo(RewardVideoSuccess::Handler i_Success, const std::string& i_Placement,
                                     RewardVideoOpen::Handler i_Open, RewardVideoClose::Handler i_Close,
                                     RewardVideoFail::Handler i_Fail) {
  IMediationNetwork* network = MediationNetwork();
  // Each refusal below moves the caller's handlers into the deferred answer and returns, so the
  // shared record stays untouched.
  if (!IsInit || !network) {
    AnswerUnservedRewardVideo(std::move(i_Fail), std::move(i_Close), i_Placement, "ads are not initialised");
    return;
  }
  if (!IsAdsMediationRemotelyEnabled() || !IsRewardVideoRemotelyEnabled()) {
    AnswerUnservedRewardVideo(std::move(i_Fail), std::move(i_Close), i_Placement,
                              IsAdsMediationRemotelyEnabled() ? "rewarded videos are switched off" : "ads are switched off");
    return;
  }
  // The record is reused: a second request now would take over the callbacks of the video on
  // screen, so it is turned away instead.
  if (m_IsRewardVideoOnScreen) {
    AnswerUnservedRewardVideo(std::move(i_Fail), std::move(i_Close), i_Placement, "a rewarded video is already on screen");
    return;
  }
  // Read once so that the availability check and the network call agree on the kind of ad.
  const bool dummy = UseDummyAds();
  if (!dummy && !IsRewardVideoLoaded()) {
    AnswerUnservedRewardVideo(std::move(i_Fail), std::move(i_Close), i_Placement, "no rewarded video is loaded");
    return;
  }
  m_RewardVideoCallbacksDummy->ResetCallbacks(RewardVideoEventsGlobal, std::move(i_Success), std::move(i_Open),
                                              std::move(i_Close), std::move(i_Fail), i_Placement);
  // Set before the network call: if the close were reported inside that call, setting it
  // afterwards would leave the flag stuck and block later videos.
  m_IsRewardVideoOnScreen = true;
  network->ShowRewardVideo(m_RewardVideoCallbacksDummy, dummy);
}

void AdsManagerBase::ShowRewardVideo(std::function<void()> i_OnSuccess, std::function<void()> i_OnFail,
                                     const std::string& i_Placement) {
  // Only the close callback is used, since its flag tells both outcomes apart. A refused request
  // also ends in Close(false), so leaving the fail handler empty keeps the fail action from
  // running twice.
  RewardVideoClose::Handler close = [success = std::move(i_OnSuccess), fail = std::move(i_OnFail)](
                                        std::string i_ClosedPlacement, bool i_IsRVSuccess) {
    RunUserCallback("ShowRewardVideo", i_ClosedPlacement, [&] {
      if (i_IsRVSuccess) {
        if (success) success();
      } else if (fail) {
        fail();
      }
    });
  };
  ShowRewardVideo({}, i_Placement, {}, std::move(close), {});
}

void AdsManagerBase::ShowRewardVideo(const std::string& i_Placement, std::function<void()> i_OnSuccess,
                                     std::function<void()> i_OnFail) {
  ShowRewardVideo(std::move(i_OnSuccess), std::move(i_OnFail), i_Placement);
}

void AdsManagerBase::AnswerUnservedRewardVideo(RewardVideoFail::Handler i_Fail, RewardVideoClose::Handler i_Close,
                                               const std::string& i_Placement, const std::string& i_Reason) {
  engine::Log::Info("AdsManager: rewarded video \"{}\" not shown: {}", i_Placement, i_Reason);
  // With nobody to tell, nothing is queued.
  if (!i_Fail && !i_Close) return;
  // Queued so that the caller's request returns before its handlers run. The strings are copied
  // because the references may be gone by then. The handlers are called directly and not through
  // the global record, so OnRewardVideoClosed does not run and the flag of a video still on screen
  // is kept.
  MainThreadDispatcher::CurrentHandle().Enqueue(
      [fail = std::move(i_Fail), close = std::move(i_Close), placement = i_Placement, reason = i_Reason] {
        if (fail) fail(placement, IAdNetworkError(k_RequestNotServedCode, reason));
        if (close) close(placement, false);
      });
}

void AdsManagerBase::OnRewardVideoClosed(const std::string&, bool i_IsRVSuccess) {
  // Cleared for both outcomes, or an abandoned video would block the next request.
  m_IsRewardVideoOnScreen = false;
  if (!i_IsRVSuccess) return;
  Storage().SetTotalVideosWatched(Storage().TotalVideosWatched() + 1);
  // A watched video replaces the interstitial cooldown with its own value, and the flag below
  // makes the next LevelLoaded skip its interstitial.
  Storage().InterstitialCoolDownCounter = Remote().RewardVideoCoolDown.Value();
  m_IsRewardVideoShownOnThisLevel = true;
}

// ---- Interstitials ----

bool AdsManagerBase::ShowInterstitial(InterstitialShown::Handler i_Shown, const std::string& i_Placement,
                                      InterstitialOpen::Handler i_Open, InterstitialClose::Handler i_Close,
                                      InterstitialShownFail::Handler i_ShownFail) {
  IMediationNetwork* network = MediationNetwork();
  // Unlike a rewarded video, a refused interstitial calls none of the handlers; the false result
  // is the only answer.
  if (!IsInit || !network || !IsAdsMediationRemotelyEnabled() || !IsInterstitialRemotelyEnabled()) return false;
  // A second interstitial would take over the callbacks of the one on screen.
  if (m_IsInterstitialOnScreen) return false;
  m_InterstitialEventsDummy->ResetCallbacks(InterstitialEventsGlobal, std::move(i_Shown), std::move(i_Open),
                                            std::move(i_Close), std::move(i_ShownFail), i_Placement);
  // Dummy ads need no loading and skip the countdown.
  if (UseDummyAds()) {
    network->ShowInterstitial(m_InterstitialEventsDummy, true);
    return true;
  }
  // This request is lost, but the load it starts can serve a later one.
  if (!IsInterstitialLoaded()) {
    LoadInterstitial();
    return false;
  }
  IAdsInterstitialPreview* preview = AdsInterstitialPreview();
  if (ShowInterstitialPreview && preview) {
    // The countdown runs over later frames, during which the manager or its network may be
    // destroyed. Both are therefore checked again when the action runs.
    engine::Ref<engine::Component> self(this);
    preview->Show(
        [this, self] {
          if (IMediationNetwork* shown = self ? MediationNetwork() : nullptr) shown->ShowInterstitial(m_InterstitialEventsDummy, false);
        },
        {});
    return true;
  }
  network->ShowInterstitial(m_InterstitialEventsDummy, false);
  return true;
}

void AdsManagerBase::LoadInterstitial() {
  IMediationNetwork* network = MediationNetwork();
  if (IsInit && network && IsAdsMediationRemotelyEnabled() && IsInterstitialRemotelyEnabled()) network->LoadInterstitial();
}

void AdsManagerBase::OnInterstitialShown(const std::string&) {
  // Counted when the network reports the ad as shown, not at the request, so failed shows change
  // neither the total nor the cooldown.
  Storage().SetTotalInterstitialsWatched(Storage().TotalInterstitialsWatched() + 1);
  Storage().InterstitialCoolDownCounter = Remote().InterstitialCoolDown.Value();
}

// Called through IInterstitialRequests, whose implementer is this manager. The result tells the
// caller whether the request was accepted.
bool AdsManagerBase::RequestPacedInterstitial() { return ShowInterstitial({}, k_NonePlacement); }

int AdsManagerBase::PacingLevel() const {
  // The level as analytics numbers it (the hub knows whether the stored level counts from 0).
  const AnalyticsManager* hub = AnalyticsManager::IsInstanceNull() ? nullptr : AnalyticsManager::Instance();
  const int level = hub ? hub->CurrentLevel() : Storage().CurrentLevel();
  // The offset is 0 except while LevelLoaded runs its pacing check. If level 8 has just loaded,
  // the check sees 8 - 1 = 7.
  return level + m_PacingLevelOffset;
}

// ---- Banner ----

void AdsManagerBase::ShowBanner(BannerShown::Handler i_Shown, const std::string& i_Placement,
                                BannerHidden::Handler i_Hidden, BannerFailed::Handler i_Failed,
                                BannerDestroyed::Handler i_Destroyed) {
  IMediationNetwork* network = MediationNetwork();
  // A refused banner request is dropped silently: no handler runs, and the record keeps the
  // callbacks of the previous request.
  if (!IsInit || !network || !IsAdsMediationRemotelyEnabled() || !IsBannerRemotelyEnabled()) return;
  m_BannerEventsDummy->ResetCallbacks(BannerEventsGlobal, std::move(i_Shown), std::move(i_Hidden), std::move(i_Failed),
                                      std::move(i_Destroyed), i_Placement);
  network->ShowBanner(m_BannerEventsDummy);
}

void AdsManagerBase::HideBanner() {
  // The remote switches are not consulted here or in DestroyBanner, so a banner already up can
  // still be removed after they go off.
  if (IMediationNetwork* network = MediationNetwork(); IsInit && network) network->HideBanner();
}

void AdsManagerBase::DestroyBanner() {
  if (IMediationNetwork* network = MediationNetwork(); IsInit && network) network->DestroyBanner();
}

void AdsManagerBase::ShowMediationDebugPanel() {
  // Works before initialisation too, as only a network is needed.
  if (IMediationNetwork* network = MediationNetwork()) network->ShowMediationDebugger();
}

// ---- Frame and level hooks ----

void AdsManagerBase::Update() {
  if (!IsInit) return;
  // Unscaled time keeps the poll going while the game is paused or slowed.
  m_RVAvailbilityCounterChecker -= engine::Time::UnscaledDeltaTime();
  if (m_RVAvailbilityCounterChecker > 0.0f) return;
  m_RVAvailbilityCounterChecker = k_RVAvailbilityCounterCheckerTimer;
  const bool available = IsRewardVideoLoaded();
  // The remembered state starts as false, so listeners hear nothing until a video first becomes
  // available, and after that only changes.
  if (available == m_RVAvailabilityState) return;
  m_RVAvailabilityState = available;
  OnRewardVideoAvailabilityChange.Raise(available);
}

void AdsManagerBase::OnApplicationPause(bool i_IsPaused) {
  if (BuildInfo::IsEditor()) return;
  if (IMediationNetwork* network = MediationNetwork()) network->OnApplicationPause(i_IsPaused);
}

// The result is kept until LevelLoaded uses it to choose between the completed and failed pacing.
void AdsManagerBase::LevelCompleted() { m_IsLevelCompleted = true; }
void AdsManagerBase::LevelFailed() { m_IsLevelCompleted = false; }

void AdsManagerBase::LevelLoaded() {
  // A first attempt, or a rewarded video watched since the last load, means no interstitial this
  // time.
  if (!Storage().IsFirstAttempt() && !m_IsRewardVideoShownOnThisLevel) {
    // The pacing looks at the level just played; the stored level (and with it the stored
    // attempts of the current level) is left alone.
    m_PacingLevelOffset = -1;
    TryShowInterstitial(m_IsLevelCompleted);
    m_PacingLevelOffset = 0;
  }
  // Cleared on every load, even when the check above was skipped, so one watched video spares the
  // player a single interstitial break.
  m_IsRewardVideoShownOnThisLevel = false;
}

void AdsManagerBase::TryShowInterstitial(bool i_IsLevelCompleted) {
  using eType = InterstitialHandler::InterstitialType;
  // With time-based pacing the level result plays no part.
  if (Remote().IsInterstitialTimeBased()) {
    InterstitialHandler.TryShowInterstitial(eType::TimeBased);
  } else {
    InterstitialHandler.TryShowInterstitial(i_IsLevelCompleted ? eType::LevelCompleted : eType::LevelFailed);
  }
}

// ---- Development helpers ----

void AdsManagerBase::ShowInterstitialTimedBased_Debug() {
  // The debug calls choose the type themselves, whatever the remote setting says, but still go
  // through the handler.
  InterstitialHandler.TryShowInterstitial(InterstitialHandler::InterstitialType::TimeBased);
}
void AdsManagerBase::ShowInterstitialNormal_Debug() {
  InterstitialHandler.TryShowInterstitial(InterstitialHandler::InterstitialType::LevelCompleted);
}
// Takes the same path as a game request, so it is refused under the same conditions; with no
// handlers given, the log entry is the only trace.
void AdsManagerBase::ShowRewardVideo_Debug() { ShowRewardVideo(RewardVideoSuccess::Handler{}, "Debug"); }
// The result is ignored, so a refusal passes unnoticed here.
void AdsManagerBase::InvokeInterstitialShown() { ShowInterstitial({}, k_NonePlacement); }
void AdsManagerBase::InvokeBannerShown() { ShowBanner({}, k_NonePlacement); }
void AdsManagerBase::InvokeBannerHidden() { HideBanner(); }
void AdsManagerBase::InvokeDestroyBanner() { DestroyBanner(); }

}  // namespace ZandorSDKSlim
