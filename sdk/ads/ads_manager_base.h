#pragma once
// The one entry point of the game for advertising. Other code asks it for a rewarded video, an
// interstitial or the banner and never talks to an ad network directly. It decides whether ads
// may run (remote switches, initialisation), starts the mediation network once the remote
// configuration is settled (or its own time-out ran out), keeps the counters that pace
// interstitials, shows interstitials between levels and turns network callbacks into the
// game's own.
//
//   AdsManager::Instance()->ShowRewardVideo([] { GrantCoins(); }, [] { EnableButton(); }, "shop_moneyreward");
//
// Every request runs on the main thread and returns at once; results arrive later, on the main
// thread. A rewarded video always answers: a request that cannot be served (not initialised,
// ads off, nothing loaded, another video on screen) reports Fail and Close(false) to the
// requester at the next frame, so the two-outcome form runs its fail action.
#include "sdk/ads/ad_callback_events.h"
#include "sdk/ads/interstitial_handler.h"
#include "sdk/ads/interstitial_preview.h"
#include "sdk/ads/mediation_network.h"
#include "sdk/core/execution_order_base.h"
#include "sdk/core/singleton.h"

#include "engine/core/event.h"
#include "engine/core/scheduler.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZandorSDKSlim {

class AdsManager;

class AdsManagerBase : public Singleton<AdsManager>, public IInterstitialRequests {
 public:
  static constexpr ExecutionOrderAttribute k_ExecutionOrder{eExecutionOrderBase::AdsManager};
  // Seconds between two rewarded-video availability polls.
  static constexpr float k_RVAvailbilityCounterCheckerTimer = 2.0f;
  // The code of the error a rewarded-video request that cannot be served reports.
  static constexpr int k_RequestNotServedCode = -1;

  using AdsMediationInitialized = engine::Event<>;
  using BannerStateEvent = engine::Event<>;
  using RewardVideoAvailabilityChange = engine::Event<bool /*i_IsAvailable*/>;

  // Listeners that hear every ad callback, before the requester's own. They exist from program
  // start, before any manager wakes.
  static inline BannerEvents BannerEventsGlobal;
  static inline InterstitialEvents InterstitialEventsGlobal;
  static inline RewardVideoEvents RewardVideoEventsGlobal;
  static inline AdsMediationInitialized OnAdsMediationInitialized;
  static inline BannerStateEvent OnBannerShown;
  static inline BannerStateEvent OnBannerHidden;
  // Raised when a rewarded video becomes available or stops being so (polled every 2 s).
  static inline RewardVideoAvailabilityChange OnRewardVideoAvailabilityChange;

  // ---- Set on the scene object ----
  // Inside the development editor: ads count as enabled and loaded. Forced off elsewhere.
  bool AdsAlwaysAvailableInEditor = false;
  bool AutoShowBanner = true;
  // Seconds between mediation start-up and the first banner / interstitial load.
  float BannerDelayStart = 1.0f;
  // Seconds to wait for the remote configuration before starting mediation anyway.
  int RemoteConfigTimeoutSeconds = 0;
  // Runs the countdown overlay before each real interstitial, when one is set.
  bool ShowInterstitialPreview = true;
  // The countdown overlay; may be unset. i_Preview must be a component (its lifetime is followed).
  IAdsInterstitialPreview* AdsInterstitialPreview() const;
  void SetAdsInterstitialPreview(IAdsInterstitialPreview* i_Preview);

  // The network reported that it finished initialising. Never goes back to false.
  bool IsInit = false;
  ZandorSDKSlim::InterstitialHandler InterstitialHandler{*this};

  // ---- The network ----
  // The adapter the manager talks to; found among the children (a MAXMediation) at wake when
  // unset. i_Network must be a component (its lifetime is followed).
  IMediationNetwork* MediationNetwork() const;
  void SetMediationNetwork(IMediationNetwork* i_Network);

  // ---- Requests ----
  // Record form; each callback may be empty.
  void ShowRewardVideo(RewardVideoSuccess::Handler i_Success, const std::string& i_Placement,
                       RewardVideoOpen::Handler i_Open = {}, RewardVideoClose::Handler i_Close = {},
                       RewardVideoFail::Handler i_Fail = {});
  // Two-outcome form: exactly one of the two actions runs per request, at the video's close:
  // i_OnSuccess when it was watched to the end, i_OnFail otherwise (either may be empty).
  void ShowRewardVideo(std::function<void()> i_OnSuccess, std::function<void()> i_OnFail, const std::string& i_Placement);
  void ShowRewardVideo(const std::string& i_Placement, std::function<void()> i_OnSuccess, std::function<void()> i_OnFail);
  // True when the request went through to the network (or to the countdown before it).
  bool ShowInterstitial(InterstitialShown::Handler i_Shown, const std::string& i_Placement,
                        InterstitialOpen::Handler i_Open = {}, InterstitialClose::Handler i_Close = {},
                        InterstitialShownFail::Handler i_ShownFail = {});
  void LoadInterstitial();
  void ShowBanner(BannerShown::Handler i_Shown, const std::string& i_Placement, BannerHidden::Handler i_Hidden = {},
                  BannerFailed::Handler i_Failed = {}, BannerDestroyed::Handler i_Destroyed = {});
  void HideBanner();
  void DestroyBanner();
  void ShowMediationDebugPanel();

