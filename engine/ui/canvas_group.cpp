/*
 * Stores a subtree's settings and passes on their changes: each one marks the root canvas for
 * redrawing, and those that can affect interactability also invalidate cached group checks.
 */
#include "engine/ui/canvas_group.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace engine {

namespace {
void MarkDirty(const Component& i_Component) {
  // A group outside any canvas, or on an object without a RectTransform, has nothing to mark.
  if (auto* rect = dynamic_cast<RectTransform*>(&i_Component.GetTransform()))
    if (Canvas* canvas = rect->RootCanvas()) canvas->SetDirty();
}
}  // namespace

void CanvasGroup::Changed(bool i_Structural) {
  // Buttons cache whether their groups let them interact; a new version invalidates that.
  if (i_Structural) RectTransform::BumpHierarchyVersion();
  MarkDirty(*this);
}

void CanvasGroup::SetAlpha(float i_Alpha) {
  const float alpha = std::clamp(i_Alpha, 0.0f, 1.0f);
  // Compared after clamping, so setting 1.5 on a group already at 1 causes no redraw.
  if (alpha == m_Alpha) return;
  m_Alpha = alpha;
  Changed(false);
}
void CanvasGroup::SetInteractable(bool i_Interactable) {
  if (i_Interactable == m_Interactable) return;
  m_Interactable = i_Interactable;
  Changed(true);
}
void CanvasGroup::SetBlocksRaycasts(bool i_Blocks) {
  m_BlocksRaycasts = i_Blocks;
  Changed(false);
}
void CanvasGroup::SetIgnoreParentGroups(bool i_Ignore) {
  m_IgnoreParentGroups = i_Ignore;
  Changed(true);
}

}  // namespace engine
