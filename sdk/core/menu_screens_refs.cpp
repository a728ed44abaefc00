/*
 * Builds a lookup from object name to screen and answers queries against it. Awake fills the
 * registry through AddScreen, which relies on Find to detect taken names. ScreensList is a
 * separate list that the registry never reads: reloadScreensList rebuilds it and HideAllScreens
 * works on it alone.
 */
#include "sdk/core/menu_screens_refs.h"

#include "sdk/core/menu_manager.h"
#include "sdk/core/menu_screen_base.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace ZandorSDKSlim::MenuManagerV1 {

void MenuScreensRefs::Awake() {
  if (MenuManagerBase* manager = MenuManagerBase::Instance()) manager->MenuScreensRefs = this;
  std::vector<MenuScreenBase*> screens;
  GetGameObject().GetComponentsInChildren<MenuScreenBase>(screens, true);
  for (MenuScreenBase* screen : screens) AddScreen(screen->GetGameObject().Name(), screen);
}

bool MenuScreensRefs::AddScreen(const std::string& i_Name, MenuScreenBase* i_MenuScreenBase) {
  // Find skips entries whose screen no longer exists, so the name of a destroyed screen can be
  // registered again; the dead entry stays in the list.
  if (Find(i_Name)) {
    engine::Log::Warning("MenuScreensRefs: a second screen named '{}' is not registered; give each screen its own name",
                         i_Name);
    return false;
  }
  MenuScreenList.emplace_back(i_Name, i_MenuScreenBase);
  return true;
}

MenuScreenBase* MenuScreensRefs::Find(std::string_view i_Name) const {
  for (const auto& [key, screen] : MenuScreenList)
    if (key == i_Name && screen) return screen.Get();
  return nullptr;
}

void MenuScreensRefs::HideAllScreens() {
  for (const auto& screen : ScreensList)
    if (MenuScreenBase* s = screen.Get()) s->GetGameObject().SetActive(false);
}

// Looks at direct children only, unlike Awake, which searches the whole subtree. A child without a
// screen still takes a slot, and HideAllScreens skips such empty references.
void MenuScreensRefs::reloadScreensList() {
  ScreensList.clear();
  engine::GameObject& self = GetGameObject();
  for (size_t i = 0, n = self.ChildCount(); i < n; ++i)
    ScreensList.emplace_back(self.ChildObject(i)->GetComponent<MenuScreenBase>());
}

}  // namespace ZandorSDKSlim::MenuManagerV1
