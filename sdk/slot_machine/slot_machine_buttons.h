#pragma once
// The machine's small companions: the spin button, the button that opens the machine from the
// menus, and the badge telling the player a free spin is ready.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace ZandorSDKSlim::Animation {
class MenuAnimator;
}
namespace ZandorSDKSlim::UI {
class ExtendedButton;
}

namespace ZandorSDKSlim::Assets::SlotMachine {

class SpinButton : public engine::Component {
 public:
  engine::Ref<UI::ExtendedButton> Button;
  engine::Ref<Animation::MenuAnimator> MenuAnimator;
};

// While enabled, a press opens the machine.
class SlotMachineOpenButton : public engine::Component {
 public:
  engine::Ref<UI::ExtendedButton> Button;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::EventHandlerId m_Handler = 0;
};

// Shows m_Root while a free spin is ready (0 s or less left): at the first frame, every second
// and on every game reset while enabled.
class HaveSpin : public engine::Component {
 public:
  engine::Ref<engine::GameObject> m_Root;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void SetHide() { updateState(); }
  void updateState();

 private:
  engine::Routine EverySecond();
  engine::EventHandlerId m_ResetHandler = 0;
  bool m_Started = false;
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine
