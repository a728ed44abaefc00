#include "sdk/ads/max_mediation.h"

#include "engine/core/game_object.h"
#include "sdk/ads/max_ad_units.h"
#include "sdk/ads/max_banner.h"
#include "sdk/ads/max_interstitial.h"
#include "sdk/ads/max_reward_video.h"
#include "services/ad_network/max_sdk.h"

namespace ZandorSDKSlim {

using services::MaxSdk;
using services::MaxSdkCallbacks;

namespace {
template <class T>
void FillUnset(engine::Ref<T>& io_Reference, const engine::Component& i_Owner) {
  if (!io_Reference) io_Reference = i_Owner.GetComponentInChildren<T>(true);
}
}  // namespace

void MAXMediation::SetRefs() {
  FillUnset(MAXBanner, *this);
  FillUnset(MAXInterstitial, *this);
  FillUnset(MAXRewardVideo, *this);
}

void MAXMediation::Init(InitializedCallback i_Callback) {
  if (i_Callback) m_OnInitializedCallback.Add(std::move(i_Callback));
  m_Bridge.Bind();
  m_SdkConnections.clear();
  m_SdkConnections.emplace_back(MaxSdkCallbacks::OnSdkInitializedEvent,
                                m_Bridge.ToMain<services::MaxSdkConfiguration>(
                                    [this](const services::MaxSdkConfiguration&) { OnSdkInitialized(); }));
  m_SdkConnections.emplace_back(MaxSdkCallbacks::OnInterstitialLoadedEvent,
                                m_Bridge.ToMain<std::string, services::MaxAdInfo>(
                                    [this](const std::string&, const services::MaxAdInfo&) { m_OnInterstitialAdReadyEvent.Raise(); }));
  MaxSdk::SetSdkKey(MAXAdUnits::SdkKey());
  MaxSdk::InitializeSdk();
}

void MAXMediation::OnSdkInitialized() {
  if (MAXBanner) MAXBanner->Initialize();
  if (MAXInterstitial) MAXInterstitial->Initialize();
  if (MAXRewardVideo) MAXRewardVideo->Initialize();
  m_IsInit = true;
  m_OnInitializedCallback.Raise();
}

void MAXMediation::OnDestroy() { m_SdkConnections.clear(); }

bool MAXMediation::IsInterstitialAvailable() { return MAXInterstitial && MAXInterstitial->IsInterstitialAvailable(); }
bool MAXMediation::IsRewardVideoAvailable() { return MAXRewardVideo && MAXRewardVideo->IsRewardVideoAvailable(); }

void MAXMediation::ShowBanner(std::shared_ptr<BannerEvents> i_Events) {
  if (MAXBanner) MAXBanner->ShowBanner(std::move(i_Events));
}
void MAXMediation::ShowInterstitial(std::shared_ptr<InterstitialEvents> i_Events, bool i_IsDummyAd) {
  if (MAXInterstitial) MAXInterstitial->ShowInterstitial(std::move(i_Events), i_IsDummyAd);
}
void MAXMediation::ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_Events, bool i_IsDummyAd) {
  if (MAXRewardVideo) MAXRewardVideo->ShowRewardVideo(std::move(i_Events), i_IsDummyAd);
}
void MAXMediation::HideBanner() {
  if (MAXBanner) MAXBanner->HideBanner();
}
void MAXMediation::DestroyBanner() {
  if (MAXBanner) MAXBanner->DestroyBanner();
}
void MAXMediation::LoadInterstitial() {
  if (MAXInterstitial) MAXInterstitial->LoadInterstitial();
}
void MAXMediation::ShowMediationDebugger() { MaxSdk::ShowMediationDebugger(); }

IBanner* MAXMediation::Banner() { return MAXBanner.Get(); }
IInterstitial* MAXMediation::Interstitial() { return MAXInterstitial.Get(); }
IRewardVideo* MAXMediation::RewardVideo() { return MAXRewardVideo.Get(); }

}  // namespace ZandorSDKSlim
