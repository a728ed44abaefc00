/*
 * Checks how screens are opened, closed and listed by the menu manager: by name, by game event and
 * after a delay. A test calls Add for its screens under an inactive registry object, then Wake,
 * which activates the registry so that they all register together. After that it raises
 * GameManagerBase events or calls the manager or a screen directly, and compares the active state
 * of the root objects with the manager's OpenedScreens.
 */
#include "engine/core/game_object.h"
#include "sdk/core/game_manager_base.h"
#include "sdk/core/menu_manager.h"
#include "sdk/core/menu_screen_base_v2.h"
#include "sdk/core/menu_screens_refs.h"
#include "tests/sdk/core/sdk_fixture.h"

namespace ZandorSDKSlim {
namespace {

using engine::GameObject;
using MenuManagerV1::MenuManager;
using MenuManagerV1::MenuManagerBase;
using MenuManagerV1::MenuScreensRefs;
using ZR::Game::UI::eTypeEvent;
using ZR::Game::UI::MenuScreenBaseV2;

class MenuScreensTest : public testing::SdkTest {
 protected:
  // Component sits on the named object and Root is that object's child. Opening acts on Root,
  // while a game reset acts on the named object, so the two active states are checked separately.
  struct Screen {
    MenuScreenBaseV2* Component;
    GameObject* Root;
  };

  void SetUp() override {
    SdkTest::SetUp();
    // The manager is created before the registry wakes, so the registry has a manager to attach
    // itself to. Manager() also dereferences the instance unchecked.
    GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    m_Registry = GameObject::Create("Screens");
    m_Registry->SetActive(false);
  }

  // A screen under the registry with its root as a child; call Wake() once all are made.
  Screen Add(const std::string& i_Name, std::vector<eTypeEvent> i_Show, std::vector<eTypeEvent> i_Hide,
             float i_Delay = 0.f) {
    // The parent is inactive, so the component added below does not wake until Wake(), and its
    // lists, root and delay can be set first.
    GameObject* object = GameObject::Create(i_Name, &m_Registry->GetTransform());
    GameObject* root = GameObject::Create("Root", &object->GetTransform());
    // Starting hidden makes an active root proof that the screen was opened.
    root->SetActive(false);
    auto* screen = object->AddComponent<MenuScreenBaseV2>();
    screen->m_ShowEvents = std::move(i_Show);
    screen->m_HideEvents = std::move(i_Hide);
    screen->m_Root = root;
    screen->m_DelayToOpen = i_Delay;
    return {screen, root};
  }

  // The registry wakes (registering every screen), then each screen's first frame runs.
  void Wake() {
    m_Registry->AddComponent<MenuScreensRefs>();
    m_Registry->SetActive(true);
    World->Frames(1);
  }

  MenuManagerBase& Manager() { return *MenuManagerBase::Instance(); }

