/*
 * Gives slot machine tests a complete machine without loading a scene. SetUp fixes the seed, the
 * wall clock and four prizes; a test may adjust Data and then calls Build, which wires the objects
 * and leaves the panel switched off until the test or the machine shows it. From then on tests act
 * through the stored pointers and read the counters. Two clocks are kept apart: simulated frames
 * move game time, and AdvanceClock moves the wall clock.
 */
#pragma once
// A small slot machine built in code: the manager, three reels, two lights, the spin button,
// the one-more offer, the no-thanks button, a coin counter and one window per prize type, on a
// clock the test moves.
#include "sdk/slot_machine/cooldown_time_stamp.h"
#include "sdk/slot_machine/one_more_controller.h"
#include "sdk/slot_machine/slot_light.h"
#include "sdk/slot_machine/slot_line.h"
#include "sdk/slot_machine/slot_machine_buttons.h"
#include "sdk/slot_machine/slot_machine_manager.h"
#include "sdk/slot_machine/slot_machine_panel.h"
#include "sdk/slot_machine/slot_prize_window.h"
#include "sdk/slot_machine/sprite_lerp_anim.h"

#include "sdk/shop/shop_manager.h"
#include "sdk/ui/extended_button.h"
#include "sdk/ui/menu_animator.h"

#include "tests/sdk/core/sdk_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/platform/device.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

#include <memory>
#include <string>
#include <vector>

namespace ZandorSDKSlim::testing {

namespace SM = ZandorSDKSlim::Assets::SlotMachine;

// The default weight gives prizes equal chances, apart from the extra ticket the draw grants the
// first entry.
inline SM::PrizeData MakePrize(SM::eSlotMachinePrizeType i_Type, const char* i_Name, int i_Chance = 10) {
  SM::PrizeData prize;
  prize.PrizeType = i_Type;
  prize.Name = i_Name;
  prize.Chance = i_Chance;
  return prize;
}

inline engine::RectTransform* MakeRect(const char* i_Name, engine::Transform* i_Parent, glm::vec2 i_Position = {0, 0},
                                       glm::vec2 i_Size = {100, 100}) {
  engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(i_Name, i_Parent);
  // The cast holds because the object was created with a RectTransform as its transform; on an
  // object made with plain Create it could be wrong.
  auto* rect = static_cast<engine::RectTransform*>(&go->GetTransform());
  rect->SetSizeDelta(i_Size);
  rect->SetAnchoredPosition(i_Position);
  return rect;
}

inline UI::ExtendedButton* MakeButton(const char* i_Name, engine::Transform* i_Parent) {
  engine::RectTransform* rect = MakeRect(i_Name, i_Parent);
  rect->GetGameObject().AddComponent<engine::Image>();
  return rect->GetGameObject().AddComponent<UI::ExtendedButton>();
}

// The machine screen with the reels' targets scripted by name (the asset's draw when empty).
class ScriptedPanel : public SM::SlotMachinePanel {
 public:
  // One prize name per reel, in reel order. The names are looked up at each draw, so a test can
  // change them between spins.
  std::vector<std::string> Targets;

 protected:
  std::vector<const SM::PrizeData*> DrawSpinTargets() override {
    if (Targets.empty()) return SM::SlotMachinePanel::DrawSpinTargets();
    std::vector<const SM::PrizeData*> targets;
    // Pushes one pointer per matching prize, so each name has to exist exactly once in the table
    // for the list to line up with the reels. The pointers refer to the entries in Data().Prizes
    // and not to copies.
    for (const std::string& name : Targets)
      for (const SM::PrizeData& prize : Data().Prizes)
        if (prize.Name == name) targets.push_back(&prize);
    return targets;
  }
};

class SlotMachineFixture : public SdkTest {
 protected:
  static constexpr float k_Pitch = 100.f;
  // Half of a strip of 11 pitches: pictures travel from 550 down to -550, which puts the middle of
  // the strip at 0.
  static constexpr float k_Y0 = 550.f;

