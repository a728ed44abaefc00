// The in-game interface on a headless world: screens, counters, the coin payout, the haptics
// switch, touch forwarding, and the two small tween components.
#include "game/flow/game_manager.h"
#include "game/input/input_manager.h"
#include "game/ui/hud_manager.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_tween.h"

#include "sdk/core/game_config.h"
#include "sdk/core/managers.h"
#include "sdk/core/singleton.h"
#include "sdk/core/storage_manager.h"
#include "sdk/core/template_library.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/slot_machine/slot_machine_data.h"
#include "sdk/slot_machine/slot_machine_manager.h"
#include "sdk/slot_machine/sprite_lerp_anim.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/core/test_world.h"

#include <gtest/gtest.h>

#include <functional>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using ZandorSDKSlim::GameConfig;
using ZandorSDKSlim::GameManager;
using ZandorSDKSlim::GameManagerBase;
using ZandorSDKSlim::StorageManager;
using ZandorSDKSlim::Assets::SlotMachine::SlotMachineData;

// Used both as the config's level and theme name and as the key of the template registered for it,
// so the two must stay equal.
constexpr const char* k_Level = "UiTestLevel";

std::filesystem::path ContentFolder() {
  const char* content = std::getenv("SA_TEST_CONTENT");
  return content ? std::filesystem::path(content) : std::filesystem::path("content");
}

// The managers of the game scene, an empty level and the interface, on a fresh world; the player
// store outlives a Relaunch, as it does on a phone.
class InterfaceTest : public ::testing::Test {
 protected:
  // Prepares what lives outside the world, namely the store, content root, config and level
  // template, and then launches. Relaunch repeats just the last part, so these settings carry
  // over.
  void SetUp() override {
    engine::PlayerPrefs::SetStore(&m_Store);
    ZandorSDKSlim::AssetResources::SetRoot(ContentFolder());
    GameConfig::Unload();
    auto config = std::make_shared<GameConfig>();
    config->Levels.Levels = {k_Level};
    config->Levels.m_Themes.resize(1);
    config->Levels.m_Themes[0].EnvironementPreset = k_Level;
    GameConfig::AddLoaded(config);
    // A plain pointer to the config held by GameConfig, for tests that change values. It is valid
    // until the Unload in TearDown.
    Config = config.get();
    ZandorSDKSlim::TemplateLibrary::Register(k_Level, [](engine::Transform* i_Parent) {
      return engine::GameObject::Create("Level", i_Parent);
    });
    // A test below changes the screen size and TearDown doesn't restore it, so each test starts
    // from the default here.
    engine::Screen::Reset();
    Launch();
  }
  void TearDown() override {
    // The world goes first, while the config, the level template and the store that its components
    // may still use are in place.
    m_World.reset();
    ZandorSDKSlim::TemplateLibrary::Unregister(k_Level);
    GameConfig::Unload();
    engine::PlayerPrefs::SetStore(nullptr);
  }

  // Builds the managers before the interface, because the interface hooks itself into the game
  // manager. Game, Root and Ui are set anew here, so copies taken before a Relaunch must not be
  // used after it.
  void Launch() {
    m_World = std::make_unique<engine::testing::TestWorld>();
    (*m_World)->AddSystem<engine::InputSystem>();
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    managers->AddComponent<ZandorSDKSlim::Managers>();
    engine::GameObject::Create("StorageManager", &managers->GetTransform())->AddComponent<StorageManager>();
    Game = engine::GameObject::Create("GameManager", &managers->GetTransform())->AddComponent<GameManager>();
    engine::GameObject::Create("InputManager", &managers->GetTransform())->AddComponent<InputManager>();
    Root = engine::Instantiate(BuildInGameInterface);
    Ui = Root->GetComponent<UIManager>();
    auto data = std::make_shared<SlotMachineData>();
    // Four coins leaving 0.05 seconds apart make the payouts small enough to work out by hand. The
    // data is swapped in before the first frame.
    data->WinData.CoinUIAnimData.Amount = 4;
    data->WinData.CoinUIAnimData.DelayBetweenCoins = 0.05f;
    Ui->m_Data = data;
    m_World->Frames(1);  // the game manager's first frame loads the level: the start screen
  }
  void Relaunch() {
    // Destroys the old world before the new one is made. Assigning straight over it in Launch
    // would have two worlds alive at once.
    m_World.reset();
    Launch();
  }

