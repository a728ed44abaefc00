/*
 * Drives the base game loop through its states and checks the state reached, the events raised on
 * the way and the counters left in storage. The fixture connects to the loop's static events and
 * appends each name to Raised, so a test can compare whole sequences in order. Most tests begin
 * with Loaded(), which creates the manager, runs the frame that loads the level and clears that
 * record. They then call the manager directly, and run frames only where a component has to
 * update. Debug features read the shared GameConfig and also need the development build flag,
 * which the fixture clears afterwards.
 */
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/tween/tween.h"
#include "sdk/core/game_loop_debug_buttons.h"
#include "sdk/core/game_manager_base.h"
#include "sdk/core/remote_settings_manager.h"
#include "sdk/core/storage_manager.h"
#include "sdk/core/tween_ids.h"
#include "tests/sdk/core/sdk_fixture.h"

#include <functional>

namespace ZandorSDKSlim {

// The smallest game on the loop: it only records the remote-configuration hook.
class GameManager : public GameManagerBase {
 public:
  // Holds the argument of each call in order, so a test sees both how often the hook ran and with
  // which result.
  std::vector<bool> RemoteUpdates;
  void OnFirebaseRemotConfigUpdated(bool i_IsUpdated) override {
    GameManagerBase::OnFirebaseRemotConfigUpdated(i_IsUpdated);
    RemoteUpdates.push_back(i_IsUpdated);
  }
};

namespace {

class GameManagerTest : public testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    const std::pair<const char*, engine::Event<>*> k_Events[] = {
        {"OnGameReset", &GameManagerBase::OnGameReset},
        {"OnGamePause", &GameManagerBase::OnGamePause},
        {"OnGameUnPause", &GameManagerBase::OnGameUnPause},
        {"OnLevelReset", &GameManagerBase::OnLevelReset},
        {"OnLevelContinue", &GameManagerBase::OnLevelContinue},
        {"OnLevelStarted", &GameManagerBase::OnLevelStarted},
        {"OnLevelCompleted", &GameManagerBase::OnLevelCompleted},
        {"OnLevelLoaded", &GameManagerBase::OnLevelLoaded},
        {"OnLevelFailed", &GameManagerBase::OnLevelFailed},
        {"OnLevelFailedNoContinue", &GameManagerBase::OnLevelFailedNoContinue},
    };
    // Each handler owns a copy of its name as a string, because the table and the loop variables
    // are gone by the time an event fires.
    for (const auto& [name, event] : k_Events)
      m_Connections.emplace_back(*event, [this, name = std::string(name)] { Raised.push_back(name); });
  }
  void TearDown() override {
    // The handlers write to Raised through this, so they are disconnected first. Events raised
    // while the base class tears down then find no listener here.
    m_Connections.clear();
    engine::Application::SetDevelopmentBuild(false);
    SdkTest::TearDown();
  }

  // The manager after its first frame (the level is loaded), with the event record cleared.
  GameManager& Loaded() {
    // Instance() creates the manager if there is none yet, and the frame after it raises
    // OnLevelLoaded. Without the clear, that event would head every sequence the tests compare.
    GameManager* manager = GameManager::Instance();
    World->Frames(1);
    Raised.clear();
    return *manager;
  }
  StorageManager& Storage() { return *StorageManager::Instance(); }

  std::vector<std::string> Raised;

 private:
  std::vector<engine::ScopedConnection> m_Connections;
};

TEST_F(GameManagerTest, WakingSetsTheFrameRateStateCountersAndTimeScale) {
  // All three values are set to something other than what waking should leave: 2 attempts become
  // 0, a time scale of 0.5 becomes 1 and a frame rate of 30 becomes 60. They have to be set before
  // Instance(), because the work is done on waking.
  Storage().SetGameOverSessionAttempts(2);
  engine::Time::SetTimeScale(0.5f);
  engine::Time::SetTargetFrameRate(30);
  GameManager* manager = GameManager::Instance();
  EXPECT_EQ(manager->GetGameObject().Name(), "[Singleton] ZandorSDKSlim.GameManager");
  EXPECT_EQ(manager->GameState, eGameState::Idle);
  EXPECT_EQ(manager->CurrContinueAmount, 0);
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
  EXPECT_EQ(Storage().GameOverSessionAttempts(), 0);
  EXPECT_TRUE(Raised.empty());
  // Two frames are run so that a second load would show up as a second entry in Raised.
  World->Frames(2);
  EXPECT_EQ(Raised, std::vector<std::string>{"OnLevelLoaded"}) << "the first frame loads the level once";
}

