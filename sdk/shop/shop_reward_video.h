#pragma once
// What a shop screen asks of the ads manager: whether a rewarded video can be shown now, the
// two-outcome request (exactly one of the two actions runs, when the video closes), and the
// change of availability the button row follows. The ads manager's adapter answers unless a
// test installs its own.
#include "engine/core/event.h"

#include <functional>
#include <string>

namespace ZandorSDKSlim::Shop {

class IShopRewardVideo {
 public:
  virtual ~IShopRewardVideo() = default;
  virtual bool IsRewardVideoLoaded() = 0;
  // A request that cannot be served runs neither action.
  virtual void ShowRewardVideo(std::function<void()> i_CloseWithSuccessCallback,
                               std::function<void()> i_CloseWithFailCallback,
                               const std::string& i_PlacementName) = 0;
  // Raised with the new availability.
  virtual engine::Event<bool>& OnRewardVideoAvailabilityChange() = 0;
};

class ShopRewardVideo {
 public:
  static IShopRewardVideo& Current();
  // Null puts the ads manager's adapter back.
  static void Set(IShopRewardVideo* i_Source);
};

}  // namespace ZandorSDKSlim::Shop