  // Looks at the whole chain of parents, so an object that is on inside a hidden canvas counts as
  // not shown. An empty reference does too.
  bool Shown(const engine::Ref<engine::GameObject>& i_Object) const { return i_Object && i_Object->ActiveInHierarchy(); }
  // Press and release go straight to the UI system at one point, with no frame between them, so
  // their effects can be checked right after the call.
  void Tap(glm::vec2 i_Point) {
    engine::UiSystem& ui = engine::UiSystem::Of(**m_World);
    ui.PointerPress(0, i_Point);
    ui.PointerRelease(0, i_Point);
  }
  glm::vec2 Centre(const engine::Ref<engine::GameObject>& i_Object) const {
    // The cast is unchecked, so this is for objects with a RectTransform.
    return static_cast<engine::RectTransform&>(i_Object->GetTransform()).WorldRect().Center();
  }

  // Declared before the world and therefore destroyed after it. Being in memory, it starts empty
  // for each test.
  engine::MemoryKeyValueStore m_Store;
  std::unique_ptr<engine::testing::TestWorld> m_World;
  GameConfig* Config = nullptr;
  GameManager* Game = nullptr;
  engine::GameObject* Root = nullptr;
  UIManager* Ui = nullptr;
};

TEST_F(InterfaceTest, ALevelRunsThroughItsScreensAndTheHooksFollowTheInterface) {
  EXPECT_TRUE(Shown(Ui->StartScreenCanvas));
  EXPECT_TRUE(Shown(Ui->LevelAndHapticsCanvas));
  EXPECT_FALSE(Shown(Ui->InGameCanvas));
  EXPECT_EQ(Ui->LevelText->GetText(), "Level 1");
  // The game manager reaches the interface through these four callbacks, and the interface must
  // have filled them while starting up.
  ASSERT_TRUE(Game->ShowStartScreen && Game->ShowLevelCompletedScreen && Game->ShowLevelFailedScreen &&
              Game->RefreshCounters);

  // A tap anywhere on the start screen starts the level.
  Tap({540.f, 900.f});
  EXPECT_EQ(Game->GameState, ZandorSDKSlim::eGameState::Playing);
  EXPECT_TRUE(Shown(Ui->InGameCanvas));
  EXPECT_FALSE(Shown(Ui->StartScreenCanvas));
  EXPECT_TRUE(Shown(Ui->LevelAndHapticsCanvas));

  // The counters are set by hand and pushed through the hook, as no real fight runs here. Three
  // kills at 50 coins give the 150 expected below.
  Game->NumPlayers = 8;
  Game->PlayersAlive = 2;
  Game->PlayerKills = 3;
  Game->RefreshCounters();
  EXPECT_EQ(Ui->AliveText->GetText(), "2/8");
  EXPECT_EQ(Ui->PlayerKillsText->GetText(), "3");
  EXPECT_EQ(Ui->PlayerKillsTextWinScreen->GetText(), "3");
  EXPECT_EQ(Ui->MoneyWinAmountText->GetText(), "150") << "kills x 50";

  // The result screens are called straight through their hooks, which avoids the delay that a real
  // win or loss would wait for.
  Game->ShowLevelCompletedScreen();
  EXPECT_TRUE(Shown(Ui->LevelCompletedCanvas));
  EXPECT_TRUE(Shown(Ui->ClaimButtonWinScreen));
  EXPECT_FALSE(Shown(Ui->InGameCanvas));
  Game->ShowLevelFailedScreen();
  EXPECT_TRUE(Shown(Ui->LevelFailedCanvas));
  EXPECT_FALSE(Shown(Ui->LevelCompletedCanvas));

  // The failed screen's button resets the level, which returns to the start screen.
  int resets = 0;
  // Disconnects at the end of the test, which matters because the event outlives the local counter
  // that the lambda refers to.
  engine::ScopedConnection reset(GameManagerBase::OnLevelReset, [&] { ++resets; });
  std::vector<engine::Button*> buttons;
  Ui->LevelFailedCanvas->GetComponentsInChildren<engine::Button>(buttons);
  ASSERT_FALSE(buttons.empty());
  // One frame lets the freshly shown card be laid out, so that the button's rectangle is right
  // when it is tapped.
  m_World->Frames(1);
  Tap(static_cast<engine::RectTransform&>(buttons.front()->GetTransform()).WorldRect().Center());
  EXPECT_EQ(resets, 1);
  EXPECT_TRUE(Shown(Ui->StartScreenCanvas));

  // Destruction is carried out by the next frame. The game manager lives on, so a hook left behind
  // would call into a destroyed interface.
  engine::GameObject::Destroy(Root);
  m_World->Frames(1);
  EXPECT_FALSE(Game->ShowStartScreen) << "a gone interface leaves no hook behind";
  EXPECT_FALSE(Game->RefreshCounters);
}