// One row per transition: the steps that lead to the state under test, the action, the state it
// ends in and the events it raises, in order.
struct Transition {
  std::string Name;
  // Runs on a freshly loaded manager. The events it raises are discarded before Action runs, so
  // Events lists only those of the action.
  std::function<void(GameManagerBase&)> Setup;
  std::function<void(GameManagerBase&)> Action;
  eGameState Expected;
  std::vector<std::string> Events;
};

TEST_F(GameManagerTest, TheLevelCycleFollowsItsTransitionTable) {
  auto none = [](GameManagerBase&) {};
  auto playing = [](GameManagerBase& m) { m.LevelStarted(); };
  // GameOver(false) leads to GamePreOver only while a continue is left, which holds here because a
  // fresh launch has used none.
  auto preOver = [](GameManagerBase& m) {
    m.LevelStarted();
    m.GameOver(false);
  };
  // Asking for a pause or an unpause in the wrong state leaves the state alone but still raises
  // its event. Leaving the app is stricter: outside play it raises nothing. Coming back does not
  // resume, so the state stays Paused until UnPauseGame is called. Both resets raise OnLevelLoaded
  // within the call itself, with no frame in between.
  const Transition k_Rows[] = {
      {"start", none, [](GameManagerBase& m) { m.StartGame(); }, eGameState::Playing, {"OnLevelStarted"}},
      {"pause", playing, [](GameManagerBase& m) { m.PauseGame(); }, eGameState::Paused, {"OnGamePause"}},
      {"unpause", [](GameManagerBase& m) { m.LevelStarted(); m.PauseGame(); },
       [](GameManagerBase& m) { m.UnPauseGame(); }, eGameState::Playing, {"OnGameUnPause"}},
      {"pause outside play", none, [](GameManagerBase& m) { m.PauseGame(); }, eGameState::Idle, {"OnGamePause"}},
      {"unpause outside pause", playing, [](GameManagerBase& m) { m.UnPauseGame(); }, eGameState::Playing,
       {"OnGameUnPause"}},
      {"leaving the app mid-fight", playing, [](GameManagerBase&) { engine::World::Current().SetApplicationPaused(true); },
       eGameState::Paused, {"OnGamePause"}},
      {"leaving the app between fights", none,
       [](GameManagerBase&) { engine::World::Current().SetApplicationPaused(true); }, eGameState::Idle, {}},
      {"coming back waits for the player",
       [](GameManagerBase& m) { m.LevelStarted(); engine::World::Current().SetApplicationPaused(true); },
       [](GameManagerBase&) { engine::World::Current().SetApplicationPaused(false); }, eGameState::Paused, {}},
      {"win", playing, [](GameManagerBase& m) { m.LevelCompleted(); }, eGameState::Finished, {"OnLevelCompleted"}},
      {"death", playing, [](GameManagerBase& m) { m.GameOver(true); }, eGameState::GameOver,
       {"OnLevelFailedNoContinue"}},
      {"loss with a continue left", playing, [](GameManagerBase& m) { m.GameOver(false); }, eGameState::GamePreOver,
       {"OnLevelFailed"}},
      {"continue", preOver, [](GameManagerBase& m) { m.LevelContinue(); }, eGameState::Playing, {"OnLevelContinue"}},
      {"reset level", [](GameManagerBase& m) { m.LevelStarted(); m.LevelCompleted(); },
       [](GameManagerBase& m) { m.ResetLevel(); }, eGameState::Idle, {"OnLevelReset", "OnLevelLoaded"}},
      {"reset game", [](GameManagerBase& m) { m.LevelStarted(); m.GameOver(true); },
       [](GameManagerBase& m) { m.ResetGame(); }, eGameState::Idle, {"OnGameReset", "OnLevelLoaded"}},
  };
  for (const Transition& row : k_Rows) {
    // Each row gets its own launch, so a continue used or a state reached in one row cannot affect
    // the next. The manager reference is taken only after the relaunch.
    Relaunch();
    GameManager& manager = Loaded();
    row.Setup(manager);
    Raised.clear();
    row.Action(manager);
    EXPECT_EQ(manager.GameState, row.Expected) << row.Name;
    EXPECT_EQ(Raised, row.Events) << row.Name;
  }
}

