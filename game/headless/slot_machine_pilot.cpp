/*
 * Makes one slot machine decision per call, from what is on screen and not from a stored step. Act
 * opens the machine after a win, and once the panel is active InMachine works down an order of
 * priority: wait for a spin or video, deal with a prize window, spin, take the video, leave. Each
 * choice is reached only when those before it do not apply.
 */
#include "game/headless/slot_machine_pilot.h"

#include "sdk/ads/ads_manager.h"
#include "sdk/core/game_manager_base.h"
#include "sdk/slot_machine/one_more_controller.h"
#include "sdk/slot_machine/slot_machine_buttons.h"
#include "sdk/slot_machine/slot_machine_manager.h"
#include "sdk/slot_machine/slot_machine_panel.h"
#include "sdk/slot_machine/slot_prize_window.h"
#include "sdk/ui/extended_button.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace {

namespace SM = ZandorSDKSlim::Assets::SlotMachine;
using ZandorSDKSlim::UI::ExtendedButton;

// A visit that has not ended by then is ended by the exit. unit: s of game time.
constexpr double k_VisitLimit = 90.0;

// The centre of a button a player could press now.
bool Pressable(const ExtendedButton* i_Button, glm::vec2& o_Point) {
  if (!i_Button || !i_Button->IsActiveAndEnabled() || !i_Button->Interactable()) return false;
  auto* rect = dynamic_cast<engine::RectTransform*>(&i_Button->GetTransform());
  if (!rect) return false;
  o_Point = rect->WorldRect().Center();
  return true;
}

SM::SlotMachinePanelBase* Panel(SM::SlotMachineManager& i_Manager) {
  return dynamic_cast<SM::SlotMachinePanelBase*>(i_Manager.SlotMachinePanel.Get());
}

}  // namespace

// The handler captures this, so the destructor has to remove it; a copied pilot would share the
// handler id, hence the deleted copies.
SlotMachinePilot::SlotMachinePilot() {
  m_WinHandler = ZandorSDKSlim::GameManagerBase::OnLevelCompleted.Add([this] { m_WonLevel = true; });
}

SlotMachinePilot::~SlotMachinePilot() { ZandorSDKSlim::GameManagerBase::OnLevelCompleted.Remove(m_WinHandler); }

bool SlotMachinePilot::Act(const Tap& i_Tap) {
  if (SM::SlotMachineManager::IsInstanceNull()) return false;
  SM::SlotMachineManager& manager = *SM::SlotMachineManager::Instance();
  SM::SlotMachinePanelBase* panel = Panel(manager);
  if (!panel) return false;
  if (panel->GetGameObject().ActiveInHierarchy()) {
    // The visit's clock starts at the first call that sees the panel active, not at the tap that
    // opened it.
    if (!m_Visiting) {
      m_Visiting = true;
      m_VisitStart = engine::Time::ElapsedTime();
    }
    return InMachine(i_Tap);
  }
  // Cleared whenever the panel is closed, which allows one video per visit.
  m_Visiting = false;
  m_TookVideo = false;
  // After a claimed win, on the start screen, with a free spin ready.
  if (!m_WonLevel || !manager.CanOpen() || manager.TimerSecCount() > 0) return false;
  auto* open = engine::World::Current().FindObjectOfType<SM::SlotMachineOpenButton>();
  glm::vec2 point;
  if (!open || !Pressable(open->Button.Get(), point)) return false;
  // Spent only when the tap is made, so a win is remembered until a free spin is ready and the
  // button can be pressed.
  m_WonLevel = false;
  i_Tap(point);
  return true;
}

bool SlotMachinePilot::InMachine(const Tap& i_Tap) {
  SM::SlotMachineManager& manager = *SM::SlotMachineManager::Instance();
  // Dereferenced without a check because Act has already found the manager and its panel.
  SM::SlotMachinePanelBase& panel = *Panel(manager);
  glm::vec2 point;
  // A rewarded video on screen, a spin running or a window closing: wait.
  const bool videoOnScreen = !ZandorSDKSlim::AdsManager::IsInstanceNull() &&
                             ZandorSDKSlim::AdsManager::Instance()->IsRewardVideoOnScreen();
  if (panel.IsSpinning() || videoOnScreen) return true;
  for (const auto& [type, ref] : panel.Screens) {
    SM::SlotPrizeWindowBase* window = ref.Get();
    if (!window || !window->GetGameObject().ActiveInHierarchy()) continue;
    // While the window cannot be claimed yet the call still returns true, so the buttons of the
    // panel are not tapped while it is open.
    if (window->CloseButtonWorking() && Pressable(window->ClaimButton.Get(), point)) i_Tap(point);
    return true;
  }
  // Past the limit only spinning and the video are skipped. With a start at 100, a spin may still
  // begin at 190 but not at 190.02; a running spin or an open prize window is still finished
  // first.
  const bool overdue = engine::Time::ElapsedTime() - m_VisitStart > k_VisitLimit;
  if (!overdue) {
    if (SM::SpinButton* spin = panel.m_SpinButton.Get(); spin && Pressable(spin->Button.Get(), point)) {
      i_Tap(point);
      return true;
    }
    SM::OneMoreController* offer = panel.m_OneMoreController.Get();
    const bool ready = !ZandorSDKSlim::AdsManager::IsInstanceNull() &&
                       ZandorSDKSlim::AdsManager::Instance()->IsRewardVideoLoaded();
    if (!m_TookVideo && offer && ready && Pressable(offer->m_OneMoreRVButton.Get(), point)) {
      m_TookVideo = true;
      i_Tap(point);
      return true;
    }
  }
  if (Pressable(panel.m_NoThanksButton.Get(), point)) i_Tap(point);
  return true;
}