TEST_F(InterfaceTest, EveryScreenButTheHudReleasesTheFinger) {
  InputManager* input = InputManager::Instance();
  UIManager* ui = Ui;
  // The in-game screen is left out on purpose, since it is the one on which a finger steers.
  const std::function<void()> screens[] = {[ui] { ui->StartScreenUI(); }, [ui] { ui->LevelFailedUI(); },
                                           [ui] { ui->LevelCompletedUI(); }};
  for (const auto& show : screens) {
    // Set by hand for each screen, as if a finger were still down. Showing the screen must clear
    // it, or the steering would stay held with no finger on the glass.
    input->IsPointerDown = true;
    show();
    EXPECT_FALSE(input->IsPointerDown);
  }
}

TEST_F(InterfaceTest, TheTouchSurfacesForwardTheFingerToSteering) {
  InputManager* input = InputManager::Instance();
  engine::UiSystem& ui = engine::UiSystem::Of(**m_World);
  Ui->TapToStart();
  // A frame passes after the start so that the in-game surface is in place before the press.
  m_World->Frames(1);
  ui.PointerPress(0, {300.f, 700.f});
  EXPECT_TRUE(input->IsPointerDown);
  ASSERT_TRUE(input->Joystick);
  EXPECT_TRUE(input->Joystick->GetGameObject().ActiveInHierarchy()) << "the joystick shows under the finger";
  // The joystick is 0.33 of the screen width across, and the radius is half of that: 0.33 x 1080 x
  // 0.5 = 178.2 pixels.
  EXPECT_NEAR(input->JoystickRadius(), 0.33f * 1080.f * 0.5f, 1e-2f);
  ui.PointerMove(0, {420.f, 700.f});
  ui.PointerRelease(0, {420.f, 700.f});
  EXPECT_FALSE(input->IsPointerDown);
  EXPECT_FALSE(input->Joystick->GetGameObject().ActiveInHierarchy());

  // The HUD's press button is the same surface, found by its name.
  auto* hud = Ui->InGameCanvas->GetComponent<HUDManager>();
  ASSERT_NE(hud, nullptr);
  // Runs the lookup explicitly, so the check doesn't depend on whether it has already happened.
  hud->SetReferences();
  ASSERT_TRUE(hud->InputButton);
  EXPECT_EQ(hud->InputButton->GetGameObject().Name(), "Input");
}

TEST_F(InterfaceTest, TheJoystickKeepsItsPixelSizeOnAScaledCanvas) {
  // Narrower than the default 1080, which makes the canvas scale differ from 1 and shows up any
  // mix of canvas units and pixels.
  engine::Screen::SetSize(720, 1280, 320.f);
  Ui->TapToStart();
  m_World->Frames(2);
  InputManager* input = InputManager::Instance();
  input->ResetInput();
  // This goes through the input state rather than the UI system, so the press takes effect in the
  // next frame.
  engine::Input::State().PointerDown(0, {300.f, 400.f});
  m_World->Frames(1);
  ASSERT_TRUE(input->IsPointerDown);
  const engine::UiRect ring = input->JoystickBg->WorldRect();
  // The expected width is 0.33 x 720 = 237.6 real pixels. The centre checks below convert the
  // finger's position across the same scale.
  EXPECT_NEAR(ring.Width(), 0.33f * 720.f, 0.5f) << "a third of the screen in pixels, though the canvas is scaled";
  EXPECT_NEAR(ring.Center().x, 300.f, 0.5f);
  EXPECT_NEAR(ring.Center().y, 400.f, 0.5f);
  engine::Input::State().PointerUp(0, {300.f, 400.f});
  m_World->Frames(1);
  EXPECT_FALSE(input->IsPointerDown);
}

