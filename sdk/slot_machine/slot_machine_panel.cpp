/*
 * Drives the machine screen as a chain of routines: a press starts the reels, one routine halts
 * them in turn, and the next compares what they show, then opens a prize window or offers another
 * spin. The chain shares m_IsSpinning, which is set as the spin starts and cleared before the
 * outcome is shown or when the screen is disabled; leaving and the timer's end are ignored while
 * it is set. The screen has to be opened once before a spin can start, because the first opening
 * initialises the reels. On a win the prize is paid before its window is shown.
 */
#include "sdk/slot_machine/slot_machine_panel.h"

#include "sdk/slot_machine/one_more_controller.h"
#include "sdk/slot_machine/slot_haptics.h"
#include "sdk/slot_machine/slot_light.h"
#include "sdk/slot_machine/slot_line.h"
#include "sdk/slot_machine/slot_machine_buttons.h"
#include "sdk/slot_machine/slot_prize_window.h"

#include "sdk/analytics/analytics_manager.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/ui/extended_button.h"
#include "sdk/ui/menu_animator.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"

#include <algorithm>
#include <string>

namespace ZandorSDKSlim::Assets::SlotMachine {
namespace {

// Accepts null, so callers can pass a reference's target straight in and an unset scene reference
// is skipped.
void SetActive(engine::GameObject* i_Object, bool i_Active) {
  if (i_Object) i_Object->SetActive(i_Active);
}

// Goes from a component reference to its object, passing null through, so the result can be handed
// to SetActive unchecked.
template <class T>
engine::GameObject* ObjectOf(const engine::Ref<T>& i_Ref) {
  T* component = i_Ref.Get();
  return component ? &component->GetGameObject() : nullptr;
}

}  // namespace

// Asks whether the instance exists before fetching it; callers have to handle null.
SlotMachineManager* SlotMachinePanelBase::Manager() const {
  return SlotMachineManager::IsInstanceNull() ? nullptr : SlotMachineManager::Instance();
}

// Unlike Manager, this dereferences the instance without a test, so a manager must exist on every
// path that gets here.
SlotMachineData& SlotMachinePanelBase::Data() const { return SlotMachineManager::Instance()->GetData(); }

// Keeps the handler ids so that OnDisable can take off exactly what was added here. Without that
// pairing, a second enabling would leave two handlers and one press would call Spin twice.
void SlotMachinePanelBase::OnEnable() {
  if (UI::ExtendedButton* noThanks = m_NoThanksButton.Get())
    m_NoThanksHandler = noThanks->onDown.Add([this] { NoThanksButtonDown(); });
  if (SpinButton* spin = m_SpinButton.Get(); spin && spin->Button)
    m_SpinHandler = spin->Button->onDown.Add([this] { Spin(); });
}

void SlotMachinePanelBase::OnDisable() {
  if (UI::ExtendedButton* noThanks = m_NoThanksButton.Get()) noThanks->onDown.Remove(m_NoThanksHandler);
  if (SpinButton* spin = m_SpinButton.Get(); spin && spin->Button) spin->Button->onDown.Remove(m_SpinHandler);
  m_NoThanksHandler = m_SpinHandler = 0;
  // Its routines ended with it.
  m_IsSpinning = false;
}

// ---- Opening and leaving ----------------------------------------------------------------------

float SlotMachinePanelBase::MachineScale(const glm::vec2& i_ScalePerAspect, float i_ScreenWidth, float i_ScreenHeight) {
  // A width of zero falls back to the low ratio, which avoids the division and ends in the x
  // scale.
  const float ratio = i_ScreenWidth > 0.f ? i_ScreenHeight / i_ScreenWidth : k_AspectRatioLow;
  // Turns the ratio into a 0 to 1 position between the two limits; screens outside them get the
  // nearer end. For 1000 x 2000 the ratio is 2.0 and t is 0.2223 / 0.3873, about 0.574, so scales
  // of 1.0 and 0.8 give about 0.885.
  const float t = std::clamp((ratio - k_AspectRatioLow) / (k_AspectRatioHigh - k_AspectRatioLow), 0.f, 1.f);
  return i_ScalePerAspect.x + (i_ScalePerAspect.y - i_ScalePerAspect.x) * t;
}

void SlotMachinePanelBase::Open() {
  SlotMachineManager* manager = Manager();
  if (!manager) return;
  GetGameObject().SetActive(true);
  const SlotMachineData& data = Data();
  // The jackpot changes after every prize, so the label is refreshed at every opening.
  if (engine::Text* text = PrizeText.Get()) text->SetText(std::to_string(data.WinData.CoinAmount));
  // Reels are initialised on the first opening only. This has to come before StopPulseAnim below,
  // which does nothing until m_Init is set, as do Spin and TimerFinished.
  if (!m_Init) {
    for (const auto& line : m_SlotLines)
      if (SlotLine* reel = line.Get()) reel->Init();
    m_Init = true;
  }
  if (HideInterfaceLayers) HideInterfaceLayers();
  // Switching off first matters when the body is already active: activating it again would change
  // nothing, and the show animations would not replay.
  SetActive(SlotMachinePanel.Get(), false);
  SetActive(SlotMachinePanel.Get(), true);
  if (manager->TimerSecCount() <= 0) ShowSpinButton();
  else ShowOneMoreButton();
  StopPulseAnim();
  if (engine::Transform* scaler = m_MachineScaler.Get()) {
    const float s = MachineScale(data.MachineScalerPerAspectRatio, static_cast<float>(engine::Screen::Width()),
                                 static_cast<float>(engine::Screen::Height()));
    scaler->SetLocalScale(glm::vec3(s));
  }
}

void SlotMachinePanelBase::Close() { GetGameObject().SetActive(false); }

void SlotMachinePanelBase::NoThanksButtonDown() {
  // A running spin can't be left, so its outcome is always reached before the exit works.
  if (m_IsSpinning) return;
  StartRoutine(Leave());
}

engine::Routine SlotMachinePanelBase::Leave() {
  float longest = -1.f;
  // All hide animations run side by side, so the wait is the longest one and not the sum: 0.3, 0.5
  // and 0.4 s give 0.5 s. Inactive animators are skipped and can't lengthen it.
  for (const auto& ref : m_AllMenuAnimators) {
    Animation::MenuAnimator* animator = ref.Get();
    if (!animator || !animator->GetGameObject().ActiveInHierarchy()) continue;
    animator->StartHideAnimation();
    longest = std::max(longest, animator->FullTimeHide());
  }
  // Called before the wait, so the start screen is requested while the machine is still hiding.
  if (ShowStartScreen) ShowStartScreen();
  // With no active animator longest stays at -1 and the screen closes without waiting.
  if (longest > 0.f) co_await engine::WaitUnscaled(longest);
  CloseAllPrizeScreens();
  // Comes last because disabling this object ends its routines, this one included.
  Close();
}

void SlotMachinePanelBase::CloseAllPrizeScreens() {
  // Windows are deactivated directly and not through their own Close, which would draw a new
  // jackpot and open the machine again.
  for (const auto& [type, window] : Screens) SetActive(ObjectOf(window), false);
}

// ---- Buttons ----------------------------------------------------------------------------------

void SlotMachinePanelBase::ShowSpinButton() {
  engine::GameObject* spin = ObjectOf(m_SpinButton);
  // Off and on again, so a button that is still active after its hide animation starts afresh.
  SetActive(spin, false);
  SetActive(spin, true);
  SetActive(ObjectOf(m_OneMoreController), false);
  HideNoThanksButton();
}

void SlotMachinePanelBase::ShowOneMoreButton() {
  SetActive(ObjectOf(m_SpinButton), false);
  engine::GameObject* offer = ObjectOf(m_OneMoreController);
  SetActive(offer, false);
  SetActive(offer, true);
  ShowNoThanksButton();
}

void SlotMachinePanelBase::ShowNoThanksButton() {
  // Ends a delay left from an earlier offer, so two of them can't run at once.
  m_NoThanksRoutine.Stop();
  SlotMachineManager* manager = Manager();
  const float delay = Data().DelayNoThanks;
  // The exit is held back only while the manager still allows one more spin. With no such spin, or
  // a delay of zero, it shows at once.
  if (delay > 0.f && manager && manager->CanHaveOneMoreSpin()) {
    SetActive(ObjectOf(m_NoThanksButton), false);
    m_NoThanksRoutine = StartRoutine(ShowNoThanksLater(delay));
  } else {
    SetActive(ObjectOf(m_NoThanksButton), true);
  }
}

engine::Routine SlotMachinePanelBase::ShowNoThanksLater(float i_Delay) {
  co_await engine::Wait(i_Delay);
  SetActive(ObjectOf(m_NoThanksButton), true);
}

void SlotMachinePanelBase::HideNoThanksButton() {
  // Stopping the routine matters as much as hiding the button: a pending delay would bring it back
  // later.
  m_NoThanksRoutine.Stop();
  SetActive(ObjectOf(m_NoThanksButton), false);
}

bool SlotMachinePanelBase::NoThanksShown() const {
  engine::GameObject* button = ObjectOf(m_NoThanksButton);
  return button && button->ActiveInHierarchy();
}

void SlotMachinePanelBase::StopPulseAnim() {
  if (!m_Init) return;
  for (const auto& line : m_SlotLines)
    if (SlotLine* reel = line.Get()) reel->StopPulseAnimation();
}

void SlotMachinePanelBase::SetSlotLightsSpeed(float i_TimeScale) {
  for (const auto& ref : m_SlotLights)
    if (SlotLight* light = ref.Get()) light->TimeScale = i_TimeScale;
}

// ---- The spin ---------------------------------------------------------------------------------

void SlotMachinePanelBase::Spin() {
  // The flag is set before OnSpinStarted is raised, so a listener that calls Spin again is turned
  // away.
  if (m_IsSpinning || !m_Init) return;
  m_IsSpinning = true;
  // Cleared at the start, so LastWin reads null during the spin and stays null after a loss.
  m_LastWin = nullptr;
  const SlotMachineData& data = Data();
  PlaySlotHaptic(data.SlotMachineItemLeverHaptic);
  OnSpinStarted.Raise();
  if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SlotMachineSpin();
  for (const auto& line : m_SlotLines)
    if (SlotLine* reel = line.Get()) reel->StartRun();
  if (engine::Animator* hand = m_HandAnimator.Get()) hand->SetTrigger(k_HandAnimatorAction);
  SetSlotLightsSpeed(k_SlotLightTimeScaleSpin);
  if (SpinButton* spin = m_SpinButton.Get(); spin && spin->MenuAnimator) spin->MenuAnimator->StartHideAnimation();
  // Spin returns here; the outcome arrives later through the routine.
  StartRoutine(SpinRoutine());
}

std::vector<const PrizeData*> SlotMachinePanelBase::DrawSpinTargets() {
  // Asks for one prize per reel. The list holds pointers, so the prize records must stay alive
  // until the spin has been paid out.
  return Data().DrawSpinTargets(static_cast<int>(m_SlotLines.size()), Shop::ShopManager::ShopsData());
}

engine::Routine SlotMachinePanelBase::SpinRoutine() {
  const SlotMachineData& data = Data();
  // The outcome is settled here, before the first reel stops; what follows only plays it out.
  const std::vector<const PrizeData*> targets = DrawSpinTargets();
  // Runs to the end of the shorter list, so neither index can pass its end.
  for (size_t k = 0; k < m_SlotLines.size() && k < targets.size(); ++k) {
    // The loop waits for each reel to rest before it goes on, so the delays add to the stopping
    // times. With delays of 0.5 s and a reel that needs 0.8 s to stop, the second reel is told to
    // stop at 1.8 s.
    co_await engine::Wait(data.GetStopDelay(static_cast<int>(k)));
    SlotLine* reel = m_SlotLines[k].Get();
    if (!reel) continue;
    // Stop only begins the slowdown; the reel's state is then polled once a frame until it rests.
    reel->Stop(*targets[k]);
    while (reel->State() != SlotLine::eState::Stop) co_await engine::NextFrame();
  }
  // Every reel pulses, win or lose, since the result is not compared yet. StopPulseAnim ends it at
  // the next opening or when the spin button returns.
  for (const auto& line : m_SlotLines)
    if (SlotLine* reel = line.Get()) reel->StartPulseAnimation();
  co_await engine::Wait(data.DelayAfterSpin());
  SetSlotLightsSpeed(k_SlotLightTimeScaleNormal);
  co_await SpinComplete();
}

engine::Routine SlotMachinePanelBase::SpinComplete() {
  SlotMachineManager* manager = Manager();
  const SlotMachineData& data = Data();
  SetActive(ObjectOf(m_OneMoreController), false);
  // A new cooldown starts only if the old one has run out. An extra spin taken with 40 s left
  // leaves those 40 s running.
  if (manager && manager->TimerSecCount() <= 0) manager->InitNewTimer();

  // The very prize on every reel: reels tell prizes apart by their names.
  const PrizeData* first = m_SlotLines.empty() || !m_SlotLines[0] ? nullptr : m_SlotLines[0]->Reward();
  // Comparing neighbours is enough, because equal names carry along the row. A, A, B passes at k =
  // 1 and fails at k = 2; a missing reel or reward counts as a loss.
  bool win = first != nullptr;
  for (size_t k = 1; win && k < m_SlotLines.size(); ++k) {
    const PrizeData* left = m_SlotLines[k - 1] ? m_SlotLines[k - 1]->Reward() : nullptr;
    const PrizeData* right = m_SlotLines[k] ? m_SlotLines[k]->Reward() : nullptr;
    win = left && right && left->Name == right->Name;
  }
  if (!win) {
    if (data.DelayAfterStopFail > 0.f) co_await engine::Wait(data.DelayAfterStopFail);
    m_IsSpinning = false;
    ShowOneMoreButton();
    co_return;
  }
  // Set before the delay, so LastWin already answers while the win is being shown.
  m_LastWin = first;
  if (data.DelayAfterStopWin > 0.f) co_await engine::Wait(data.DelayAfterStopWin);
  PlaySlotHaptic(data.SlotMachineItemWonHaptic);
  HideNoThanksButton();
  // Only the machine body's animators hide here, and nothing waits for them: the prize window
  // opens in the same step.
  for (const auto& ref : m_SlotMachinePanelMenuAnimators) {
    Animation::MenuAnimator* animator = ref.Get();
    if (animator && animator->GetGameObject().ActiveInHierarchy()) animator->StartHideAnimation();
  }
  // Cleared before the window opens, because OpenPrizeScreen may reopen the machine at once and
  // Spin has to work then.
  m_IsSpinning = false;
  OpenPrizeScreen(*first);
}

void SlotMachinePanelBase::OpenPrizeScreen(const PrizeData& i_Prize) {
  SlotMachineManager* manager = Manager();
  if (manager) manager->ReceivedGift();
  // Looks the type up with find, since indexing the map would add an empty entry. An entry whose
  // window is gone is treated like a missing one.
  auto found = Screens.find(i_Prize.PrizeType);
  SlotPrizeWindowBase* window = found == Screens.end() ? nullptr : found->second.Get();
  if (!window) {
    engine::Log::Error("SlotMachinePanel: no prize window for \"{}\" ({}); the machine opens again", i_Prize.Name,
                       ToString(i_Prize.PrizeType));
    if (manager) manager->Open();
    return;
  }
  // Granting comes first: the window's OnEnable displays the amount or item that GrantPrize
  // stored.
  window->GrantPrize(i_Prize);
  window->Open();
}

void SlotMachinePanelBase::TimerFinished() {
  // A timer that ends during a spin needs no action here, as SpinComplete then finds it at zero
  // and starts a new one.
  if (!m_Init || m_IsSpinning) return;
  ShowSpinButton();
  StopPulseAnim();
}

void SlotMachinePanelBase::OneMoreSpinReward() {
  // The manager is told first, then the spin button replaces the offer, even though the cooldown
  // may still be running.
  if (SlotMachineManager* manager = Manager()) manager->WatchedAds();
  ShowSpinButton();
  StopPulseAnim();
}

// ---- Set-up -----------------------------------------------------------------------------------

void SlotMachinePanelBase::SetRefs() {
  engine::GameObject& self = GetGameObject();
  std::vector<SlotLine*> lines;
  self.GetComponentsInChildren<SlotLine>(lines, true);
  m_SlotLines.assign(lines.begin(), lines.end());
  std::vector<SlotLight*> lights;
  self.GetComponentsInChildren<SlotLight>(lights, true);
  m_SlotLights.assign(lights.begin(), lights.end());
  std::vector<Animation::MenuAnimator*> animators;
  self.GetComponentsInChildren<Animation::MenuAnimator>(animators, true);
  m_AllMenuAnimators.assign(animators.begin(), animators.end());
  // The list is reused, so it is emptied in case the body is unset; otherwise the body's list
  // would receive every animator of the screen.
  animators.clear();
  if (engine::GameObject* body = SlotMachinePanel.Get()) body->GetComponentsInChildren<Animation::MenuAnimator>(animators, true);
  m_SlotMachinePanelMenuAnimators.assign(animators.begin(), animators.end());

  Screens.clear();
  if (engine::Transform* parent = ScreensParent.Get()) {
    engine::GameObject& holder = parent->GetGameObject();
    for (size_t i = 0, n = holder.ChildCount(); i < n; ++i) {
      // Looks at direct children only; those without a prize window are passed over.
      SlotPrizeWindowBase* window = holder.ChildObject(i)->GetComponent<SlotPrizeWindowBase>();
      if (!window) continue;
      // The first window of a type keeps its place: of two coin windows, the second is logged and
      // skipped.
      if (Screens.contains(window->PrizeType)) {
        engine::Log::Error("SlotMachinePanel: a second prize window for {} ('{}') is ignored",
                           ToString(window->PrizeType), window->GetGameObject().Name());
        continue;
      }
      Screens[window->PrizeType] = window;
    }
  }
}

}  // namespace ZandorSDKSlim::Assets::SlotMachine
