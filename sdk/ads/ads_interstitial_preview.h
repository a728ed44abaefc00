#pragma once
// The short countdown shown before a real interstitial: StepCount, ..., 1 in CountText, one
// step every DelayPerStep seconds of unscaled time (it runs while the game is paused or
// slowed). As the step 1 runs out the show-ad action runs (once) and the overlay shows 0; it
// closes one step later. Disabled, it runs both actions at once.
#include "sdk/ads/interstitial_preview.h"

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <functional>

namespace engine {
class ContentReader;
class GameObject;
class Text;
}  // namespace engine

namespace ZandorSDKSlim {

// The authored look of the countdown (content/ads/AdsScreens.json, "InterstitialPreview").
struct AdsInterstitialPreviewSettings {
  bool IsEnabled = true;
  // 1 or more: with 0 the step that requests the owed interstitial would never come.
  int StepCount = 3;
  float DelayPerStep = 0.5f;  // unit: s
  void Read(engine::ContentReader& i_Reader);
};

class AdsInterstitialPreview : public engine::Component, public IAdsInterstitialPreview {
 public:
  bool IsEnabled = true;
  int StepCount = 3;
  float DelayPerStep = 0.5f;  // unit: s
  // The overlay's root (the child "Root") and its count (the descendant "Count").
  engine::Ref<engine::GameObject> Root;
  engine::Ref<engine::Text> CountText;

  void Apply(const AdsInterstitialPreviewSettings& i_Settings);

  void Show(std::function<void()> i_ShowAdCallback, std::function<void()> i_CloseCallback) override;
  void Show() { Show({}, {}); }
  // Runs the close action (once), hides the root and stops the countdown.
  void Close();
  bool IsRunning() const { return m_IsRunning; }
  int CurrentStep() const { return m_Step; }

  void Update() override;

 private:
  void ShowStep();

  std::function<void()> m_ShowAdCallback;
  std::function<void()> m_CloseCallback;
  float m_DelayNow = 0.0f;
  int m_Step = 0;
  bool m_IsRunning = false;
};

}  // namespace ZandorSDKSlim