TEST_F(InterfaceTest, AButtonHeldThroughTheResetItTriggersSpringsBack) {
  Ui->LevelFailedUI();
  // Waiting out the entrance matters because the button's centre is read below and must no longer
  // move.
  m_World->Simulate(0.5f);  // the card's entrance
  std::vector<engine::Button*> buttons;
  Ui->LevelFailedCanvas->GetComponentsInChildren<engine::Button>(buttons);
  ASSERT_FALSE(buttons.empty());
  // The press effect scales this child and not the button's own transform, so the child's scale is
  // what is measured.
  engine::Transform* body = buttons.front()->GetTransform().Find("Body");
  ASSERT_NE(body, nullptr);
  const glm::vec2 centre = static_cast<engine::RectTransform&>(buttons.front()->GetTransform()).WorldRect().Center();
  engine::Input::State().PointerDown(0, centre);
  m_World->Simulate(0.2f);
  EXPECT_LT(body->LocalScale().x, 0.95f) << "pressed in";
  // The release is handled in the next frame, where it resets the level and hides the card. The
  // springing back must still finish although the button is no longer shown, or the card would
  // come back with a shrunken button.
  engine::Input::State().PointerUp(0, centre);
  m_World->Frames(1);  // the release resets the level
  EXPECT_TRUE(Shown(Ui->StartScreenCanvas));
  m_World->Simulate(0.5f);
  EXPECT_NEAR(body->LocalScale().x, 1.f, 1e-3f);
}

TEST_F(InterfaceTest, OneArrowPerRiderWaitsHiddenForTheCamera) {
  ASSERT_TRUE(Ui->PlayerIndicatorsHolder);
  EXPECT_GE(Ui->PlayerIndicatorsHolder->ChildCount(), 32u);
  // Reads each arrow's own flag and not its visibility, so a hidden parent can't make this pass.
  for (size_t i = 0; i < Ui->PlayerIndicatorsHolder->ChildCount(); ++i)
    EXPECT_FALSE(Ui->PlayerIndicatorsHolder->GetChild(i)->GetGameObject().ActiveSelf());
}

// ---- The coin payout --------------------------------------------------------------------------

struct PayoutLog {
  std::vector<int> Credits;           // per arrival
  std::vector<std::string> Texts;     // the still-to-pay text after each arrival
  std::vector<size_t> ResetsAfter;    // how many arrivals had happened at each reset
};

class PayoutTest : public InterfaceTest {
 protected:
  // Reads the player store directly, without StorageManager, so it also works while no world
  // exists. A missing key counts as 0.
  int Stored() const { return engine::PlayerPrefs::GetInt(StorageManager::k_MoneyKey, 0); }
  // Reads the number the player sees, which runs behind the stored amount while coins are flying.
  // The label must begin with a number, or stoi throws.
  int ShownMoney() const { return std::stoi(Ui->MoneyText->GetText()); }

  // Plays a level to a win worth i_Earned coins and waits for the win card.
  void Win(int i_Earned) {
    // At one coin per kill, the number of kills set below is exactly the number of coins earned.
    Config->GamePlay.EarningPerKill = 1;
    Ui->TapToStart();
    Game->PlayerKills = i_Earned;
    Game->LevelCompleted();
    // The card appears after a configured delay, and the extra 0.1 seconds carries the world past
    // it.
    m_World->Simulate(Config->HUD.WinLoseUIDelay + 0.1f);
    ASSERT_TRUE(Shown(Ui->LevelCompletedCanvas));
  }

