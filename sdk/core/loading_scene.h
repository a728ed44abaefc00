#pragma once
// Drives the loading bar across the boot. In the loading scene it loads "Main" one step per
// frame and shows the real progress as the bar's first half; in "Main" it fills the second half
// over FakeLaudingScreenTime and then hides itself. The shown value eases toward its goal and
// lives in a static, so the bar goes on where the loading scene left it. Both halves run on
// unscaled time.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <string>

namespace ZandorSDKSlim {

class FakeLoadingScreen;

class LoadingScene : public engine::Component {
 public:
  static constexpr const char* k_MainSceneName = "Main";

  engine::Ref<FakeLoadingScreen> m_LaudingScreen;
  float m_FakeProgress = 0.f;  // the timed part
  float m_RealProgress = 0.f;  // the scene-load part, 0 to 0.5
  // The shown progress, 0 to 1; survives scene changes and is never reset.
  static inline float TotalProgress = 0.f;
  static inline bool SceneLoaded = false;  // not used
  float m_FakeProgressDurration = 8.f;     // seconds for the timed part to add 1
  float m_StartTime = 0.f;                 // not used

  void OnEnable() override;

 private:
  engine::Routine LoadRoutine();
  engine::Routine TimedRoutine();
  void Show(float i_Progress);
  void HideBar();
};

}  // namespace ZandorSDKSlim
