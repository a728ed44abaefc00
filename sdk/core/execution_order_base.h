#pragma once
// The execution-order values of the managers. A manager declares
//   static constexpr engine::ExecutionOrderAttribute k_ExecutionOrder{eExecutionOrderBase::GameManager};
// so the storage manager wakes before analytics, analytics before ads, ads before the game
// manager, and the camera runs after every other component in each phase.
#include "engine/core/execution_order.h"

namespace ZandorSDKSlim {

using ExecutionOrderAttribute = engine::ExecutionOrderAttribute;

struct eExecutionOrderBase {
  static constexpr int StorageManager = -300;
  static constexpr int AnalyticsManager = -200;
  static constexpr int AdsManager = -80;
  static constexpr int InputManager = -75;
  static constexpr int GameManager = -70;
  static constexpr int MenuManager = -60;
  static constexpr int MenuScreenRef = -55;
  static constexpr int SoundManager = -50;
  static constexpr int Animator = -10;
  static constexpr int CameraBehaviour = 100;
};

// The game's table; adds nothing.
struct eExecutionOrder : eExecutionOrderBase {};

}  // namespace ZandorSDKSlim
