/*
 * Setters that change the drawn colour return early on an equal value, so repeating one costs no
 * canvas rebuild. SetDirty finds the root canvas through the RectTransform and does nothing when
 * either is absent.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"

namespace engine {

void Graphic::SetColor(const glm::vec4& i_Color) {
  if (m_Color == i_Color) return;
  m_Color = i_Color;
  SetDirty();
}

// No rebuild here, since the flag changes no quad.
void Graphic::SetRaycastTarget(bool i_Target) { m_RaycastTarget = i_Target; }

void Graphic::SetTintColor(const glm::vec4& i_Tint) {
  if (m_Tint == i_Tint) return;
  m_Tint = i_Tint;
  SetDirty();
}

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

void Graphic::SetDirty() const {
  if (const RectTransform* rect = GetRectTransform())
    if (Canvas* canvas = rect->RootCanvas()) canvas->SetDirty();
}

bool Graphic::Raycast(glm::vec2 i_ScreenPoint) const {
  const RectTransform* rect = GetRectTransform();
  return rect && rect->ContainsScreenPoint(i_ScreenPoint);
}

}  // namespace engine
