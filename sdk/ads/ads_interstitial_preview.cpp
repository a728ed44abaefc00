/*
 * Runs a countdown on an overlay and calls one action to show the ad and another on closing. Show
 * stores both actions and sets the first step, Update spends frame time on the steps, and Close
 * ends the run.
 */
#include "sdk/ads/ads_interstitial_preview.h"

#include "engine/content/content_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

#include <string>
#include <utility>

namespace ZandorSDKSlim {

void AdsInterstitialPreviewSettings::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("IsEnabled", IsEnabled)
      .Field("StepCount", StepCount, 1, 10)
      .Field("DelayPerStep", DelayPerStep, engine::Range<float>::Above(0.0f, 5.0f));
}

void AdsInterstitialPreview::Apply(const AdsInterstitialPreviewSettings& i_Settings) {
  IsEnabled = i_Settings.IsEnabled;
  StepCount = i_Settings.StepCount;
  DelayPerStep = i_Settings.DelayPerStep;
}

void AdsInterstitialPreview::Show(std::function<void()> i_ShowAdCallback, std::function<void()> i_CloseCallback) {
  if (!IsEnabled) {
    if (i_ShowAdCallback) i_ShowAdCallback();
    if (i_CloseCallback) i_CloseCallback();
    return;
  }
  m_ShowAdCallback = std::move(i_ShowAdCallback);
  m_CloseCallback = std::move(i_CloseCallback);
  // A countdown already running starts over with the new actions.
  m_Step = StepCount;
  // The count is written before the root appears, so an old number is not seen.
  ShowStep();
  if (engine::GameObject* root = Root.Get()) root->SetActive(true);
  m_DelayNow = DelayPerStep;
  m_IsRunning = true;
}

void AdsInterstitialPreview::ShowStep() {
  if (engine::Text* text = CountText.Get()) text->SetText(std::to_string(m_Step));
}

void AdsInterstitialPreview::Update() {
  if (!m_IsRunning) return;
  m_DelayNow -= engine::Time::UnscaledDeltaTime();
  // One long frame can pass several steps: with 0.5 s left and 0.5 s steps, a 1.2 s frame goes
  // -0.7, -0.2, 0.3, taking the count from 3 to 1.
  while (m_IsRunning && m_DelayNow <= 0.0f) {
    if (m_Step == 1 && m_ShowAdCallback) std::exchange(m_ShowAdCallback, {})();
    --m_Step;
    if (m_Step < 0) {
      Close();
      return;
    }
    ShowStep();
    m_DelayNow += DelayPerStep;
  }
}

void AdsInterstitialPreview::Close() {
  m_IsRunning = false;
  // Closing early drops a show-ad action that has not run yet.
  m_ShowAdCallback = {};
  if (m_CloseCallback) std::exchange(m_CloseCallback, {})();
  if (engine::GameObject* root = Root.Get()) root->SetActive(false);
}

}  // namespace ZandorSDKSlim
