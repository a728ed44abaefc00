#pragma once
// Keeps an interface element above the banner: while a banner shows, the element rises by the
// banner's height in its canvas's units (a rectangle stretched over the screen gives up the
// strip at its bottom instead), and it comes back when the banner goes. Moves are relative, so
// the element's own layout and animations keep working around them.
#include "engine/core/component.h"

namespace ZandorSDKSlim {

class KeepAboveBanner : public engine::Component {
 public:
  // How far the element is raised now; unit: canvas units.
  float AppliedLift() const { return m_Applied; }
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Lift(float i_Target);
  float m_Applied = 0.0f;
};

}  // namespace ZandorSDKSlim
