#include "sdk/shop/shop_reward_video.h"

namespace ZandorSDKSlim::Shop {

namespace {
// Until the game has an ads manager no video can be served, so no action ever runs.
class NoRewardVideo : public IShopRewardVideo {
 public:
  bool IsRewardVideoLoaded() override { return false; }
  void ShowRewardVideo(std::function<void()>, std::function<void()>, const std::string&) override {}
  engine::Event<bool>& OnRewardVideoAvailabilityChange() override { return m_Change; }

 private:
  engine::Event<bool> m_Change;
};

IShopRewardVideo* s_Source = nullptr;
}  // namespace

IShopRewardVideo& ShopRewardVideo::Current() {
  static NoRewardVideo s_Default;
  return s_Source ? *s_Source : s_Default;
}

void ShopRewardVideo::Set(IShopRewardVideo* i_Source) { s_Source = i_Source; }

}  // namespace ZandorSDKSlim::Shop