  void SetUp() override {
    SdkTest::SetUp();
    engine::Random::InitState(4242u);
    // The clock reads m_NowTicks at each call, so later changes to that field take effect at once.
    // It captures this fixture, which is why TearDown has to remove it.
    engine::Device::SetClock([this] { return engine::LocalDateTime::FromTicks(m_NowTicks); });
    m_NowTicks = engine::LocalDateTime{2026, 5, 1, 12, 0, 0, 0}.Ticks();
    Data = std::make_shared<SM::SlotMachineData>();
    // Order matters: the first entry is what an item prize turns into when nothing is left to
    // give, so it has to be a coin prize. The second coin prize lets tests tell a matching type
    // from the matching entry.
    Data->Prizes = {MakePrize(SM::eSlotMachinePrizeType::Coin, "CoinBag"),
                    MakePrize(SM::eSlotMachinePrizeType::Skin, "MysterySkin"),
                    MakePrize(SM::eSlotMachinePrizeType::Coin, "CoinStack"),
                    MakePrize(SM::eSlotMachinePrizeType::Weapon, "MysteryBike")};
    // The upper end is left out of the draw, so the jackpot is exactly 1000 whatever the seed.
    Data->WinData.CoinAmountRange = {1000, 1001};
    Data->WinData.CoinUIAnimData.Amount = 30;
    // Replaces the default wait of 1.5 seconds, so tests need not simulate it.
    Data->DelayNoThanks = 0.f;
  }
  void TearDown() override {
    engine::Device::SetClock({});
    SdkTest::TearDown();
  }

  // Seconds on the wall clock (the cooldown's), not the game's.
  void AdvanceClock(double i_Seconds) {
    // Multiplies before converting to whole ticks, so fractions of a second count: 0.5 moves the
    // clock by half of k_TicksPerSecond.
    m_NowTicks += static_cast<int64_t>(i_Seconds * SM::CooldownTimeStamp::k_TicksPerSecond);
  }

