#pragma once
// The ads test panel: hidden until a hidden target gets ClickCounterDefault taps, each within
// AllowedLastClickDeltaTime seconds of the one before, while the remote IsTestSuiteEnabled is
// on (always in a development build). Its buttons drive the banner, interstitials and rewarded
// videos through the ads manager and the network's simulate operations, open the network's
// mediation debugger and toggle the dummy-ads switch, whose state the toggle's label shows
// through the format it had at creation ("{0}" stands for ON or OFF).
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace ZandorSDKSlim {

class AdsDebugButtons : public engine::Component {
 public:
  static constexpr int ClickCounterDefault = 6;
  static constexpr float AllowedLastClickDeltaTime = 2.0f;  // unit: s, unscaled
  static constexpr const char* k_TestPlacement = "TestPlacement";

  engine::Ref<engine::Button> HiddenTarget;
  engine::Ref<engine::GameObject> Panel;
  engine::Ref<engine::Button> ShowBannerButton, FailBannerButton, HideBannerButton, DestroyBannerButton;
  engine::Ref<engine::Button> LoadInterstitialButton, ShowInterstitialButton, FailInterstitialButton;
  engine::Ref<engine::Button> ShowRewardVideoButton, FailRewardVideoButton;
  engine::Ref<engine::Button> MediationDebuggerButton, ToggleDummyAdsButton, CloseButton;
  engine::Ref<engine::Text> ToggleDummyAdsLabel;

  // A tap on the hidden target.
  void OnHiddenTargetClicked();
  bool IsPanelShown() const;
  int ClickCounter() const { return m_ClickCounter; }
  bool IsAllowed() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Bind(const engine::Ref<engine::Button>& i_Button, std::function<void()> i_Action);
  void ShowPanel();
  void RefreshDummyAdsLabel();

  int m_ClickCounter = 0;
  double m_LastClickTime = -1.0e9;
  std::string m_DummyAdsFormat;
  struct Binding {
    engine::Ref<engine::Button> Button;
    uint64_t Id = 0;
  };
  std::vector<Binding> m_Bindings;
};

}  // namespace ZandorSDKSlim