  GameObject* m_Registry = nullptr;
};

TEST_F(MenuScreensTest, ScreensAreReachedByTheirObjectsNames) {
  Screen settings = Add("Settings", {}, {});
  Screen pause = Add("Pause", {}, {});
  Wake();
  ASSERT_EQ(Manager().MenuScreensRefs.Get(), m_Registry->GetComponent<MenuScreensRefs>());

  // Two screens of one class are both reachable.
  Manager().OpenMenuScreen("Pause");
  EXPECT_TRUE(pause.Root->ActiveSelf());
  EXPECT_FALSE(settings.Root->ActiveSelf());
  EXPECT_TRUE(Manager().IsScreenOpened("Pause"));
  EXPECT_FALSE(Manager().IsScreenOpened("Settings"));

  // Unknown keys do nothing and read as closed.
  Manager().OpenMenuScreen("MenuScreenBaseV2");
  Manager().CloseMenuScreen("Nothing");
  EXPECT_FALSE(Manager().IsScreenOpened("Nothing"));

  // Opened twice, closed once: closed.
  Manager().OpenMenuScreen("Pause");
  Manager().CloseMenuScreen("Pause");
  // The second open must not list Pause twice, or a single close would leave one entry behind and
  // the screen would still read as opened.
  EXPECT_FALSE(Manager().IsScreenOpened("Pause"));
  EXPECT_FALSE(pause.Root->ActiveSelf());

  Manager().OpenMenuScreen("Settings");
  Manager().OpenMenuScreen("Pause");
  Manager().CloseAll();
  EXPECT_TRUE(Manager().OpenedScreens.empty());
  EXPECT_FALSE(settings.Root->ActiveSelf());
}

TEST_F(MenuScreensTest, ASecondScreenOfTheSameNameIsRefusedWithAWarning) {
  Screen first = Add("Popup", {}, {});
  Screen second = Add("Popup", {}, {});
  // Capturing has to start before Wake(), because the names are registered and the clash is
  // reported there.
  testing::LogCapture log;
  Wake();
  EXPECT_TRUE(log.Contains("'Popup'"));
  Manager().OpenMenuScreen("Popup");
  // The name keeps leading to the screen registered first.
  EXPECT_TRUE(first.Root->ActiveSelf());
  EXPECT_FALSE(second.Root->ActiveSelf());
}

TEST_F(MenuScreensTest, GameEventsOpenAndCloseScreensAsTheirListsSay) {
  Screen intro = Add("Intro", {eTypeEvent::Restart}, {eTypeEvent::Start});
  Screen both = Add("Both", {eTypeEvent::Start}, {eTypeEvent::Start});
  Screen win = Add("Win", {eTypeEvent::GameWin}, {eTypeEvent::Restart});
  Screen retry = Add("Retry", {eTypeEvent::GamePreOver}, {eTypeEvent::Continue, eTypeEvent::Restart});
  Wake();
  // The first frame applies Restart.
  EXPECT_TRUE(intro.Root->ActiveSelf());
  EXPECT_TRUE(Manager().IsScreenOpened("Intro"));

  GameManagerBase::OnLevelStarted.Raise();
  // OnLevelStarted arrives at the screens as eTypeEvent::Start, which is in Intro's hide list.
  EXPECT_FALSE(intro.Root->ActiveSelf());
  EXPECT_EQ(intro.Component->m_LastCloseEvent, eTypeEvent::Start);
  // In both lists: opened, then closed.
  EXPECT_FALSE(both.Root->ActiveSelf());
  EXPECT_FALSE(Manager().IsScreenOpened("Both"));

  // Completion reaches a screen only through its callback.
  GameManagerBase::OnLevelCompleted.Raise();
  EXPECT_FALSE(win.Root->ActiveSelf());
  win.Component->levelCompletedCallback();
  EXPECT_TRUE(win.Root->ActiveSelf());

  GameManagerBase::OnLevelFailed.Raise();
  // OnLevelFailed arrives as GamePreOver, the only event in Retry's show list.
  EXPECT_TRUE(retry.Root->ActiveSelf());
  GameManagerBase::OnLevelContinue.Raise();
  EXPECT_FALSE(retry.Root->ActiveSelf());
  EXPECT_EQ(retry.Component->m_LastCloseEvent, eTypeEvent::Continue);

  retry.Component->Open();
  retry.Component->CloseTryAnim();
  // CloseTryAnim is given no event and records Start, replacing the Continue left by the close
  // before it.
  EXPECT_EQ(retry.Component->m_LastCloseEvent, eTypeEvent::Start);
}

TEST_F(MenuScreensTest, ACloseBeforeTheDelayEndsCancelsTheOpen) {
  Screen late = Add("Late", {eTypeEvent::Start}, {eTypeEvent::GamePreOver}, 0.5f);
  Wake();
  GameManagerBase::OnLevelStarted.Raise();
  // The event only schedules the open here; the root stays hidden until 0.5 s have passed.
  EXPECT_TRUE(late.Component->IsOpenPending());
  World->Simulate(0.2f);
  EXPECT_FALSE(late.Root->ActiveSelf());
  GameManagerBase::OnLevelFailed.Raise();
  // This runs to 1.2 s after the start event, well past the 0.5 s delay, so an open that was not
  // cancelled would show by now.
  World->Simulate(1.f);
  EXPECT_FALSE(late.Root->ActiveSelf());
  EXPECT_FALSE(Manager().IsScreenOpened("Late"));

  // Left alone, the delayed open shows the root after the delay, not before.
  GameManagerBase::OnLevelStarted.Raise();
  // 0.4 s is short of the 0.5 s delay and the next step brings it to 0.6 s, so the open has to
  // fall between the two checks.
  World->Simulate(0.4f);
  EXPECT_FALSE(late.Root->ActiveSelf());
  World->Simulate(0.2f);
  EXPECT_TRUE(late.Root->ActiveSelf());
  EXPECT_TRUE(Manager().IsScreenOpened("Late"));
}

TEST_F(MenuScreensTest, AnInactiveScreenShowsItsRootAtOnce) {
  Screen late = Add("Late", {}, {}, 0.5f);
  Wake();
  late.Component->GetGameObject().SetActive(false);
  late.Component->Open();
  // No frame runs between Open and this check, so the 0.5 s delay must have been skipped for a
  // screen whose own object is inactive.
  EXPECT_TRUE(late.Root->ActiveSelf());
  EXPECT_TRUE(Manager().IsScreenOpened("Late"));
}

TEST_F(MenuScreensTest, AGameResetHidesScreensBeforeTheirRestartOpens) {
  Screen hidden = Add("Hidden", {eTypeEvent::Restart}, {});
  Screen kept = Add("Kept", {eTypeEvent::Start}, {});
  // This flag keeps the screen's own object active through the reset, unlike Hidden, which has the
  // flag at its default.
  kept.Component->HideOnReset = false;
  Wake();
  GameManagerBase::OnLevelStarted.Raise();
  ASSERT_TRUE(Manager().IsScreenOpened("Kept"));

  GameManagerBase::OnGameReset.Raise();
  // The manager's reset ran first: the open list was emptied, then Restart reopened "Hidden",
  // whose root is now active under its inactive own object.
  EXPECT_FALSE(hidden.Component->GetGameObject().ActiveSelf());
  EXPECT_TRUE(hidden.Root->ActiveSelf());
  EXPECT_FALSE(hidden.Root->ActiveInHierarchy());
  EXPECT_TRUE(kept.Component->GetGameObject().ActiveSelf());
  // Kept is missing from the list although its object is still active: the reset emptied the list,
  // and Restart is not among its show events.
  EXPECT_EQ(Manager().OpenedScreens, std::vector<std::string>{"Hidden"});
}

}  // namespace
}  // namespace ZandorSDKSlim
