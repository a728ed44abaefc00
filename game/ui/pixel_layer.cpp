/*
 * Re-lays out its rect only when the canvas scale or screen size differs from the values last
 * applied, so most frames cost just a comparison.
 */
#include "game/ui/pixel_layer.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

void PixelLayer::Apply() {
  auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
  engine::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
  if (!canvas) return;
  const float scale = canvas->ScaleFactor();
  const glm::vec2 screen = canvas->ScreenSize();
  if (scale == m_AppliedScale && screen.x == m_AppliedWidth && screen.y == m_AppliedHeight) return;
  m_AppliedScale = scale;
  m_AppliedWidth = screen.x;
  m_AppliedHeight = screen.y;
  rect->SetAnchors({0.f, 0.f}, {0.f, 0.f});
  rect->SetPivot({0.f, 0.f});
  rect->SetAnchoredPosition({0.f, 0.f});
  rect->SetSizeDelta(screen);
  // At a canvas scale of 2 this is 0.5, which makes one local unit one pixel.
  rect->SetLocalScale({1.f / scale, 1.f / scale, 1.f});
}
