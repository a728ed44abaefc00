/*
 * Plays the splash as one tween sequence built at waking, when the flag for the current
 * environment allows it. The sequence runs the logo fade and then the backdrop fade, with
 * callbacks placed at fixed times for the start and the finish point. Completion and killing lead
 * to the same ending, which hides the canvas and notifies the listener. IsFinished turns true
 * before the picture is fully gone, so it and OnSplashScreenShownFinished mark different moments.
 */
#include "sdk/core/splash_screen_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "sdk/core/build_info.h"
#include "sdk/core/tween_ids.h"

namespace ZandorSDKSlim {

namespace {
constexpr float k_StartCallbackTime = 0.025f;

engine::Image* ImageNamed(const engine::Component& i_Owner, std::string_view i_Name) {
  engine::Transform* found = i_Owner.GetTransform().FindDeepChild(i_Name);
  return found ? found->GetGameObject().GetComponent<engine::Image>() : nullptr;
}
}  // namespace

void SplashScreenManager::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  initRefs();
  // When the splash is not shown, IsFinished keeps its initial value of true and neither callback
  // is raised.
  if (BuildInfo::IsEditor() ? ShowSplashOnEditor : ShowSplash) showSplash();
}

float SplashScreenManager::FinishTime() const {
  return LogoFadeDelay + LogoFadeDuration + BackgroundFadeDelay + BackgroundFadeDuration / 2.f;
}

void SplashScreenManager::initRefs() {
  // References set in the scene win; the searches fill just the empty ones.
  if (!m_SplashCanvas) m_SplashCanvas = GetComponentInChildren<engine::Canvas>(true);
  if (!m_SplashBackground) m_SplashBackground = ImageNamed(*this, "SplashBackground");
  if (!m_SplashLogo) m_SplashLogo = ImageNamed(*this, "SplashLogo");
}

void SplashScreenManager::showSplash() {
  IsFinished = false;
  m_IsSequenceEnded = false;
  if (engine::Image* background = m_SplashBackground.Get()) background->GetGameObject().SetActive(true);

  m_Sequence = engine::Tween::CreateSequence();
  // The listener is looked up when the callback fires, so one assigned shortly after waking is
  // still heard.
  m_Sequence.InsertCallback(k_StartCallbackTime, [this] {
    if (OnSplashScreenShownStart) OnSplashScreenShownStart();
  });
  m_Sequence.AppendInterval(LogoFadeDelay);
  if (engine::Image* logo = m_SplashLogo.Get()) {
    m_Sequence.Append(engine::Tween::Fade(*logo, 0.f, LogoFadeDuration));
  } else {
    // An interval of equal length stands in for a missing image, so the later steps keep their
    // times.
    m_Sequence.AppendInterval(LogoFadeDuration);
  }
  m_Sequence.AppendInterval(BackgroundFadeDelay);
  if (engine::Image* background = m_SplashBackground.Get()) {
    m_Sequence.Append(engine::Tween::Fade(*background, 0.f, BackgroundFadeDuration));
  } else {
    m_Sequence.AppendInterval(BackgroundFadeDuration);
  }
  // With the default times the backdrop fade runs from 2.75 s to 4 s, so this fires at 3.375 s,
  // halfway through it.
  m_Sequence.InsertCallback(FinishTime(), [this] { setIsFinished(); });
  m_Sequence.SetTarget(this);
  if (KeepThroughGameReset) m_Sequence.SetId(TweenIDsBase::NoKillOnReset);
  m_Sequence.OnComplete([this] { onSequenceCompleted(); });
  // A killed sequence does not complete, so the same ending is attached here to keep the canvas
  // from staying up.
  m_Sequence.OnKill([this] { onSequenceCompleted(); });
}

void SplashScreenManager::setIsFinished() { IsFinished = true; }

void SplashScreenManager::onSequenceCompleted() {
  // Completing also kills the sequence: the splash ends once.
  if (m_IsSequenceEnded) return;
  m_IsSequenceEnded = true;
  // Needed when the sequence is killed before the finish point, because setIsFinished has not run
  // then.
  IsFinished = true;
  if (engine::Canvas* canvas = m_SplashCanvas.Get()) canvas->GetGameObject().SetActive(false);
  if (OnSplashScreenShownFinished) OnSplashScreenShownFinished();
}

}  // namespace ZandorSDKSlim
