/*
 * Carries a screen through opening and closing as a chain: start callback, animation step, end
 * callback. The manager is told at both ends, and here the whole chain runs within the one call to
 * Open or Close. Without a manager the object is still switched on or off.
 */
#include "sdk/core/menu_screen_base.h"

#include "sdk/core/menu_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace ZandorSDKSlim::MenuManagerV1 {

namespace {
bool WorldRuns() { return engine::World::CurrentOrNull() != nullptr; }
}  // namespace

void MenuScreenBase::Open() { OnScreenOpenStart(); }

void MenuScreenBase::OnScreenOpenStart() {
  if (MenuManagerBase* manager = MenuManagerBase::Instance()) manager->OnMenu_ScreenOpenStart(*this);
  OpenAnim();
}

// OnScreenOpenEnd is what gets the screen listed as open, so the animation step must end by
// calling it. CloseAnim has the same duty toward OnScreenCloseEnd.
void MenuScreenBase::OpenAnim() {
  GetGameObject().SetActive(true);
  OnScreenOpenEnd();
}

void MenuScreenBase::OnScreenOpenEnd() {
  if (MenuManagerBase* manager = MenuManagerBase::Instance()) manager->OnMenu_ScreenOpenEnd(*this);
}

void MenuScreenBase::Close() { OnScreenCloseStart(); }

void MenuScreenBase::OnScreenCloseStart() {
  if (MenuManagerBase* manager = MenuManagerBase::Instance()) manager->OnMenu_ScreenCloseStart(*this);
  CloseAnim();
}

void MenuScreenBase::CloseAnim() {
  GetGameObject().SetActive(false);
  OnScreenCloseEnd();
}

void MenuScreenBase::OnScreenCloseEnd() {
  if (MenuManagerBase* manager = MenuManagerBase::Instance()) manager->OnMenu_ScreenCloseEnd(*this);
}

// Does nothing when there is no current world, unlike Open itself.
void MenuScreenBase::OpenDebug() {
  if (WorldRuns()) Open();
}

void MenuScreenBase::CloseDebug() {
  if (WorldRuns()) Close();
}

// Bypasses the open and close chain, so the manager gets no callback; its own reset clears the
// list beforehand.
void MenuScreenBase::Reset() { GetGameObject().SetActive(!HideOnReset); }

}  // namespace ZandorSDKSlim::MenuManagerV1
