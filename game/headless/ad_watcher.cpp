#include "game/headless/ad_watcher.h"

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "sdk/ads/local_ad_network.h"

bool AdWatcher::IsWatching(std::optional<glm::vec2>& o_Tap) {
  o_Tap.reset();
  const ZandorSDKSlim::LocalAdNetwork::FullScreenAd ad = ZandorSDKSlim::LocalAdNetwork::OnScreen();
  if (!ad.Shown) return false;
  // A rewarded video's close button shows early too; closing then would forfeit the reward.
  const bool mayClose = !ad.IsRewardedVideo || ad.IsVideoComplete;
  if (mayClose && ad.CloseButton && ad.CloseButton->IsInteractable()) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&ad.CloseButton->GetTransform()))
      o_Tap = rect->WorldRect().Center();
  }
  return true;
}
