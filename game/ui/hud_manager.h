#pragma once
// The head-up display's press button ("Input"): its press and release go to the SDK input
// manager, whose matching operations do nothing yet.
#include "sdk/core/singleton.h"
#include "sdk/ui/extended_button.h"

#include "engine/core/event.h"
#include "engine/core/object.h"

class HUDManager : public ZandorSDKSlim::Singleton<HUDManager> {
 public:
  engine::Ref<ZandorSDKSlim::UI::ExtendedButton> InputButton;

  void OnEnable() override;
  void OnDisable() override;
  void InputDown(const engine::PointerEventData& i_Event);
  void InputUp(const engine::PointerEventData& i_Event);

  // Set-up action: the extended button on the descendant named "Input".
  void SetReferences();

 private:
  engine::EventHandlerId m_DownHandler = 0;
  engine::EventHandlerId m_UpHandler = 0;
};
