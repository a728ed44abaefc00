#pragma once
// What the ads manager needs of the short countdown shown before a real interstitial: start it
// with the action that shows the ad (run once, when the countdown reaches its show step) and
// the action run when the overlay closes (either may be empty).
#include <functional>

namespace ZandorSDKSlim {

class IAdsInterstitialPreview {
 public:
  virtual ~IAdsInterstitialPreview() = default;
  virtual void Show(std::function<void()> i_ShowAdCallback, std::function<void()> i_CloseCallback) = 0;
};

}  // namespace ZandorSDKSlim