TEST_F(GameManagerTest, OneContinueIsOfferedThenTheNextLossEndsTheLevel) {
  GameManager& manager = Loaded();
  // The whole sequence depends on this allowance. The first loss finds 0 of 1 continues used and
  // offers one, LevelContinue raises the count to 1, and the second loss finds 1 of 1 used and
  // ends the level.
  ASSERT_EQ(manager.MaxContinueAmount(), 1);
  manager.LevelStarted();
  manager.GameOver(false);
  EXPECT_EQ(Raised.back(), "OnLevelFailed");
  manager.LevelContinue();
  EXPECT_EQ(manager.CurrContinueAmount, 1);
  manager.GameOver(false);
  EXPECT_EQ(manager.GameState, eGameState::GameOver);
  EXPECT_EQ(Raised, (std::vector<std::string>{"OnLevelStarted", "OnLevelFailed", "OnLevelContinue", "OnLevelFailedNoContinue"}));
  // A new level starts with no continue used.
  manager.ResetLevel();
  // The count is read after both calls, so the test requires it to be clear once play begins and
  // does not say which of the two clears it.
  manager.LevelStarted();
  EXPECT_EQ(manager.CurrContinueAmount, 0);
}

TEST_F(GameManagerTest, TheRidersDeathFailsWithoutContinueWhateverTheAllowance) {
  GameManager& manager = Loaded();
  // With 3 allowed and none used, GameOver(false) would still offer a continue. Passing true skips
  // that offer, and it must do so without lowering the allowance, which is also kept in the
  // preferences under its own key.
  manager.SetMaxContinueAmount(3);
  manager.LevelStarted();
  manager.GameOver(true);
  EXPECT_EQ(Raised.back(), "OnLevelFailedNoContinue");
  EXPECT_EQ(manager.MaxContinueAmount(), 3) << "the allowance is the remote value";
  EXPECT_EQ(Store.GetInt("MaxContinueAmount"), 3);
}

TEST_F(GameManagerTest, ResultsUpdateTheStoredCounters) {
  GameManager& manager = Loaded();
  StorageManager& storage = Storage();
  manager.LevelStarted();
  manager.GameOver(false);  // a loss that still offers a continue counts nothing
  EXPECT_EQ(storage.TotalAttempts(), 0);
  // The first loss was not final, so play goes on in the same attempt. Only the final
  // GameOver(true) is counted, which is why the totals below are 1 and not 2.
  manager.LevelContinue();
  manager.GameOver(true);
  EXPECT_EQ(storage.TotalAttempts(), 1);
  EXPECT_EQ(storage.CurrentLevelAttempts(), 1);
  EXPECT_EQ(storage.GameOverSessionAttempts(), 1);
  manager.ResetLevel();
  manager.LevelStarted();
  manager.LevelCompleted();
  EXPECT_EQ(storage.TotalGameWins(), 1);
  EXPECT_EQ(storage.GameWonSessionAttempts(), 1);
  EXPECT_FALSE(storage.IsFirstAttempt());
}