  // Call it once per test, after any change to the number of prizes: reels and sprites are
  // appended to their lists, and sprites are made for the prizes present now. Passing false leaves
  // the three window pointers null.
  void Build(bool i_WithWindows = true) {
    // The whole machine is put together inside one activation batch, including the step that
    // switches the panel off, so new parts belong before EndActivationBatch.
    engine::World::Current().BeginActivationBatch();
    engine::GameObject* managerObject = engine::GameObject::Create("SlotMachineManager");
    Manager = managerObject->AddComponent<SM::SlotMachineManager>();
    // The manager works on the same record as the test, so a setting changed through Data after
    // Build still reaches the machine.
    Manager->Data = Data;

    Parent = engine::GameObject::CreateWith<engine::RectTransform>("SlotMachine");
    Manager->SlotMachineParent = Parent;
    engine::Transform* root = &Parent->GetTransform();
    engine::RectTransform* counter = MakeRect("Counter", root, {0, 800});
    Manager->CoinUITargetTransform = counter;
    Manager->CoinText = counter->GetGameObject().AddComponent<engine::Text>();

    engine::RectTransform* panelRect = MakeRect("Panel", root);
    Scripted = panelRect->GetGameObject().AddComponent<ScriptedPanel>();
    Panel = Scripted;
    Manager->SlotMachinePanel = Panel;
    // Stand in for the game's own screens and count the calls, so a test can check that each
    // request was made, and how often.
    Panel->HideInterfaceLayers = [this] { ++InterfaceHidden; };
    Panel->ShowStartScreen = [this] { ++StartScreenShown; };
    engine::RectTransform* body = MakeRect("Body", panelRect);
    Panel->SlotMachinePanel = &body->GetGameObject();
    Panel->m_MachineScaler = body;
    auto* bodyAnimator = body->GetGameObject().AddComponent<Animation::MenuAnimator>();
    bodyAnimator->m_HideAnimation.Type = Animation::MenuAnimator::AnimationData::eType::Scale;
    // Hiding takes 0.3 seconds of game time, so a test has to simulate at least that long before
    // it expects the body to be gone.
    bodyAnimator->m_HideAnimation.Time = 0.3f;
    Panel->PrizeText = MakeRect("Jackpot", body)->GetGameObject().AddComponent<engine::Text>();

    for (const auto& prize : Data->Prizes) {
      (void)prize;
      // One sprite per prize keeps the list as long as the prize table, so a prize's index is also
      // valid here.
      Sprites.push_back(engine::Sprite::RoundedRect(4.f));
    }
    for (int k = 0; k < 3; ++k) {
      engine::RectTransform* reelRect = MakeRect(("Reel" + std::to_string(k)).c_str(), body, {k * 200.f, 0.f});
      auto* reel = reelRect->GetGameObject().AddComponent<SM::SlotLine>();
      // The same k sets the reel's index, its place 200 units further right and its slot in Reels,
      // so Reels[k] is the reel with index k.
      reel->m_Index = k;
      reel->m_PositionStart = MakeRect("Start", reelRect, {0.f, k_Y0});
      reel->m_Icons = MakeRect("Icons", reelRect);
      reel->m_DeltaPosition = k_Pitch;
      reel->m_PrizeSprites = Sprites;
      // Serves in place of a prefab: a call makes a new picture under the given parent, with the
      // image and icon components on one object.
      reel->m_SlotPrizeIconTemplate = [](engine::Transform* i_Parent) {
        engine::RectTransform* rect = MakeRect("Picture", i_Parent);
        rect->GetGameObject().AddComponent<engine::Image>();
        rect->GetGameObject().AddComponent<SM::SlotPrizeIcon>();
        return &rect->GetGameObject();
      };
      Reels.push_back(reel);
    }
    for (int i = 0; i < 2; ++i) {
      engine::RectTransform* bulb = MakeRect("Bulb", body);
      auto* light = bulb->GetGameObject().AddComponent<SM::SlotLight>();
      light->m_Image = bulb->GetGameObject().AddComponent<engine::Image>();
    }

    UI::ExtendedButton* spinButton = MakeButton("SpinButton", body);
    Spin = spinButton->GetGameObject().AddComponent<SM::SpinButton>();
    Spin->Button = spinButton;
    auto* spinAnimator = spinButton->GetGameObject().AddComponent<Animation::MenuAnimator>();
    spinAnimator->m_HideAnimation.Type = Animation::MenuAnimator::AnimationData::eType::Scale;
    spinAnimator->m_HideAnimation.Time = 0.3f;
    Spin->MenuAnimator = spinAnimator;
    Panel->m_SpinButton = Spin;

    engine::RectTransform* offerRect = MakeRect("OneMore", body);
    OneMore = offerRect->GetGameObject().AddComponent<SM::OneMoreController>();
    UI::ExtendedButton* video = MakeButton("OneMoreRV", offerRect);
    // Each offer button is handed over twice, as the object to show or hide and as the component
    // that takes the press; both must refer to the same button.
    OneMore->m_OneMoreRV = &video->GetGameObject();
    OneMore->m_OneMoreRVButton = video;
    UI::ExtendedButton* coins = MakeButton("OneMoreCoins", offerRect);
    OneMore->m_OneMoreCoins = &coins->GetGameObject();
    OneMore->m_OneMoreCoinsButton = coins;
    OneMore->m_Coins = MakeRect("Price", &coins->GetTransform())->GetGameObject().AddComponent<engine::Text>();
    engine::RectTransform* timerRect = MakeRect("Timer", offerRect);
    Timer = timerRect->GetGameObject().AddComponent<SM::HoursMinutesTime>();
    Timer->m_Text = timerRect->GetGameObject().AddComponent<engine::Text>();
    OneMore->m_TimerText = Timer;
    Panel->m_OneMoreController = OneMore;

    UI::ExtendedButton* noThanks = MakeButton("NoThanks", body);
    Panel->m_NoThanksButton = noThanks;

    engine::RectTransform* screens = MakeRect("Screens", panelRect);
    Panel->ScreensParent = screens;
    if (i_WithWindows) {
      engine::RectTransform* coinRect = MakeRect("CoinWindow", screens);
      CoinWindow = coinRect->GetGameObject().AddComponent<SM::SlotPrizeWindowCoins>();
      CoinWindow->PrizeType = SM::eSlotMachinePrizeType::Coin;
      CoinWindow->ClaimButton = MakeButton("Claim", coinRect);
      CoinWindow->PrizeText = MakeRect("Prize", coinRect)->GetGameObject().AddComponent<engine::Text>();
      // The spawn point lies 300 below the middle of its window while the counter sits 800 above
      // the middle of the machine, so a coin has a distance to cover.
      CoinWindow->CoinUISpawnTransform = MakeRect("Spawn", coinRect, {0, -300});
      CoinWindow->CoinEarnTemplate = [](engine::Transform* i_Parent) {
        engine::RectTransform* rect = MakeRect("FlyingCoin", i_Parent, {0, 0}, {60, 60});
        rect->GetGameObject().AddComponent<SM::CoinLerpAnim>();
        return &rect->GetGameObject();
      };
      // Windows start hidden, so Shown on one of them turns true only once something has opened
      // it.
      coinRect->GetGameObject().SetActive(false);
      engine::RectTransform* skinRect = MakeRect("SkinWindow", screens);
      SkinWindow = skinRect->GetGameObject().AddComponent<SM::SlotPrizeWindowSkin>();
      SkinWindow->PrizeType = SM::eSlotMachinePrizeType::Skin;
      SkinWindow->ClaimButton = MakeButton("Claim", skinRect);
      skinRect->GetGameObject().SetActive(false);
      engine::RectTransform* bikeRect = MakeRect("WeaponWindow", screens);
      WeaponWindow = bikeRect->GetGameObject().AddComponent<SM::SlotPrizeWindowWeapon>();
      WeaponWindow->PrizeType = SM::eSlotMachinePrizeType::Weapon;
      WeaponWindow->ClaimButton = MakeButton("Claim", bikeRect);
      bikeRect->GetGameObject().SetActive(false);
    }
    // Runs after the reels, lights and windows exist, because none of those is assigned to the
    // panel by hand above.
    Panel->SetRefs();
    panelRect->GetGameObject().SetActive(false);
    engine::World::Current().EndActivationBatch();
  }

