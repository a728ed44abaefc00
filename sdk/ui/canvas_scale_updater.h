#pragma once
// Adapts the interface scaler to the screen's aspect ratio (width ÷ height): a tall phone
// matches the width (0), a 16:9 phone sits half-way (0.5), a 3:4 tablet matches the height (1),
// blending linearly in between. CanvasScaleUpdater does it once at its first frame;
// DynamicCanvasScaler every frame the camera's pixel size changes.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace ZandorSDKSlim::UI {

class AspectCanvasScalerBase : public engine::Component {
 public:
  engine::Ref<engine::CanvasScaler> m_CanvasScaler;
  float m_MinAspect = 0.f;
  float m_MaxAspect = 0.f;
  float m_MaxAspectIpad = 0.f;
  int m_LastWidth = 0;   // unit: pixels
  int m_LastHeight = 0;  // unit: pixels
  engine::Ref<engine::Camera> m_Camera;

  // Above i_Max: 0.5 + 0.5 × (where i_Aspect lies between i_Max and i_MaxIpad); otherwise
  // 0.5 × (where it lies between i_Min and i_Max); positions clamped to 0…1.
  static float MatchForAspect(float i_Aspect, float i_Min, float i_Max, float i_MaxIpad);

  // Sets the match when the camera's pixel size differs from the last seen one; true if it did.
  // Without a camera the screen's size stands in for it.
  bool UpdateMatch();
};

// Every frame, with the main camera; its aspect range comes from the scene.
class DynamicCanvasScaler : public AspectCanvasScalerBase {
 public:
  void Update() override;
};

// Once at its first frame; takes the main camera and the scaler on its own object when unset.
class CanvasScaleUpdater : public AspectCanvasScalerBase {
 public:
  CanvasScaleUpdater() {
    m_MinAspect = 0.4618227f;
    m_MaxAspect = 0.5622189f;
    m_MaxAspectIpad = 0.75f;
  }
  void Start() override;
};

}  // namespace ZandorSDKSlim::UI
