#pragma once
// A layer inside a scaled canvas whose units are screen pixels: it covers the screen from the
// bottom-left corner at the inverse of the canvas scale. The joystick lives in one, because its
// size is given in pixels (a fraction of the screen width) and its knob is placed at pixels.
#include "engine/core/component.h"

class PixelLayer : public engine::Component {
 public:
  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply();
  float m_AppliedScale = 0.f;
  float m_AppliedWidth = 0.f;
  float m_AppliedHeight = 0.f;
};