  // The player's tap: buttons of the machine answer the press.
  static void Press(UI::ExtendedButton* i_Button) { i_Button->onDown.Raise(); }
  // A null pointer counts as not shown, which covers windows left out by Build(false). An active
  // object under an inactive parent also counts as not shown.
  bool Shown(const engine::Component* i_Component) const {
    return i_Component && i_Component->GetGameObject().ActiveInHierarchy();
  }
  // Runs frames until the spin is decided (at most i_Seconds).
  void RunSpin(float i_Seconds = 10.f) {
    // Moves in steps of 0.1 seconds, so it can run up to one step past the decision. It returns at
    // once if no spin has begun and silently at the time limit, so the outcome has to be checked
    // by the caller.
    for (float t = 0.f; t < i_Seconds && Panel->IsSpinning(); t += 0.1f) World->Simulate(0.1f);
  }

  std::shared_ptr<SM::SlotMachineData> Data;
  SM::SlotMachineManager* Manager = nullptr;
  engine::GameObject* Parent = nullptr;
  // Held as its base: the subclass's own name hides the body field of the same name.
  SM::SlotMachinePanelBase* Panel = nullptr;
  ScriptedPanel* Scripted = nullptr;
  std::vector<SM::SlotLine*> Reels;
  std::vector<engine::SpritePtr> Sprites;
  SM::SpinButton* Spin = nullptr;
  SM::OneMoreController* OneMore = nullptr;
  SM::HoursMinutesTime* Timer = nullptr;
  SM::SlotPrizeWindowCoins* CoinWindow = nullptr;
  SM::SlotPrizeWindowSkin* SkinWindow = nullptr;
  SM::SlotPrizeWindowWeapon* WeaponWindow = nullptr;
  int InterfaceHidden = 0;
  int StartScreenShown = 0;
  // Wall clock time in ticks, set by SetUp and moved by AdvanceClock; simulating frames leaves it
  // unchanged.
  int64_t m_NowTicks = 0;
};

}  // namespace ZandorSDKSlim::testing
