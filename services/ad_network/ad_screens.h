#pragma once
// The local ad network's own screens, drawn by the engine above everything else: the
// interstitial card (close button after a short wait), the rewarded video (a moving picture,
// a timer and "reward in N s"; closing early gives no reward), the banner strip at the bottom
// centre and the mediation debugger panel. A full-screen ad covers the screen with a touch
// blocker, so nothing beneath it hears a touch. Main thread only; AdNetworkSystem keeps it in
// step with the network once a frame.
#include "services/ad_network/ad_network.h"

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace services {

class AdScreens : public engine::Component {
 public:
  // The screens of the current world, when the network has drawn any.
  static AdScreens* Find();

  AdScreens();
  ~AdScreens() override;

  void Awake() override;
  // Shows what i_State says is on screen.
  void Sync(AdNetwork& i_Network, const AdNetwork::StateView& i_State);

  // ---- What a player (or the autopilot) sees ----
  bool IsFullScreenAdShown() const { return m_ShownImpression != 0; }
  bool IsRewardedVideoShown() const { return IsFullScreenAdShown() && m_ShownFormat == eAdFormat::Rewarded; }
  bool IsVideoComplete() const { return m_VideoComplete; }
  // The close button of the ad on screen while it can be pressed; else null.
  engine::Button* CloseButton() const;
  bool IsBannerShown() const;
  bool IsDebuggerShown() const;
  // The debugger panel itself: a tap on it puts it away.
  engine::Button* DebuggerCloseButton() const { return m_DebuggerClose.Get(); }
  // The text of the rewarded video's timer ("Reward in 3 s", then "Reward granted").
  std::string RewardTimerText() const;

 private:
  void BuildInterstitial(engine::RectTransform& i_Root);
  void BuildRewarded(engine::RectTransform& i_Root);
  void BuildBanner(engine::RectTransform& i_Root);
  void BuildDebugger(engine::RectTransform& i_Root);
  void SyncFullScreen(AdNetwork& i_Network, const AdNetwork::StateView& i_State);
  void SyncBanner(const AdNetwork::StateView& i_State);
  void SyncDebugger(const AdNetwork::StateView& i_State);
  void Close();

  AdNetwork* m_Network = nullptr;
  int64_t m_ShownImpression = 0;
  eAdFormat m_ShownFormat = eAdFormat::Interstitial;
  bool m_VideoComplete = false;
  bool m_Closing = false;

  engine::Ref<engine::GameObject> m_InterstitialRoot;
  engine::Ref<engine::Button> m_InterstitialClose;
  engine::Ref<engine::Text> m_InterstitialCountdown;
  engine::Ref<engine::RectTransform> m_InterstitialBlade;
  engine::Ref<engine::Button> m_InterstitialPlay;

  engine::Ref<engine::GameObject> m_RewardedRoot;
  engine::Ref<engine::Button> m_RewardedClose;
  engine::Ref<engine::Text> m_RewardedCloseLabel;
  engine::Ref<engine::Text> m_RewardedTimer;
  engine::Ref<engine::Image> m_RewardedProgress;
  engine::Ref<engine::RectTransform> m_RewardedRider;
  engine::Ref<engine::RectTransform> m_RewardedBlade;
  engine::Ref<engine::RectTransform> m_RewardedStripes;
  engine::Ref<engine::Button> m_RewardedVideoTap;

  engine::Ref<engine::GameObject> m_BannerRoot;
  engine::Ref<engine::Image> m_BannerBackground;

  engine::Ref<engine::GameObject> m_DebuggerRoot;
  engine::Ref<engine::Text> m_DebuggerText;
  engine::Ref<engine::Button> m_DebuggerClose;
};

}  // namespace services