  // ---- State ----
  bool IsRewardVideoLoaded() const;
  bool IsInterstitialLoaded() const override;
  bool IsAdsMediationRemotelyEnabled() const;
  bool IsBannerRemotelyEnabled() const;
  bool IsInterstitialRemotelyEnabled() const;
  bool IsRewardVideoRemotelyEnabled() const;
  // A rewarded video / an interstitial requested and not yet closed.
  bool IsRewardVideoOnScreen() const { return m_IsRewardVideoOnScreen; }
  bool IsInterstitialOnScreen() const { return m_IsInterstitialOnScreen; }
  bool WasInitMediationCalled() const { return m_WasInitMediationCalled; }

  // ---- Level hooks, called by the game loop ----
  // Before analytics and OnLevelLoaded: may show an interstitial by the pacing rules.
  virtual void LevelLoaded();
  // After analytics, before OnLevelCompleted / OnLevelFailedNoContinue.
  virtual void LevelCompleted();
  virtual void LevelFailed();
  virtual void TryShowInterstitial(bool i_IsLevelCompleted);
  virtual void ShowInterstitialOnLaunch();

  // ---- Start-up ----
  // Resolves the network, subscribes to the remote configuration and the global records, sets
  // the first interstitial cooldown and schedules the remote-configuration time-out.
  void OnAwakeEvent() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationPause(bool i_IsPaused) override;
  // Starts mediation once (when a network is set and ads are remotely enabled).
  void InitMediation();
  void RemoteConfigTimeout();

  // ---- Development helpers ----
  void ShowInterstitialTimedBased_Debug();
  void ShowInterstitialNormal_Debug();
  void ShowRewardVideo_Debug();
  void InvokeInterstitialShown();
  void InvokeBannerShown();
  void InvokeBannerHidden();
  void InvokeDestroyBanner();

  // IInterstitialRequests
  bool RequestPacedInterstitial() override;
  int PacingLevel() const override;

 protected:
  virtual void OnFirebaseRemotConfigUpdated(bool i_IsUpdated);
  void onAdsMediationInitialized();
  void DelayedStart();
  void OnRewardVideoClosed(const std::string& i_Placement, bool i_IsRVSuccess);
  void OnInterstitialShown(const std::string& i_Placement);

  bool m_IsLevelCompleted = false;

 private:
  // Fail, then Close(false), to the request's own callbacks only, at the next frame.
  void AnswerUnservedRewardVideo(RewardVideoFail::Handler i_Fail, RewardVideoClose::Handler i_Close,
                                 const std::string& i_Placement, const std::string& i_Reason);
  bool UseDummyAds() const;
  bool IsEditorAlwaysAvailable() const;

  std::shared_ptr<BannerEvents> m_BannerEventsDummy = std::make_shared<BannerEvents>();
  std::shared_ptr<InterstitialEvents> m_InterstitialEventsDummy = std::make_shared<InterstitialEvents>();
  std::shared_ptr<RewardVideoEvents> m_RewardVideoCallbacksDummy = std::make_shared<RewardVideoEvents>();
  float m_RVAvailbilityCounterChecker = k_RVAvailbilityCounterCheckerTimer;
  bool m_RVAvailabilityState = false;
  bool m_WasInitMediationCalled = false;
  bool m_IsRewardVideoShownOnThisLevel = false;
  bool m_IsRewardVideoOnScreen = false;
  bool m_IsInterstitialOnScreen = false;
  // Added to the level number while the pacing looks at the level just played.
  int m_PacingLevelOffset = 0;

  engine::Ref<engine::Component> m_NetworkComponent;
  IMediationNetwork* m_Network = nullptr;
  engine::Ref<engine::Component> m_PreviewComponent;
  IAdsInterstitialPreview* m_Preview = nullptr;
  engine::DelayedCall m_RemoteConfigTimeout;
  engine::EventHandlerId m_LaunchInterstitialHandler = 0;
  std::vector<engine::ScopedConnection> m_Connections;
};

}  // namespace ZandorSDKSlim
