#pragma once
// The loading bar: a fill image from 0 to 1. With m_FakeTime it also fills itself over
// FakeLaudingScreenTime and hides when full; without it only LoadingScene moves it.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
}

namespace ZandorSDKSlim {

class FakeLoadingScreen : public engine::Component {
 public:
  engine::Ref<engine::Image> m_LoadingBar;  // filled image
  bool m_FakeTime = true;

  void OnEnable() override;
  void SetProgress(float i_Progress);
  void FinishCallBack();
  float Progress() const;
};

}  // namespace ZandorSDKSlim