  // Wins a level worth i_Earned coins and claims it (tapping twice), recording every arrival
  // until the reset.
  PayoutLog Claim(int i_Earned) {
    // Taken before the win, because the win itself already raises the stored amount while the
    // label stays behind.
    const int before = Stored();
    Win(i_Earned);
    EXPECT_EQ(Stored(), before + i_Earned) << "the reward is stored with the win, before any tap";
    EXPECT_EQ(ShownMoney(), before) << "the counter waits for the flight";
    PayoutLog log;
    // Records how many coins had arrived when the reset came, so one list shows both the number of
    // resets and their timing.
    engine::ScopedConnection reset(GameManagerBase::OnLevelReset, [&] { log.ResetsAfter.push_back(log.Credits.size()); });
    int shown = ShownMoney();
    int remaining = i_Earned;
    Ui->AnimateCoins();
    Ui->AnimateCoins();  // a second tap animates nothing more
    EXPECT_FALSE(Shown(Ui->ClaimButtonWinScreen)) << "one claim only";
    // Runs a fixed 300 frames and doesn't stop at the reset, so a second reset or a late arrival
    // would be recorded too.
    for (int frame = 0; frame < 300; ++frame) {
      m_World->Frames(1);
      // An arrival is noticed by a change in the amount left, and its credit is how far the
      // counter moved. An arrival that pays nothing is thus still logged, with a credit of 0. Two
      // arrivals in one frame would be logged as one.
      if (Ui->FullAmountCoinsToReceive() != remaining) {
        remaining = Ui->FullAmountCoinsToReceive();
        log.Credits.push_back(ShownMoney() - shown);
        shown = ShownMoney();
        log.Texts.push_back(Ui->MoneyWinAmountText->GetText());
      }
    }
    EXPECT_EQ(Stored(), before + i_Earned) << "the flight stores nothing more";
    return log;
  }
};

TEST_F(PayoutTest, FiveCoinsOnFourSpritesCreditTwoTwoOneNothingAndResetOnce) {
  StorageManager::Instance()->SetMoney(100);
  const PayoutLog log = Claim(5);
  EXPECT_EQ(Ui->AmountCoinsReceivedPerAnim(), 2) << "5 / 4 rounded up";
  // Each sprite carries up to 2: 5 - 2 = 3, 3 - 2 = 1, then just the last 1 is paid and the fourth
  // sprite brings nothing.
  EXPECT_EQ(log.Credits, (std::vector<int>{2, 2, 1, 0}));
  EXPECT_EQ(StorageManager::Instance()->Money(), 105);
  // The braces make a list with the single value 4, meaning one reset after four arrivals, not a
  // list of four entries.
  EXPECT_EQ(log.ResetsAfter, std::vector<size_t>{4}) << "once; 0.2 s after the third, by when the fourth is in";
  EXPECT_EQ(log.Texts, (std::vector<std::string>{"3", "1", "0", "0"})) << "never a negative amount";
  EXPECT_EQ(Ui->MoneyText->GetText(), "105");
  EXPECT_TRUE(Shown(Ui->StartScreenCanvas));
  EXPECT_EQ(Ui->CoinUITargetTransform->GetTransform().FindDeepChild("FlyingCoin"), nullptr) << "every coin is gone";
}

TEST_F(PayoutTest, EightCoinsOnFourSpritesCountDownByTwo) {
  // Here 8 / 4 is exactly 2, so there is no rounding and the last sprite pays as much as the
  // first. The store starts empty, so the final money is 8.
  const PayoutLog log = Claim(8);
  EXPECT_EQ(log.Credits, (std::vector<int>{2, 2, 2, 2}));
  EXPECT_EQ(log.Texts, (std::vector<std::string>{"6", "4", "2", "0"}));
  EXPECT_EQ(log.ResetsAfter.size(), 1u);
  EXPECT_EQ(StorageManager::Instance()->Money(), 8);
}

TEST_F(PayoutTest, NothingEarnedSkipsTheFlightAndContinuesAfterAFifthOfASecond) {
  Ui->TapToStart();
  Game->PlayerKills = 0;
  // Shows the card through its hook and not by completing the level, which keeps the win's delay
  // out of the timing below.
  Game->ShowLevelCompletedScreen();
  int resets = 0;
  engine::ScopedConnection reset(GameManagerBase::OnLevelReset, [&] { ++resets; });
  Ui->AnimateCoins();
  // Brackets the 0.2 second wait: after 0.15 seconds nothing has happened yet, and after 0.25 in
  // total the reset has come once.
  m_World->Simulate(0.15f);
  EXPECT_EQ(resets, 0);
  m_World->Simulate(0.1f);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(StorageManager::Instance()->Money(), 0);
}

