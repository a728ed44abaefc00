/*
 * Switching the mask on or off marks the root canvas, if any, for a rebuild.
 */
#include "engine/ui/rect_mask.h"

#include "engine/ui/canvas.h"

namespace engine {

void RectMask::MarkDirty() const {
  if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform()))
    if (Canvas* canvas = rect->RootCanvas()) canvas->SetDirty();
}

}  // namespace engine
