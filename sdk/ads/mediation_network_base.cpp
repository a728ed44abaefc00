/*
 * Forwards each ad request to the adapter of its format, looked up anew through Banner(),
 * Interstitial() or RewardVideo() at every call. Where a format has no adapter, its requests do
 * nothing: availability answers false, and the events record given to a Show call is released
 * without a callback.
 */
#include "sdk/ads/mediation_network_base.h"

namespace ZandorSDKSlim {

// The adapters initialise before m_IsInit turns true and before the event is raised, so a listener
// that asks for an ad from inside its handler meets initialised adapters.
void MediationNetworkBase::FinishInit() {
  if (IBanner* banner = Banner()) banner->Initialize();
  if (IInterstitial* interstitial = Interstitial()) interstitial->Initialize();
  if (IRewardVideo* video = RewardVideo()) video->Initialize();
  m_IsInit = true;
  m_OnInitializedCallback.Raise();
}

bool MediationNetworkBase::IsInterstitialAvailable() {
  IInterstitial* interstitial = Interstitial();
  return interstitial && interstitial->IsInterstitialAvailable();
}

bool MediationNetworkBase::IsRewardVideoAvailable() {
  IRewardVideo* video = RewardVideo();
  return video && video->IsRewardVideoAvailable();
}

void MediationNetworkBase::ShowBanner(std::shared_ptr<BannerEvents> i_Events) {
  if (IBanner* banner = Banner()) banner->ShowBanner(std::move(i_Events));
}
void MediationNetworkBase::ShowInterstitial(std::shared_ptr<InterstitialEvents> i_Events, bool i_IsDummyAd) {
  if (IInterstitial* interstitial = Interstitial()) interstitial->ShowInterstitial(std::move(i_Events), i_IsDummyAd);
}
void MediationNetworkBase::ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_Events, bool i_IsDummyAd) {
  if (IRewardVideo* video = RewardVideo()) video->ShowRewardVideo(std::move(i_Events), i_IsDummyAd);
}
void MediationNetworkBase::HideBanner() {
  if (IBanner* banner = Banner()) banner->HideBanner();
}
void MediationNetworkBase::DestroyBanner() {
  if (IBanner* banner = Banner()) banner->DestroyBanner();
}
void MediationNetworkBase::LoadInterstitial() {
  if (IInterstitial* interstitial = Interstitial()) interstitial->LoadInterstitial();
}

}  // namespace ZandorSDKSlim
