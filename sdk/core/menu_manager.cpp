/*
 * Looks screens up by key in the registry and tracks which are open. Open and close requests go to
 * the screen, which reports back through the OnMenu_ callbacks, and only the two end callbacks
 * change OpenedScreens. The list therefore follows what screens report, not what was requested.
 */
#include "sdk/core/menu_manager.h"

#include "sdk/core/game_manager_base.h"
#include "sdk/core/menu_screen_base.h"
#include "sdk/core/menu_screens_refs.h"

#include <algorithm>

namespace ZandorSDKSlim::MenuManagerV1 {

void MenuManagerBase::OnEnable() {
  Singleton::OnEnable();
  m_ResetHandler = GameManagerBase::OnGameReset.Add([this] { OnCoreLoop_Reset(); });
}

void MenuManagerBase::Start() { Singleton::Start(); }

void MenuManagerBase::OnDisable() {
  Singleton::OnDisable();
  // The handler captures this, so it must be removed while the manager still exists. OnEnable adds
  // it again and stores a new id.
  GameManagerBase::OnGameReset.Remove(m_ResetHandler);
  m_ResetHandler = 0;
}

// Null covers both a registry that is not set and an unknown key, so callers need a single check.
MenuScreenBase* MenuManagerBase::Find(std::string_view i_MenuScreen) const {
  const MenuManagerV1::MenuScreensRefs* refs = MenuScreensRefs.Get();
  return refs ? refs->Find(i_MenuScreen) : nullptr;
}

void MenuManagerBase::OpenMenuScreen(std::string_view i_MenuScreen) {
  if (MenuScreenBase* screen = Find(i_MenuScreen)) screen->Open();
}

void MenuManagerBase::CloseMenuScreen(std::string_view i_MenuScreen) {
  if (MenuScreenBase* screen = Find(i_MenuScreen)) screen->Close();
}

void MenuManagerBase::CloseAll() {
  const MenuManagerV1::MenuScreensRefs* refs = MenuScreensRefs.Get();
  if (!refs) return;
  // A screen's close may reach the registry again: walk a copy.
  const auto screens = refs->MenuScreenList;
  for (const auto& [key, screen] : screens)
    if (MenuScreenBase* s = screen.Get()) s->Close();
}

bool MenuManagerBase::IsScreenOpened(std::string_view i_MenuScreen) const {
  const MenuScreenBase* screen = Find(i_MenuScreen);
  if (!screen) return false;
  // The list holds object names, so the key is first resolved to its screen and that screen's name
  // is compared. A screen still in its opening phase counts as closed.
  return std::ranges::find(OpenedScreens, screen->GetGameObject().Name()) != OpenedScreens.end();
}

void MenuManagerBase::OnCoreLoop_Reset() {
  // MenuScreenBase::Reset switches the object without calling the close callbacks, so the list has
  // to be emptied here. A screen that stays visible after the reset is therefore not listed as
  // open.
  OpenedScreens.clear();
  const MenuManagerV1::MenuScreensRefs* refs = MenuScreensRefs.Get();
  if (!refs) return;
  const auto screens = refs->MenuScreenList;
  for (const auto& [key, screen] : screens)
    if (MenuScreenBase* s = screen.Get()) s->Reset();
}

void MenuManagerBase::OnMenu_ScreenOpenStart(MenuScreenBase&) {}

void MenuManagerBase::OnMenu_ScreenOpenEnd(MenuScreenBase& i_Screen) {
  // Opened twice is still open once: one close must report it closed.
  const std::string& name = i_Screen.GetGameObject().Name();
  if (std::ranges::find(OpenedScreens, name) == OpenedScreens.end()) OpenedScreens.push_back(name);
}

void MenuManagerBase::OnMenu_ScreenCloseStart(MenuScreenBase&) {}

void MenuManagerBase::OnMenu_ScreenCloseEnd(MenuScreenBase& i_Screen) {
  // Closing a screen that is not listed changes nothing, which lets CloseAll close every
  // registered screen, open or not.
  std::erase(OpenedScreens, i_Screen.GetGameObject().Name());
}

}  // namespace ZandorSDKSlim::MenuManagerV1
