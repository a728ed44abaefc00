#pragma once
// The registry of menu screens, on the parent object of all screens. When it wakes it tells the
// screen manager and registers every screen below it, inactive ones included, in hierarchy
// order, under the screen's scene-object name. Keys are unique: a second screen whose object has
// the same name is not registered (a warning names it), and operations by that key reach the
// first.
#include "sdk/core/execution_order_base.h"

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZandorSDKSlim::MenuManagerV1 {

class MenuScreenBase;

class MenuScreensRefs : public engine::Component {
 public:
  static constexpr ExecutionOrderAttribute k_ExecutionOrder{eExecutionOrderBase::MenuScreenRef};

  // The direct children's screens, filled by reloadScreensList (a set-up tool).
  std::vector<engine::Ref<MenuScreenBase>> ScreensList;
  engine::Ref<MenuScreenBase> m_Screen;  // kept for the scene tools; nothing reads it
  // The registry, in registration order.
  std::vector<std::pair<std::string, engine::Ref<MenuScreenBase>>> MenuScreenList;

  void Awake() override;

  // Adds the pair unless the key is taken; returns whether it was added.
  bool AddScreen(const std::string& i_Name, MenuScreenBase* i_MenuScreenBase);
  MenuScreenBase* Find(std::string_view i_Name) const;

  // Scene set-up tools, no run-time callers.
  void HideAllScreens();
  void reloadScreensList();
};

}  // namespace ZandorSDKSlim::MenuManagerV1