TEST_F(GameManagerTest, TheDebugLoopRunsOnlyInDebugMode) {
  GameManager& manager = Loaded();
  // The level is started first so that Complete would have a visible effect. The state staying at
  // Playing then proves that the call was ignored.
  manager.LevelStarted();
  manager.SimulateGameLoop(eGameLoopDebugType::Complete);
  EXPECT_EQ(manager.GameState, eGameState::Playing) << "debug mode is off";

  engine::Application::SetDevelopmentBuild(true);
  // Both the build flag and the first debug switch are needed. The switches live in the shared
  // instance, which is the configuration the manager consults.
  GameConfig::Instance()->Debug.SetDebugSwitches(true, false, false, false, false);
  struct Row {
    eGameLoopDebugType Type;
    eGameState Expected;
    // Only the last event is compared, since a reset raises its own event and then OnLevelLoaded.
    std::string LastEvent;
  };
  const Row k_Rows[] = {
      {eGameLoopDebugType::Complete, eGameState::Finished, "OnLevelCompleted"},
      {eGameLoopDebugType::FailedWithRevive, eGameState::GamePreOver, "OnLevelFailed"},
      {eGameLoopDebugType::Failed, eGameState::GameOver, "OnLevelFailedNoContinue"},
      {eGameLoopDebugType::ResetLevel, eGameState::Idle, "OnLevelLoaded"},
      {eGameLoopDebugType::ResetGame, eGameState::Idle, "OnLevelLoaded"},
  };
  for (const Row& row : k_Rows) {
    // The rows share one manager with no relaunch between them. LevelStarted therefore has to
    // bring it back into play from whatever state the previous row left, be it Finished,
    // GamePreOver, GameOver or Idle.
    manager.LevelStarted();
    manager.SimulateGameLoop(row.Type);
    EXPECT_EQ(manager.GameState, row.Expected) << engine::EnumToString(row.Type);
    EXPECT_EQ(Raised.back(), row.LastEvent) << engine::EnumToString(row.Type);
  }
  // A revive is offered even when the remote allowance is 0.
  manager.SetMaxContinueAmount(0);
  // With an allowance of 0 an ordinary loss would go straight to GameOver. The debug command
  // raises the allowance to 1 first, so the loss ends in GamePreOver, and the new allowance
  // remains afterwards.
  manager.LevelStarted();
  manager.SimulateGameLoop(eGameLoopDebugType::FailedWithRevive);
  EXPECT_EQ(manager.MaxContinueAmount(), 1);
  EXPECT_EQ(manager.GameState, eGameState::GamePreOver);

  StorageManager& storage = Storage();
  storage.SetCurrentLevel(3);
  Raised.clear();
  // Moving to another level goes through a game reset, so OnGameReset is raised here and not
  // OnLevelReset.
  manager.SimulateGameLoop(eGameLoopDebugType::NextLevel);
  EXPECT_EQ(storage.CurrentLevel(), 4);
  EXPECT_EQ(Raised, (std::vector<std::string>{"OnGameReset", "OnLevelLoaded"}));
  // Four steps back from level 4 would reach 0 if nothing stopped them, so the last of them tests
  // the lower limit.
  manager.SimulateGameLoop(eGameLoopDebugType::PrevLevel);
  manager.SimulateGameLoop(eGameLoopDebugType::PrevLevel);
  manager.SimulateGameLoop(eGameLoopDebugType::PrevLevel);
  manager.SimulateGameLoop(eGameLoopDebugType::PrevLevel);
  EXPECT_EQ(storage.CurrentLevel(), storage.DefaultStartlevel) << "never below the start level";
}

