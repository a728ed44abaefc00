/*
 * Plays the slot machine screen from end to end with button presses and simulated frames. A round
 * opens the machine, presses the free spin, lets the reels stop and reads the win from the panel;
 * the prize window then pays or grants the prize, and its claim button closes it and opens the
 * machine again. A spin starts the cooldown, so the clock must be advanced before the next free
 * one. InterfaceHidden serves as the count of machine openings, and the recorded analytics as the
 * count of spins and unlocks.
 */
#include "tests/sdk/slot_machine/slot_machine_fixture.h"

#include "sdk/shop/shop_data.h"

#include "services/analytics/event_log.h"
#include "services/analytics/game_analytics.h"

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/player_prefs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ZandorSDKSlim::testing;
using ZandorSDKSlim::Shop::ShopManager;
using SM::eSlotMachinePrizeType;

// Calls to the GameAnalytics service naming i_Text.
int CountRecorded(const std::string& i_Text) {
  int count = 0;
  // A line counts once however often it names the text, and a longer name that contains i_Text
  // matches too.
  for (const auto& line : services::GameAnalytics::Log().Recorded())
    if (line.dump().find(i_Text) != std::string::npos) ++count;
  return count;
}

class SlotMachinePanelTest : public SlotMachineFixture {
 protected:
  void SetUp() override {
    SlotMachineFixture::SetUp();
    services::GameAnalytics::Log().StartRecording();
    // The log belongs to the process, so lines left by earlier tests would otherwise be added to
    // this test's counts.
    services::GameAnalytics::Log().ClearRecorded();
  }
  void TearDown() override {
    // Also process-wide: left on after ForceWins, it would carry over into later tests.
    engine::Application::SetDevelopmentBuild(false);
    SlotMachineFixture::TearDown();
  }
  // Every spin wins: a development build with the machine's debug switch on.
  void ForceWins() {
    engine::Application::SetDevelopmentBuild(true);
    // The call sets all five switches at once; only the first is turned on.
    ZandorSDKSlim::GameConfig::Instance()->Debug.SetDebugSwitches(true, false, false, false, false);
    Data->m_DebugWin = true;
  }
  void OpenMachine() {
    Manager->Open();
    // Gives the opened screen one frame to run before a test presses its buttons.
    World->Frames(1);
  }
  SM::SlotPrizeWindowBase* WindowFor(eSlotMachinePrizeType i_Type) const {
    // Without a default case, compilers can warn here when a new prize type is added. A value
    // outside the enum falls through to the null below.
    switch (i_Type) {
      case eSlotMachinePrizeType::Coin: return CoinWindow;
      case eSlotMachinePrizeType::Skin: return SkinWindow;
      case eSlotMachinePrizeType::Weapon: return WeaponWindow;
    }
    return nullptr;
  }
  // An unknown name falls back to the first prize, so Prizes must not be empty. The reference
  // points into Data and ends when the list changes or Data is replaced.
  const SM::PrizeData& PrizeNamed(const char* i_Name) const {
    for (const auto& prize : Data->Prizes)
      if (prize.Name == i_Name) return prize;
    return Data->Prizes.front();
  }
};

