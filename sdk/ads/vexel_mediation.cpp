#include "sdk/ads/vexel_mediation.h"

#include "engine/core/game_object.h"

namespace ZandorSDKSlim {

namespace {
template <class T>
void FillUnset(engine::Ref<T>& io_Reference, const engine::Component& i_Owner) {
  if (!io_Reference) io_Reference = i_Owner.GetComponentInChildren<T>(true);
}
}  // namespace

void VexelBanner::ShowBanner(std::shared_ptr<BannerEvents> i_Events) {
  m_BannerEventsDummy = std::move(i_Events);
  m_IsBannerRequested = true;
  m_BannerEventsDummy->OnShown();
}

void VexelBanner::HideBanner() {
  if (!m_BannerEventsDummy) return;
  m_BannerEventsDummy->OnDestroyed();
  m_BannerEventsDummy->OnHidden();
}

void VexelMediation::SetRefs() {
  FillUnset(LumoraBanner, *this);
  FillUnset(LumoraInterstitial, *this);
  FillUnset(LumoraRewardVideo, *this);
}

void VexelMediation::Init(InitializedCallback i_Callback) {
  if (i_Callback) m_OnInitializedCallback.Add(std::move(i_Callback));
  if (LumoraBanner) LumoraBanner->Initialize();
  if (LumoraInterstitial) LumoraInterstitial->Initialize();
  if (LumoraRewardVideo) LumoraRewardVideo->Initialize();
  m_IsInit = true;
  m_OnInitializedCallback.Raise();
}

bool VexelMediation::IsInterstitialAvailable() { return LumoraInterstitial && LumoraInterstitial->IsInterstitialAvailable(); }
bool VexelMediation::IsRewardVideoAvailable() { return LumoraRewardVideo && LumoraRewardVideo->IsRewardVideoAvailable(); }
void VexelMediation::ShowBanner(std::shared_ptr<BannerEvents> i_Events) {
  if (LumoraBanner) LumoraBanner->ShowBanner(std::move(i_Events));
}
void VexelMediation::ShowInterstitial(std::shared_ptr<InterstitialEvents> i_Events, bool i_IsDummyAd) {
  if (LumoraInterstitial) LumoraInterstitial->ShowInterstitial(std::move(i_Events), i_IsDummyAd);
}
void VexelMediation::ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_Events, bool i_IsDummyAd) {
  if (LumoraRewardVideo) LumoraRewardVideo->ShowRewardVideo(std::move(i_Events), i_IsDummyAd);
}
void VexelMediation::HideBanner() {
  if (LumoraBanner) LumoraBanner->HideBanner();
}
void VexelMediation::DestroyBanner() {
  if (LumoraBanner) LumoraBanner->DestroyBanner();
}
void VexelMediation::LoadInterstitial() {
  if (LumoraInterstitial) LumoraInterstitial->LoadInterstitial();
}

}  // namespace ZandorSDKSlim
