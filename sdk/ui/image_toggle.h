#pragma once
// A two-picture toggle: exactly one of its two pictures is shown, by state.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace ZandorSDKSlim::UI {

class ImageToggle : public engine::Component {
 public:
  bool m_State = false;
  engine::Ref<engine::Image> OnImage;
  engine::Ref<engine::Image> OffImage;

  void Toggle() { Set(!m_State); }
  // OffImage's object is active exactly when i_State is false, OnImage's when it is true.
  void Set(bool i_State);
};

}  // namespace ZandorSDKSlim::UI
