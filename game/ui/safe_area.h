#pragma once
// The top of the screen a notch or status bar covers, and the widgets that stay below it. The
// band is the larger of what the platform reports (engine::Screen::SafeAreaTop) and the HUD
// group's SafeAreaTop, which lets a desktop or a test lay the interface out for a notched phone.
#include "engine/core/component.h"

namespace engine {
class RectTransform;
}

// Unit: pixels from the top edge.
int SafeAreaTopPixels();

// Keeps a top-anchored rectangle below the band: it moves down (or, for a rectangle stretched
// between the bottom and the top, gives up its top edge) by the band's height in canvas units,
// and follows the band when it changes.
class SafeTopFollower : public engine::Component {
 public:
  enum class eMode { Move, ShrinkTop };

  eMode Mode = eMode::Move;
  // Where the rectangle sits with no band: its anchored y (Move) or its top offset (ShrinkTop).
  float RestY = 0.0f;  // unit: canvas units

  void OnEnable() override;
  void LateUpdate() override;
  // Lays the rectangle out for the band now.
  void Apply();

 private:
  float m_Applied = -1.0f;  // the band last laid out for, in canvas units
};

// Adds a follower to i_Rect, taking its present layout as the rest position.
SafeTopFollower& KeepBelowSafeTop(engine::RectTransform& i_Rect,
                                  SafeTopFollower::eMode i_Mode = SafeTopFollower::eMode::Move);
