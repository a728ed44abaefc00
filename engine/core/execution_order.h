#pragma once
// Per-class execution order: a class declares
//   static constexpr engine::ExecutionOrderAttribute k_ExecutionOrder{-70};
// and the engine runs its creation, enable, first-frame and per-frame hooks in ascending order
// within each phase. A class without the declaration has 0; a subclass inherits its base's.
namespace engine {

struct ExecutionOrderAttribute {
  int ExecutionOrder = 0;
};

template <class T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::k_ExecutionOrder.ExecutionOrder; }) {
    return T::k_ExecutionOrder.ExecutionOrder;
  } else {
    return 0;
  }
}

}  // namespace engine
