#pragma once
// The ads manager's records shared by the whole game. The global callback records exist from
// program start, before any manager wakes, so anyone may subscribe to them at any time; their
// handlers hear every ad callback before the requester's own.
#include "sdk/ads/ad_callback_events.h"

namespace ZandorSDKSlim {

class AdsManagerBase {
 public:
  static inline BannerEvents BannerEventsGlobal;
  static inline InterstitialEvents InterstitialEventsGlobal;
  static inline RewardVideoEvents RewardVideoEventsGlobal;
};

}  // namespace ZandorSDKSlim
