#pragma once
// Development shortcuts on the keyboard: R resets the game (Left Shift + R the level), E and Q
// step the stored level up and down.
#include "sdk/core/execution_order_base.h"
#include "sdk/core/singleton.h"

namespace ZandorSDKSlim {

class InputManager : public Singleton<InputManager> {
 public:
  static constexpr ExecutionOrderAttribute k_ExecutionOrder{eExecutionOrderBase::InputManager};

  void Update() override;
  // The HUD's "Input" button forwards its press and release here; nothing happens.
  void InputDown() {}
  void InputUp() {}
};

}  // namespace ZandorSDKSlim