TEST_F(SlotMachinePanelTest, AForcedWinShowsThreeMatchingPrizesAndOpensThatPrizesWindow) {
  // Must run before Build, so that the machine is built with the forced win already set.
  ForceWins();
  Build();
  OpenMachine();
  for (int spin = 0; spin < 6; ++spin) {
    SCOPED_TRACE(spin);
    ASSERT_TRUE(Shown(Spin)) << "a free spin is ready";
    // Read before the press, because a coin prize is paid during RunSpin, as soon as its window
    // opens.
    const int money = ShopManager::PlayerMoney();
    Press(Spin->Button.Get());
    RunSpin();
    ASSERT_FALSE(Panel->IsSpinning());
    const SM::PrizeData* won = Panel->LastWin();
    ASSERT_NE(won, nullptr) << "a forced spin always wins";
    for (SM::SlotLine* reel : Reels) {
      ASSERT_NE(reel->Reward(), nullptr);
      EXPECT_EQ(reel->Reward()->Name, won->Name) << "every reel shows the won prize";
    }
    SM::SlotPrizeWindowBase* window = WindowFor(won->PrizeType);
    EXPECT_TRUE(Shown(window)) << won->Name;
    EXPECT_TRUE(Manager->HasReceivedGift());
    if (won->PrizeType == eSlotMachinePrizeType::Coin) {
      EXPECT_EQ(ShopManager::PlayerMoney(), money + 1000) << "paid as the window opens";
    }
    Press(window->ClaimButton.Get());
    // Long enough for the coins to fly, the window to close and the machine to open again.
    World->Simulate(4.f);
    EXPECT_FALSE(Shown(window));
    EXPECT_TRUE(Shown(Panel)) << "the machine opens again";
    if (won->PrizeType == eSlotMachinePrizeType::Coin) {
      EXPECT_EQ(ShopManager::PlayerMoney(), money + 1000) << "the flight pays nothing more";
      EXPECT_EQ(Manager->CoinText->GetText(), std::to_string(money + 1000));
    }
    // The next free spin.
    AdvanceClock(Data->SecCooldown + 1);
    World->Frames(2);
  }
  EXPECT_EQ(CountRecorded("SlotMachineSpin"), 6);
}

TEST_F(SlotMachinePanelTest, ASecondPressWhileTheSpinRunsIsIgnored) {
  Build();
  OpenMachine();
  Press(Spin->Button.Get());
  World->Simulate(0.1f);
  ASSERT_TRUE(Shown(Spin)) << "the spin button is still fading out";
  // This press arrives while the first spin is already running and the button is still visible,
  // the moment when a second spin could most easily begin.
  Press(Spin->Button.Get());
  // Reel 0 comes to rest; another press must not start it again.
  for (int frame = 0; frame < 600 && Reels[0]->State() != SM::SlotLine::eState::Stop; ++frame) World->Frames(1);
  const SM::PrizeData* first = Reels[0]->Reward();
  Press(Spin->Button.Get());
  // Gives a reel that was wrongly restarted time to leave the Stop state, so the checks below
  // would notice.
  World->Frames(2);
  EXPECT_EQ(Reels[0]->State(), SM::SlotLine::eState::Stop);
  EXPECT_EQ(Reels[0]->Reward(), first);
  RunSpin();
  // Three presses, but only the first one started a spin and was reported.
  EXPECT_EQ(CountRecorded("SlotMachineSpin"), 1);
}

