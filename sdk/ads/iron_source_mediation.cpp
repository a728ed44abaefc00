#include "sdk/ads/iron_source_mediation.h"

#include "engine/core/game_object.h"
#include "sdk/core/build_info.h"

namespace ZandorSDKSlim {

namespace {
template <class T>
void FillUnset(engine::Ref<T>& io_Reference, const engine::Component& i_Owner) {
  if (!io_Reference) io_Reference = i_Owner.GetComponentInChildren<T>(true);
}
}  // namespace

void IronSourceMediation::SetRefs() {
  FillUnset(IronSourceBanner, *this);
  FillUnset(IronSourceInterstitial, *this);
  FillUnset(IronSourceRewardVideo, *this);
}

bool IronSourceMediation::IsInterstitialAvailable() {
  if (BuildInfo::IsEditor()) return true;
  return IronSourceInterstitial && IronSourceInterstitial->IsInterstitialAvailable();
}

bool IronSourceMediation::IsRewardVideoAvailable() {
  if (BuildInfo::IsEditor()) return true;
  return IronSourceRewardVideo && IronSourceRewardVideo->IsRewardVideoAvailable();
}

void IronSourceMediation::ShowBanner(std::shared_ptr<BannerEvents> i_Events) {
  if (IronSourceBanner) IronSourceBanner->ShowBanner(std::move(i_Events));
}
void IronSourceMediation::ShowInterstitial(std::shared_ptr<InterstitialEvents> i_Events, bool i_IsDummyAd) {
  if (IronSourceInterstitial) IronSourceInterstitial->ShowInterstitial(std::move(i_Events), i_IsDummyAd);
}
void IronSourceMediation::ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_Events, bool i_IsDummyAd) {
  if (IronSourceRewardVideo) IronSourceRewardVideo->ShowRewardVideo(std::move(i_Events), i_IsDummyAd);
}
void IronSourceMediation::HideBanner() {
  if (IronSourceBanner) IronSourceBanner->HideBanner();
}
void IronSourceMediation::DestroyBanner() {
  if (IronSourceBanner) IronSourceBanner->DestroyBanner();
}
void IronSourceMediation::LoadInterstitial() {
  if (IronSourceInterstitial) IronSourceInterstitial->LoadInterstitial();
}

}  // namespace ZandorSDKSlim
