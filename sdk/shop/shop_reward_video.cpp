/*
 * Lets the shop ask for rewarded videos through one interface, answered by the source given to Set
 * or, without one, by an adapter over the ads manager.
 */
#include "sdk/shop/shop_reward_video.h"

#include "sdk/ads/ads_manager.h"

namespace ZandorSDKSlim::Shop {

namespace {
// The ads manager: asked only when one is in the scene (the shop never creates it).
class AdsManagerVideos : public IShopRewardVideo {
 public:
  bool IsRewardVideoLoaded() override {
    return !AdsManager::IsInstanceNull() && AdsManager::Instance()->IsRewardVideoLoaded();
  }
  void ShowRewardVideo(std::function<void()> i_CloseWithSuccessCallback, std::function<void()> i_CloseWithFailCallback,
                       const std::string& i_PlacementName) override {
    // Without a manager both callbacks are dropped unrun, so the caller needs its own way to stop
    // waiting.
    if (AdsManager::IsInstanceNull()) return;
    AdsManager::Instance()->ShowRewardVideo(std::move(i_CloseWithSuccessCallback), std::move(i_CloseWithFailCallback),
                                            i_PlacementName);
  }
  engine::Event<bool>& OnRewardVideoAvailabilityChange() override {
    return AdsManagerBase::OnRewardVideoAvailabilityChange;
  }
};

// Not owned: an installed source must stay alive until Set replaces it.
IShopRewardVideo* s_Source = nullptr;
}  // namespace

IShopRewardVideo& ShopRewardVideo::Current() {
  static AdsManagerVideos s_Default;
  return s_Source ? *s_Source : s_Default;
}

void ShopRewardVideo::Set(IShopRewardVideo* i_Source) { s_Source = i_Source; }

}  // namespace ZandorSDKSlim::Shop
