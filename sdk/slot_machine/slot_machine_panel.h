#pragma once
// The machine screen: runs one spin from lever to payout. The lever starts the reels, they stop
// one after the other on the prizes drawn for the spin, and what they show decides: three equal
// prizes open that prize's window, anything else offers one more spin with a late no-thanks exit.
//
// One spin runs at a time: a press while a spin runs (the spin button is still fading out) is
// ignored. The machine counts as cooled down at 0 s left, here and everywhere else.
//
// The in-game interface is the game's: the scene gives the screen the two calls it needs
// (HideInterfaceLayers, ShowStartScreen).
#include "sdk/slot_machine/prize_data.h"
#include "sdk/slot_machine/slot_machine_manager.h"

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

#include <functional>
#include <map>
#include <vector>

namespace engine {
class Animator;
}
namespace ZandorSDKSlim::Animation {
class MenuAnimator;
}
namespace ZandorSDKSlim::UI {
class ExtendedButton;
}

namespace ZandorSDKSlim::Assets::SlotMachine {

class OneMoreController;
class SlotLight;
class SlotLine;
class SlotPrizeWindowBase;
class SpinButton;

using PrizeScreensDictionary = std::map<eSlotMachinePrizeType, engine::Ref<SlotPrizeWindowBase>>;

class SlotMachinePanelBase : public ISlotMachinePanel {
 public:
  static constexpr const char* k_HandAnimatorAction = "Action";
  static constexpr float k_SlotLightTimeScaleSpin = 0.6f;
  static constexpr float k_SlotLightTimeScaleNormal = 3.0f;
  // Screen ratios (height ÷ width) between which the machine's scale moves.
  static constexpr float k_AspectRatioLow = 1.7777f;
  static constexpr float k_AspectRatioHigh = 2.165f;

  // Raised as each spin starts (the lever is pulled).
  static inline engine::Event<> OnSpinStarted;

  // The machine body, deactivated and activated on each opening (its show animations replay).
  engine::Ref<engine::GameObject> SlotMachinePanel;
  // The jackpot label.
  engine::Ref<engine::Text> PrizeText;
  std::vector<engine::Ref<SlotLight>> m_SlotLights;
  std::vector<engine::Ref<SlotLine>> m_SlotLines;
  std::vector<engine::Ref<Animation::MenuAnimator>> m_AllMenuAnimators;
  std::vector<engine::Ref<Animation::MenuAnimator>> m_SlotMachinePanelMenuAnimators;
  // The lever hand; "Action" pulls it.
  engine::Ref<engine::Animator> m_HandAnimator;
  engine::Ref<SpinButton> m_SpinButton;
  engine::Ref<OneMoreController> m_OneMoreController;
  engine::Ref<UI::ExtendedButton> m_NoThanksButton;
  // Scaled to fit the screen's aspect ratio.
  engine::Ref<engine::Transform> m_MachineScaler;
  engine::Ref<engine::Transform> ScreensParent;
  PrizeScreensDictionary Screens;

  // The game's in-game interface: hide all its layers; show its start screen.
  std::function<void()> HideInterfaceLayers;
  std::function<void()> ShowStartScreen;

  void OnEnable() override;
  void OnDisable() override;

  void Open() override;
  void Close();
  void Spin();
  void NoThanksButtonDown();
  void TimerFinished() override;
  void OneMoreSpinReward() override;

  void ShowSpinButton();
  void ShowOneMoreButton();
  void StopPulseAnim();
  void SetSlotLightsSpeed(float i_TimeScale);

  virtual void OpenPrizeScreen(const PrizeData& i_Prize);
  virtual void CloseAllPrizeScreens();

  // Set-up: gathers reels, lights, animators (inactive ones too, in hierarchy order) and one
  // prize window per type from ScreensParent's children (a second one of a type is an error).
  void SetRefs();

  bool IsSpinning() const { return m_IsSpinning; }
  bool IsInit() const { return m_Init; }
  // The outcome of the last spin: the prize every reel shows, or null on a loss.
  const PrizeData* LastWin() const { return m_LastWin; }
  bool NoThanksShown() const;

  // The machine's scale on a screen of that size, between the asset's two values.
  static float MachineScale(const glm::vec2& i_ScalePerAspect, float i_ScreenWidth, float i_ScreenHeight);

 protected:
  SlotMachineManager* Manager() const;
  SlotMachineData& Data() const;
  // The prize each reel stops on in this spin (the asset's spin draw).
  virtual std::vector<const PrizeData*> DrawSpinTargets();

 private:
  engine::Routine SpinRoutine();
  engine::Routine SpinComplete();
  engine::Routine ShowNoThanksLater(float i_Delay);
  engine::Routine Leave();
  void ShowNoThanksButton();
  void HideNoThanksButton();

  bool m_Init = false;
  bool m_IsSpinning = false;
  const PrizeData* m_LastWin = nullptr;
  engine::RoutineHandle m_NoThanksRoutine;
  engine::EventHandlerId m_NoThanksHandler = 0;
  engine::EventHandlerId m_SpinHandler = 0;
};

// The game's machine screen; the base does all the work.
class SlotMachinePanel : public SlotMachinePanelBase {
 public:
  void OpenPrizeScreen(const PrizeData& i_Prize) override { SlotMachinePanelBase::OpenPrizeScreen(i_Prize); }
  void CloseAllPrizeScreens() override { SlotMachinePanelBase::CloseAllPrizeScreens(); }
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine
