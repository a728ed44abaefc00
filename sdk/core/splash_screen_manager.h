#pragma once
// Fades the splash picture out at start-up: the logo first, then the backdrop. Killing the
// sequence (a game reset kills all tweens) ends the splash at once.
#include "engine/core/event.h"
#include "engine/tween/tween.h"
#include "sdk/core/singleton.h"

#include <functional>

namespace engine {
class Canvas;
class Image;
}  // namespace engine

namespace ZandorSDKSlim {

class SplashScreenManager : public Singleton<SplashScreenManager> {
 public:
  std::function<void()> OnSplashScreenShownStart;     // raised when the splash starts
  std::function<void()> OnSplashScreenShownFinished;  // raised when the splash is gone
  bool ShowSplash = false;          // play on devices
  bool ShowSplashOnEditor = false;  // play in the authoring tool
  bool IsFinished = true;           // false while the splash plays, until its finish point
  float LogoFadeDuration = 1.75f;     // seconds
  float LogoFadeDelay = 1.f;          // seconds
  float BackgroundFadeDuration = 1.25f;  // seconds
  float BackgroundFadeDelay = 0.f;    // seconds between the logo fade and the backdrop fade
  // A splash that plays across the boot's scene change is spared by the game loop's resets
  // (its sequence carries NoKillOnReset); otherwise a reset ends it at once.
  bool KeepThroughGameReset = false;

  // Unset references default to the first canvas below, and the descendants named
  // "SplashBackground" and "SplashLogo".
  engine::Ref<engine::Canvas> m_SplashCanvas;
  engine::Ref<engine::Image> m_SplashBackground;
  engine::Ref<engine::Image> m_SplashLogo;

  void OnAwakeEvent() override;

  // Seconds from the start to the finish point: both delays, the logo fade and half the
  // backdrop fade (3.375 s with the defaults).
  float FinishTime() const;
  const engine::Sequence& SplashSequence() const { return m_Sequence; }

 private:
  void initRefs();
  void showSplash();
  void setIsFinished();
  void onSequenceCompleted();

  engine::Sequence m_Sequence;
  bool m_IsSequenceEnded = false;
};

}  // namespace ZandorSDKSlim
