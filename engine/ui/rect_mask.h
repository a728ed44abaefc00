#pragma once
// Clips the elements below to this rectangle's screen bounds (scroll lists in the shop).
// A rotated mask clips to its axis-aligned bounds. Hit testing respects the clip too.
#include "engine/core/component.h"

namespace engine {

class RectMask : public Component {
 public:
  void OnEnable() override { MarkDirty(); }
  void OnDisable() override { MarkDirty(); }

 private:
  void MarkDirty() const;
};

}  // namespace engine
