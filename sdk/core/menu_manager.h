#pragma once
// The screen manager: reaches the screens of the registry by key and keeps the scene-object names
// of the screens that are open (their opening finished, their closing not yet). A game reset
// clears that list and puts every registered screen back to its reset state.
//
// Screens are registered under their scene object's name (see MenuScreensRefs), so two screens of
// the same class are both reachable.
#include "sdk/core/execution_order_base.h"
#include "sdk/core/singleton.h"

#include <string>
#include <string_view>
#include <vector>

namespace ZandorSDKSlim::MenuManagerV1 {

class MenuScreensRefs;
class MenuScreenBase;

class MenuManagerBase : public Singleton<MenuManagerBase> {
 public:
  static constexpr ExecutionOrderAttribute k_ExecutionOrder{eExecutionOrderBase::MenuManager};

  // Set by the registry when it wakes.
  engine::Ref<ZandorSDKSlim::MenuManagerV1::MenuScreensRefs> MenuScreensRefs;
  // Scene-object names of the open screens, each at most once.
  std::vector<std::string> OpenedScreens;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  // By key; an unknown key or a missing registry does nothing.
  void OpenMenuScreen(std::string_view i_MenuScreen);
  void CloseMenuScreen(std::string_view i_MenuScreen);
  void CloseAll();
  // False for a key that is not registered.
  bool IsScreenOpened(std::string_view i_MenuScreen) const;

  virtual void OnCoreLoop_Reset();
  virtual void OnMenu_ScreenOpenStart(MenuScreenBase& i_Screen);
  virtual void OnMenu_ScreenOpenEnd(MenuScreenBase& i_Screen);
  virtual void OnMenu_ScreenCloseStart(MenuScreenBase& i_Screen);
  virtual void OnMenu_ScreenCloseEnd(MenuScreenBase& i_Screen);

 private:
  MenuScreenBase* Find(std::string_view i_MenuScreen) const;
  engine::EventHandlerId m_ResetHandler = 0;
};

class MenuManager : public MenuManagerBase {};

}  // namespace ZandorSDKSlim::MenuManagerV1