TEST_F(GameManagerTest, AResetKillsEveryTweenButTheSparedIds) {
  GameManager& manager = Loaded();
  float value = 0.f;
  std::vector<std::pair<int, engine::TweenHandle>> tweens;
  // Two of these ids must not survive: Default, and a plain 0 that is on no list. Example is taken
  // from TweenIDs and not from TweenIDsBase, which shows that the list of spared ids can include
  // ids from there.
  for (const int id : {TweenIDsBase::RateUsRays, TweenIDsBase::NoKillOnReset, TweenIDsBase::Default, TweenIDs::Example, 0}) {
    // The tweens last far longer than the single frame run below. One that is inactive after the
    // reset was therefore killed and did not simply finish.
    tweens.emplace_back(id, engine::Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.f, 10.f).SetId(id));
  }
  World->Frames(1);
  manager.ResetLevel();
  for (const auto& [id, tween] : tweens) {
    const bool spared = id == TweenIDsBase::RateUsRays || id == TweenIDsBase::NoKillOnReset || id == TweenIDs::Example;
    EXPECT_EQ(tween.IsActive(), spared) << "id " << id;
  }
  // The exact list is pinned, order included, so adding a spared id means updating this line and
  // the condition above.
  EXPECT_EQ(TweenIDsBase::IdsToExcludeFromGameReset(), (std::vector<int>{-100, -90, 1}));
}

TEST_F(GameManagerTest, TheRemoteSettledEventReachesTheHookOnlyWhileEnabled) {
  GameManager& manager = Loaded();
  // The event is static and can be raised without a RemoteSettingsManager in the scene. The two
  // calls pass different values, so the single true left in the record shows which one was heard.
  RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(true);
  manager.SetEnabled(false);
  RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(false);
  EXPECT_EQ(manager.RemoteUpdates, std::vector<bool>{true});
}

TEST_F(GameManagerTest, TheDebugRowShowsWhileIdleOrPlayingAndItsButtonsDriveTheLoop) {
  engine::Application::SetDevelopmentBuild(true);
  // The first switch is debug mode and the last one shows the loop buttons. Both have to be on,
  // along with the development build, for the row to appear.
  GameConfig::Instance()->Debug.SetDebugSwitches(true, false, false, false, true);
  GameManager& manager = Loaded();
  engine::GameObject* root = engine::GameObject::Create("DebugButtons");
  auto* row = root->AddComponent<GameLoopDebugButtonManager>();
  // The three objects are assigned by hand before the first frame, since nothing here loads a
  // scene that would fill them in.
  row->SwitchButton = engine::GameObject::Create("Switch", &root->GetTransform());
  row->HideButton = engine::GameObject::Create("Hide", &root->GetTransform());
  row->ButtonsRow = engine::GameObject::Create("Row", &root->GetTransform());
  auto* complete = engine::GameObject::Create("Button", &row->ButtonsRow->GetTransform())->AddComponent<GameLoopDebugButton>();
  // Setting the type also renames the object from "Button" to the name of the command.
  complete->SetType(eGameLoopDebugType::Complete);
  EXPECT_EQ(complete->GetGameObject().Name(), "Complete");

  // Visibility is updated during a frame, so each change in this test is followed by one before
  // the objects are checked. The manager is Idle at this point, a state in which the switch is
  // shown.
  World->Frames(1);
  EXPECT_TRUE(row->SwitchButton->ActiveSelf());
  EXPECT_FALSE(row->ButtonsRow->ActiveSelf()) << "the row waits for the switch";
  row->OnSwitchPressed();
  manager.LevelStarted();
  World->Frames(1);
  EXPECT_TRUE(row->ButtonsRow->ActiveSelf());

  // The press takes effect at once, with no frame needed for the state to change. The objects
  // disappear only after the next frame, as Finished is neither Idle nor Playing.
  complete->OnPointerDown({});
  EXPECT_EQ(manager.GameState, eGameState::Finished);
  World->Frames(1);
  EXPECT_FALSE(row->SwitchButton->ActiveSelf());
  EXPECT_FALSE(row->ButtonsRow->ActiveSelf());

  // The reset returns the manager to Idle, where the buttons would normally come back. That they
  // stay hidden is therefore due to the hide button, which turns off the switch in the shared
  // configuration.
  manager.ResetLevel();
  row->OnHidePressed();
  World->Frames(1);
  EXPECT_FALSE(GameConfig::Instance()->Debug.ShowGameLoopButtons());
  EXPECT_FALSE(row->HideButton->ActiveSelf());
}

}  // namespace
}  // namespace ZandorSDKSlim
