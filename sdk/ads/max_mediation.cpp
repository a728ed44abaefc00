/*
 * Starts the MAX SDK and passes two of its events on to the shared base class: initialization
 * finished and interstitial loaded. The format adapters are only referenced here and handle their
 * own callbacks.
 */
#include "sdk/ads/max_mediation.h"

#include "sdk/ads/max_ad_units.h"
#include "sdk/ads/max_banner.h"
#include "sdk/ads/max_interstitial.h"
#include "sdk/ads/max_reward_video.h"
#include "services/ad_network/max_sdk.h"

namespace ZandorSDKSlim {

using services::MaxSdk;
using services::MaxSdkCallbacks;

void MAXMediation::SetRefs() {
  FillUnset(MAXBanner, MAXInterstitial, MAXRewardVideo);
}

void MAXMediation::Init(InitializedCallback i_Callback) {
  // Added before the SDK starts, so the caller is registered by the time FinishInit runs. An empty
  // callback is skipped.
  if (i_Callback) m_OnInitializedCallback.Add(std::move(i_Callback));
  m_Bridge.Bind();
  m_SdkConnections.clear();
  m_SdkConnections.emplace_back(MaxSdkCallbacks::OnSdkInitializedEvent,
                                m_Bridge.ToMain<services::MaxSdkConfiguration>(
                                    [this](const services::MaxSdkConfiguration&) { FinishInit(); }));
  m_SdkConnections.emplace_back(MaxSdkCallbacks::OnInterstitialLoadedEvent,
                                m_Bridge.ToMain<std::string, services::MaxAdInfo>(
                                    [this](const std::string&, const services::MaxAdInfo&) { m_OnInterstitialAdReadyEvent.Raise(); }));
  // The key and both subscriptions must be in place before InitializeSdk, or the initialized event
  // could come with nobody listening.
  MaxSdk::SetSdkKey(MAXAdUnits::SdkKey());
  MaxSdk::InitializeSdk();
}

// The handlers capture this object, so they are disconnected when it is destroyed.
void MAXMediation::OnDestroy() { m_SdkConnections.clear(); }

void MAXMediation::ShowMediationDebugger() { MaxSdk::ShowMediationDebugger(); }

IBanner* MAXMediation::Banner() { return MAXBanner.Get(); }
IInterstitial* MAXMediation::Interstitial() { return MAXInterstitial.Get(); }
IRewardVideo* MAXMediation::RewardVideo() { return MAXRewardVideo.Get(); }

}  // namespace ZandorSDKSlim