TEST_F(PayoutTest, TheCounterPulsesAsEachCoinSettles) {
  // Forty coins on four sprites give each of them 10 to carry, so the counter changes with each
  // one.
  Win(40);
  int settles = 0;
  engine::ScopedConnection settle(ZandorSDKSlim::Assets::SlotMachine::CoinLerpAnim::OnFinalSettleStarted, [&] { ++settles; });
  Ui->AnimateCoins();
  int pulses = 0;
  engine::Transform& money = Ui->MoneyText->GetTransform();
  bool wasTweening = false;
  for (int frame = 0; frame < 90; ++frame) {
    m_World->Frames(1);
    const bool tweening = engine::Tween::IsTweening(&money);
    // Counts the moments when a tween starts after a frame without one. Pulses that overlap merge
    // into one, which is why at least one is asked for below and not four.
    if (tweening && !wasTweening) ++pulses;
    wasTweening = tweening;
  }
  EXPECT_EQ(settles, 4);
  EXPECT_GE(pulses, 1);
  // An exact comparison, because a punch that left a small rest behind would add up over many
  // payouts.
  EXPECT_EQ(money.LocalScale(), glm::vec3(1.f)) << "the punch ends where it began";
}

TEST_F(PayoutTest, AWinKeepsItsCoinsWhenTheRunEndsOnTheCardOrDuringTheFlight) {
  struct Case {
    const char* Name;
    bool Claim;
    float Flight;  // seconds of flight before the run ends
  };
  for (const Case c : {Case{"on the win card", false, 0.f}, Case{"during the flight", true, 0.12f}}) {
    SCOPED_TRACE(c.Name);
    // Set anew for both cases, since the first ends with 50 stored. Each then goes from 30 to 30 +
    // 20 = 50.
    StorageManager::Instance()->SetMoney(30);
    std::vector<int> earned;
    int notices = 0;
    // Connected after the money is set and before the win, so that what is recorded comes from the
    // win.
    engine::ScopedConnection credited(ZandorSDKSlim::Shop::ShopManager::OnCoinsEarnedOrSpent,
                                      [&](int i_Amount) { earned.push_back(i_Amount); });
    engine::ScopedConnection notified(ZandorSDKSlim::Shop::ShopManager::SpentOrEarnedCoins, [&] { ++notices; });
    Win(20);
    EXPECT_EQ(earned, std::vector<int>{20}) << "through the shop's earn path, once";
    EXPECT_EQ(notices, 1);
    if (c.Claim) {
      Ui->AnimateCoins();
      // Coins leave 0.05 seconds apart, so after 0.12 seconds the payout is still under way.
      m_World->Simulate(c.Flight);
      EXPECT_GT(Ui->FullAmountCoinsToReceive(), 0) << "still flying";
    }
    // Tears down the world as a closing app would, while the store stays. Until Relaunch, Ui and
    // Game point to destroyed objects, so just the store is read in between.
    m_World.reset();  // the run ends here
    EXPECT_EQ(Stored(), 50);
    Relaunch();
    EXPECT_EQ(ShownMoney(), 50) << "the next launch shows every coin";
  }
}

TEST_F(InterfaceTest, ALaunchKeepsTheAttemptsOfTheLevelBeingRetried) {
  // The current level is not set here. After the relaunch it must come out as 3 from this stored
  // value, and reaching it that way must not clear the attempts.
  StorageManager::Instance()->SetHighScoreLevel(3);
  StorageManager::Instance()->SetCurrentLevelAttempts(4);
  Relaunch();
  EXPECT_EQ(StorageManager::Instance()->CurrentLevel(), 3);
  EXPECT_EQ(StorageManager::Instance()->CurrentLevelAttempts(), 4);
}

