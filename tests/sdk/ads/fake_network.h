/*
 * One object plays every format: Banner(), Interstitial() and RewardVideo() return this, so calls
 * made through any of them land in the same Calls list in the order they came. Shows are logged
 * with their placement, and the event record is moved into a public field that keeps the latest
 * one per format. Requests never answer by themselves; a test calls FinishInit or works on the
 * kept record.
 */
#pragma once
// A network adapter that answers only when the test says so: it records what the ads manager
// asked for and keeps the records it was handed, so a test plays the network's callbacks.
#include "sdk/ads/mediation_network.h"

#include "engine/core/component.h"

#include <memory>
#include <string>
#include <vector>

namespace ads_test {

using namespace ZandorSDKSlim;

class FakeNetwork : public engine::Component, public IMediationNetwork, public IBanner, public IInterstitial, public IRewardVideo {
 public:
  std::vector<std::string> Calls;
  // Set by the test alone: LoadInterstitial does not raise the flag and a show does not clear it.
  bool InterstitialReady = false;
  bool RewardVideoReady = false;
  InitializedCallback PendingInit;
  std::shared_ptr<BannerEvents> BannerRecord;
  std::shared_ptr<InterstitialEvents> InterstitialRecord;
  std::shared_ptr<RewardVideoEvents> RewardVideoRecord;

  // The flag goes up first, so code run by the callback or the event already sees IsInit() return
  // true. PendingInit is empty until Init is called, hence the check, and it is kept afterwards: a
  // second FinishInit calls it again.
  void FinishInit() {
    m_IsInit = true;
    if (PendingInit) PendingInit();
    m_OnInitialized.Raise();
  }

  bool IsInit() const override { return m_IsInit; }
  void SetIsInit(bool i_Value) override { m_IsInit = i_Value; }
  void Init(InitializedCallback i_Callback) override {
    Calls.push_back("Init");
    PendingInit = std::move(i_Callback);
  }
  void OnValidate() override {}
  void SetRefs() override {}
  bool IsInterstitialAvailable() override { return InterstitialReady; }
  bool IsRewardVideoAvailable() override { return RewardVideoReady; }
  void ShowBanner(std::shared_ptr<BannerEvents> i_Events) override {
    // The placement must be read before the move below, which leaves i_Events null.
    Calls.push_back("ShowBanner:" + i_Events->PlacementId);
    BannerRecord = std::move(i_Events);
  }
  void ShowInterstitial(std::shared_ptr<InterstitialEvents> i_Events, bool i_IsDummyAd) override {
    Calls.push_back(std::string(i_IsDummyAd ? "ShowInterstitialDummy:" : "ShowInterstitial:") + i_Events->PlacementId);
    InterstitialRecord = std::move(i_Events);
  }
  void ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_Events, bool i_IsDummyAd) override {
    Calls.push_back(std::string(i_IsDummyAd ? "ShowRewardVideoDummy:" : "ShowRewardVideo:") + i_Events->PlacementId);
    RewardVideoRecord = std::move(i_Events);
  }
  void HideBanner() override { Calls.push_back("HideBanner"); }
  void DestroyBanner() override { Calls.push_back("DestroyBanner"); }
  void LoadInterstitial() override { Calls.push_back("LoadInterstitial"); }
  void ShowMediationDebugger() override { Calls.push_back("ShowMediationDebugger"); }
  void OnApplicationPause(bool i_IsPaused) override { Calls.push_back(i_IsPaused ? "Pause" : "Resume"); }
  engine::Event<>& OnInterstitialAdReadyEvent() override { return m_OnInterstitialReady; }
  engine::Event<>& OnInitializedCallback() override { return m_OnInitialized; }
  IBanner* Banner() override { return this; }
  IInterstitial* Interstitial() override { return this; }
  IRewardVideo* RewardVideo() override { return this; }

  // Format operations the manager never calls directly.
  void Initialize() override {}
  void SimulateFailedBannerLoad() override {}
  void SimulateShownSuccessAndClose() override {}
  void SimulateFailedInterstitialLoad() override {}
  void SimulateFailedRewardVideoLoad() override {}

  // Matches the whole string: after ShowBanner for "menu", "ShowBanner:menu" counts 1 and
  // "ShowBanner" counts 0.
  int Count(const std::string& i_Call) const {
    int n = 0;
    for (const std::string& call : Calls) n += call == i_Call ? 1 : 0;
    return n;
  }

 private:
  bool m_IsInit = false;
  engine::Event<> m_OnInterstitialReady;
  engine::Event<> m_OnInitialized;
};

}  // namespace ads_test
