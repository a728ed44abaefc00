#pragma once
// The holder of the rate-us popup on the managers root: the analytics hub reaches the popup
// through it.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <memory>

namespace ZandorSDKSlim {

class RateUsPopUp;
struct RateUsPopupSchema;

class InteractionManager : public engine::Component {
 public:
  engine::Ref<RateUsPopUp> RateUsPopup;
  // The look to copy into the popup while authoring; no run-time behaviour reads it.
  std::shared_ptr<const RateUsPopupSchema> SelectedSchema;

  void ShowRateUsPopup();
  void CloseRateUsPopup();

  // The popup of the managers root's holder, else of the first holder in the loaded scenes;
  // null when there is none.
  static RateUsPopUp* FindRateUsPopup();
};

}  // namespace ZandorSDKSlim