TEST_F(InterfaceTest, AResetRightAfterAResultShowsNoStaleResultScreen) {
  struct Case {
    const char* Name;
    std::function<void()> Result;
    std::function<void()> Reset;
  };
  // The lambdas copy this pointer. The three cases share one world, so it stays valid, and each
  // case ends on the start screen that the next one taps.
  GameManager* game = Game;
  const Case cases[] = {
      {"won, then the level reset", [game] { game->LevelCompleted(); }, [game] { game->ResetLevel(); }},
      {"lost, then the game reset", [game] { game->GameOver(true); }, [game] { game->ResetGame(); }},
      {"lost with a continue left, then the level reset", [game] { game->GameOver(false); }, [game] { game->ResetLevel(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Ui->TapToStart();
    c.Result();
    // Lets some time pass between the result and the reset, with the result's delayed screen
    // already asked for.
    m_World->Simulate(0.5f);
    c.Reset();
    EXPECT_TRUE(Shown(Ui->StartScreenCanvas));
    // Waits longer than the whole delay, so a result screen still pending from before the reset
    // would have appeared by now.
    m_World->Simulate(Config->HUD.WinLoseUIDelay + 0.5f);
    EXPECT_TRUE(Shown(Ui->StartScreenCanvas)) << "the new level keeps its start screen";
    EXPECT_FALSE(Shown(Ui->LevelCompletedCanvas));
    EXPECT_FALSE(Shown(Ui->LevelFailedCanvas));
  }
}

// ---- The haptics switch -----------------------------------------------------------------------

TEST_F(InterfaceTest, TheHapticsSwitchIsStoredAndSurvivesARestart) {
  EXPECT_TRUE(ZandorSDKSlim::Managers::Instance()->IsHapticEnabled) << "on for a new player";
  // The icons show what a tap will do, not the current state, so the off icon is visible while
  // haptics are on.
  EXPECT_TRUE(Ui->HapticOffIcon->ActiveSelf());
  EXPECT_FALSE(Ui->HapticOnIcon->ActiveSelf());

  // Tapping the face that shows turns haptics off.
  m_World->Frames(1);
  Tap(Centre(Ui->HapticOffIcon));
  EXPECT_FALSE(ZandorSDKSlim::Managers::Instance()->IsHapticEnabled);
  // The key must keep exactly this spelling to find stored choices. The default of -1 tells a
  // stored 0 from a value that was never written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("IsHatpicEnabled", -1), 0);
  EXPECT_TRUE(Ui->HapticOnIcon->ActiveSelf());
  EXPECT_FALSE(Ui->HapticOffIcon->ActiveSelf());

  Relaunch();
  EXPECT_FALSE(ZandorSDKSlim::Managers::Instance()->IsHapticEnabled);
  EXPECT_TRUE(Ui->HapticOnIcon->ActiveSelf());
  EXPECT_FALSE(Ui->HapticOffIcon->ActiveSelf());

  // Switching back on is checked over a restart as well, since on is also the default for a new
  // player and must win over the stored 0.
  Ui->EnableDisableHaptics(true);
  Relaunch();
  EXPECT_TRUE(ZandorSDKSlim::Managers::Instance()->IsHapticEnabled);
  EXPECT_TRUE(Ui->HapticOffIcon->ActiveSelf());
}

// ---- UITween and TweenPRS ---------------------------------------------------------------------

class TweenComponentsTest : public InterfaceTest {
 protected:
  // Makes an element under the visible start screen, resting at (100, 200), the position the tween
  // tests measure from.
  engine::RectTransform* MakeElement(const char* i_Name) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(i_Name, &Ui->StartScreenCanvas->GetTransform());
    auto* rect = static_cast<engine::RectTransform*>(&go->GetTransform());
    rect->SetAnchoredPosition({100.f, 200.f});
    return rect;
  }
};

TEST_F(TweenComponentsTest, AUITweenWithoutDoOnEnableOnlyReordersAndKills) {
  engine::RectTransform* element = nullptr;
  UITween* tween = nullptr;
  // The fields are set inside the builder, so they are in place when the component is first
  // enabled.
  engine::Instantiate([&](engine::Transform*) {
    element = MakeElement("Element");
    element->GetGameObject().AddComponent<engine::Image>()->SetColor({0.2f, 0.4f, 0.6f, 1.f});
    tween = element->GetGameObject().AddComponent<UITween>();
    tween->DoOnEnable = false;
    tween->DoScale = tween->DoColor = true;
    tween->OnEnableSetAsLastSibling = true;
    tween->KillOnEnable = true;
    // Scale, colour and this offset are set although DoOnEnable is off. If they were applied after
    // all, the checks at the end would see it.
    tween->StartPosition = {0.5f, 0.5f, 0.f};
    return &element->GetGameObject();
  });
  // A later sibling is drawn on top of the element, so moving it to the end has something to
  // change.
  MakeElement("Later");
  // A foreign tween, cut short after two frames, leaves the element between start and target.
  // Enabling it again must stop that tween where it is.
  engine::Tween::AnchoredPosition(*element, {900.f, 900.f}, 1.f);
  m_World->Frames(2);
  const glm::vec2 moved = element->AnchoredPosition();

  element->GetGameObject().SetActive(false);
  element->GetGameObject().SetActive(true);
  EXPECT_EQ(element->SiblingIndex(), static_cast<int>(element->Parent()->ChildCount()) - 1) << "drawn on top";
  m_World->Frames(5);
  EXPECT_EQ(element->AnchoredPosition(), moved) << "its running tween was stopped, no new one started";
  EXPECT_EQ(element->LocalScale(), glm::vec3(1.f));
  EXPECT_EQ(element->GetGameObject().GetComponent<engine::Image>()->Color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.f));
}

TEST_F(TweenComponentsTest, AUITweenSlidesGrowsAndTintsBackToItsRestingPlace) {
  engine::RectTransform* element = nullptr;
  engine::Image* image = nullptr;
  engine::Instantiate([&](engine::Transform*) {
    element = MakeElement("Element");
    image = element->GetGameObject().AddComponent<engine::Image>();
    auto* tween = element->GetGameObject().AddComponent<UITween>();
    tween->DoScale = tween->DoColor = true;
    tween->DisableOnComplete = true;
    tween->Durration = 0.5f;
    tween->StartPosition = {0.f, -0.5f, 0.f};  // half a screen below
    tween->StartColor = {1.f, 0.f, 0.f, 1.f};
    tween->EndColor = {0.f, 1.f, 0.f, 1.f};
    return &element->GetGameObject();
  });
  // The start offset counts in screens: -0.5 x 1920 = -960, so the element begins at 200 - 960 =
  // -760. This is checked with no frame run, so the start values are applied on enabling.
  EXPECT_FLOAT_EQ(element->AnchoredPosition().y, 200.f - 960.f);
  EXPECT_FLOAT_EQ(element->LocalScale().x, 0.1f);
  EXPECT_EQ(image->Color(), glm::vec4(1.f, 0.f, 0.f, 1.f));
  // Slightly longer than the tween's 0.5 seconds, so it has ended.
  m_World->Simulate(0.6f);
  EXPECT_NEAR(element->AnchoredPosition().y, 200.f, 1e-3f);
  // The first tween to finish switches the element off, which stops the others on their last step.
  EXPECT_NEAR(element->LocalScale().x, 1.f, 0.01f);
  EXPECT_NEAR(image->Color().g, 1.f, 0.01f);
  EXPECT_FALSE(element->GetGameObject().ActiveSelf()) << "DisableOnComplete";
}

TEST_F(TweenComponentsTest, TweenPRSReturnsToItsPoseAndARestartDoesNotDrift) {
  engine::RectTransform* element = MakeElement("Idle");
  // Switched off before the component is added, so that it can't start with default values. It
  // first runs when the element is enabled below.
  element->GetGameObject().SetActive(false);
  auto* prs = element->GetGameObject().AddComponent<TweenPRS>();
  prs->DoScale = true;
  prs->TargetPosition = {0.f, 50.f, 0.f};
  prs->TargetScale = {1.5f, 1.5f, 1.f};
  // Read before the first run, while the element is still at rest, because enabling moves it at
  // once to the target offset.
  const glm::vec3 home = element->LocalPosition();
  element->GetGameObject().SetActive(true);
  EXPECT_FLOAT_EQ(element->LocalPosition().y, home.y + 50.f);
  EXPECT_FLOAT_EQ(element->LocalScale().x, 1.5f);
  // If switching off did not restore the pose, each run would take the shifted place as its home
  // and the element would climb by up to 50 a round.
  for (int round = 0; round < 3; ++round) {
    m_World->Simulate(0.3f);  // cut mid-loop
    element->GetGameObject().SetActive(false);
    EXPECT_EQ(element->LocalPosition(), home);
    EXPECT_EQ(element->LocalScale(), glm::vec3(1.f));
    element->GetGameObject().SetActive(true);
    EXPECT_FLOAT_EQ(element->LocalPosition().y, home.y + 50.f) << "every run starts from the same place";
  }
}

}  // namespace