TEST_F(SlotMachinePanelTest, AWonPrizeWithoutAWindowReopensTheMachineWithOneError) {
  ForceWins();
  // Builds the machine without its prize windows, so the win has nowhere to be shown.
  Build(false);
  OpenMachine();
  LogCapture log;
  const int openings = InterfaceHidden;
  Press(Spin->Button.Get());
  RunSpin();
  ASSERT_NE(Panel->LastWin(), nullptr);
  EXPECT_TRUE(Manager->HasReceivedGift());
  EXPECT_EQ(InterfaceHidden, openings + 1) << "opened once more";
  EXPECT_TRUE(Shown(Panel));
  EXPECT_TRUE(Panel->SlotMachinePanel->ActiveInHierarchy()) << "the body shows again";
  int errors = 0;
  // Filters by level and by phrase, so unrelated log lines do not affect the count.
  for (const auto& [level, line] : log.Lines)
    if (level == engine::eLogLevel::Error && line.find("no prize window") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

TEST_F(SlotMachinePanelTest, ZeroSecondsLeftCountsAsCooledDownEverywhere) {
  Build();
  engine::RectTransform* badgeRect = MakeRect("Badge", nullptr);
  engine::RectTransform* dot = MakeRect("Dot", badgeRect);
  auto* badge = badgeRect->GetGameObject().AddComponent<SM::HaveSpin>();
  // The badge sits on the parent and switches only the dot, so it keeps updating while the dot is
  // hidden.
  badge->m_Root = &dot->GetGameObject();
  Manager->InitNewTimer();
  // Lands exactly on the end of the cooldown, the one moment where a check for "below 0" and one
  // for "0 or less" would disagree.
  AdvanceClock(Data->SecCooldown);
  ASSERT_EQ(Manager->TimerSecCount(), 0);
  World->Frames(1);
  EXPECT_TRUE(dot->GetGameObject().ActiveSelf()) << "the badge offers the spin";
  OpenMachine();
  EXPECT_TRUE(Shown(Spin));
  Press(Spin->Button.Get());
  RunSpin();
  EXPECT_GT(Manager->TimerSecCount(), 0) << "that spin started a cooldown";
  // Refreshes the badge directly, so the check does not depend on when it next updates by itself.
  badge->updateState();
  EXPECT_FALSE(dot->GetGameObject().ActiveSelf());
}

TEST_F(SlotMachinePanelTest, CoinsArePaidOnceAsTheWindowOpensAndALostFlightStillCloses) {
  Build();
  OpenMachine();
  int coinEvents = 0;
  // Connected before the balance is set, so the count covers both that and the payment. The
  // connection ends with the scope, before coinEvents is gone.
  engine::ScopedConnection counting(ShopManager::SpentOrEarnedCoins, [&] { ++coinEvents; });
  ShopManager::SetPlayerMoney(40);
  Panel->OpenPrizeScreen(PrizeNamed("CoinStack"));
  // Stored before anything flies: a quit from here on loses nothing.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Money", 0), 1040);
  EXPECT_EQ(coinEvents, 1);
  EXPECT_EQ(CoinWindow->PrizeText->GetText(), "1000");
  // Off and on again: no second payment.
  CoinWindow->GetGameObject().SetActive(false);
  CoinWindow->Open();
  EXPECT_EQ(ShopManager::PlayerMoney(), 1040);

  const int openings = InterfaceHidden;
  Press(CoinWindow->ClaimButton.Get());
  // The share is rounded up: 33 coins for each of 30 sprites would bring only 990.
  EXPECT_EQ(CoinWindow->AmountCoinsReceivedPerAnim, 34) << "1000 over 30 sprites";
  World->Simulate(0.3f);
  // The sprites vanish mid-flight.
  engine::GameObject& counter = Manager->CoinUITargetTransform->GetGameObject();
  // The flying sprites are children of the counter, so destroying its children leaves none to
  // arrive. The window then has to close without their help.
  for (size_t i = 0; i < counter.ChildCount(); ++i) engine::GameObject::Destroy(counter.ChildObject(i));
  World->Simulate(4.f);
  EXPECT_FALSE(Shown(CoinWindow)) << "the window closes anyway";
  EXPECT_EQ(InterfaceHidden, openings + 1) << "and reopens the machine once";
  EXPECT_EQ(ShopManager::PlayerMoney(), 1040);
  EXPECT_EQ(coinEvents, 1);
  EXPECT_EQ(Manager->CoinText->GetText(), "1040");
}

TEST_F(SlotMachinePanelTest, AFullFlightCountsTheCounterUpAndClosesOnce) {
  Build();
  OpenMachine();
  ShopManager::SetPlayerMoney(0);
  Panel->OpenPrizeScreen(PrizeNamed("CoinBag"));
  const int openings = InterfaceHidden;
  Press(CoinWindow->ClaimButton.Get());
  World->Simulate(0.6f);
  // ShownBalance is only what the counter displays. The prize was already paid in full when the
  // window opened.
  const int midway = CoinWindow->ShownBalance();
  EXPECT_GE(midway, 0);
  EXPECT_LT(midway, 1000) << "the counter counts up";
  World->Simulate(3.f);
  EXPECT_EQ(CoinWindow->ShownBalance(), 1000);
  // Each sprite takes a full 34 off the amount, so it ends at 1000 - 1020 = -20. After 29 sprites
  // 986 coins have arrived, and the last one adds only the remaining 14.
  EXPECT_EQ(CoinWindow->FullAmountCoinsToReceive, 1000 - 30 * 34) << "the 30th sprite carried the last 14";
  EXPECT_EQ(InterfaceHidden, openings + 1);
}

TEST_F(SlotMachinePanelTest, ASkinPrizeIsGrantedOnceNotAtEachShowing) {
  Build();
  OpenMachine();
  Panel->OpenPrizeScreen(PrizeNamed("MysterySkin"));
  const ZandorSDKSlim::Shop::ItemData* item = SkinWindow->GrantedItem();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsOwned());
  EXPECT_TRUE(item->IsSelected());
  EXPECT_EQ(CountRecorded("skin_unlock"), 1);
  // Each showing could pick and grant another skin; the same item and a single unlock event prove
  // that it does not.
  for (int i = 0; i < 3; ++i) {
    SkinWindow->GetGameObject().SetActive(false);
    SkinWindow->Open();
  }
  EXPECT_EQ(SkinWindow->GrantedItem(), item);
  EXPECT_EQ(CountRecorded("skin_unlock"), 1) << "reported once";
  Press(SkinWindow->ClaimButton.Get());
  World->Simulate(1.f);
  EXPECT_FALSE(Shown(SkinWindow));
}

TEST_F(SlotMachinePanelTest, AMachineWithoutPrizesRefusesToOpenWithOneError) {
  Build();
  // Replaces the data after Build, leaving a complete screen with an empty prize list.
  Manager->Data = std::make_shared<SM::SlotMachineData>();
  Parent->SetActive(false);
  LogCapture log;
  Manager->Open();
  // The second call must be refused as well, but without logging the error again.
  Manager->Open();
  World->Frames(2);
  EXPECT_FALSE(Parent->ActiveSelf());
  EXPECT_FALSE(Shown(Panel));
  int errors = 0;
  for (const auto& [level, line] : log.Lines)
    if (level == engine::eLogLevel::Error) ++errors;
  EXPECT_EQ(errors, 1);
}

TEST_F(SlotMachinePanelTest, NoThanksShowsTheStartScreenAndClosesAfterTheLongestHide) {
  Build();
  // One prize name for each reel. Two equal ones out of three do not win, so the player is offered
  // "no thanks" and no prize window.
  Scripted->Targets = {"CoinBag", "CoinStack", "CoinBag"};
  OpenMachine();
  Press(Spin->Button.Get());
  RunSpin();
  ASSERT_TRUE(Panel->NoThanksShown());
  Press(Panel->m_NoThanksButton.Get());
  EXPECT_EQ(StartScreenShown, 1);
  EXPECT_TRUE(Shown(Panel)) << "its animators hide first";
  // The start screen appears at once, while the panel stays until its slowest hide animation is
  // over, which is within this half second.
  World->Simulate(0.5f);
  EXPECT_FALSE(Shown(Panel));
}

TEST_F(SlotMachinePanelTest, TheConfiguredAssetHoldsEvenWhenAskedForBeforeTheManagerWakes) {
  // A scene reads the prize table while it is being built, before its managers wake.
  engine::GameObject* object = engine::GameObject::Create("SlotMachineManager");
  object->SetActive(false);
  auto* manager = object->AddComponent<SM::SlotMachineManager>();
  // The object is inactive, so the manager has not woken: GetData has to load the configured asset
  // on demand. Waking must then keep it, or CanOpen would fail.
  EXPECT_FALSE(manager->GetData().Prizes.empty());
  object->SetActive(true);
  EXPECT_TRUE(manager->CanOpen());
}

TEST(SlotMachineScale, TheMachineFitsTheScreensAspect) {
  // The first scale is for a height of 1920/1080 = 1.78 times the width or less, the second for
  // about 2.17 (2340/1080) or more. Between them the scale changes linearly: 1.971 is about
  // half-way and gives 0.95. Beyond them it is held, so 2600/1080 = 2.41 still gives 0.9.
  const glm::vec2 scales{1.f, 0.9f};
  const struct {
    float Width, Height, Scale;
  } cases[] = {{1080, 1920, 1.f}, {1080, 2340, 0.9f}, {1080, 2600, 0.9f}, {1536, 2048, 1.f}};
  for (const auto& c : cases)
    EXPECT_NEAR(SM::SlotMachinePanelBase::MachineScale(scales, c.Width, c.Height), c.Scale, 0.01f)
        << c.Width << "x" << c.Height;
  // Half-way between the two ratios.
  EXPECT_NEAR(SM::SlotMachinePanelBase::MachineScale(scales, 1000, 1971.35f), 0.95f, 0.001f);
}

}  // namespace
