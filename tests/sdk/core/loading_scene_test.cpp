/*
 * Checks how far the loading bar gets in each phase: at most half while the real load runs in the
 * loading scene, then on to full inside Main. MakeBoot assembles one bar with its driver, and the
 * scenes registered by RegisterMain and BootInLoadingScene build such a set into m_Main and
 * m_Loading. TotalProgress is static and carries the shown progress from one scene's driver to the
 * next, so the fixture zeroes it around each test.
 */
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "sdk/core/fake_loading_screen.h"
#include "sdk/core/game_config.h"
#include "sdk/core/loading_scene.h"
#include "tests/sdk/core/sdk_fixture.h"

namespace ZandorSDKSlim {
namespace {

using engine::GameObject;

class LoadingSceneTest : public testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    (*World)->AddSystem<engine::TweenSystem>();
    LoadingScene::TotalProgress = 0.f;
  }
  void TearDown() override {
    LoadingScene::TotalProgress = 0.f;
    SdkTest::TearDown();
  }

  struct Boot {
    LoadingScene* Driver = nullptr;
    FakeLoadingScreen* Screen = nullptr;
    engine::Image* Bar = nullptr;
  };

  // A bar under its driver, as both scenes hold them: the screen wakes first.
  static Boot MakeBoot(bool i_FakeTime = false) {
    Boot boot;
    GameObject* root = GameObject::Create("Loading");
    // The root stays inactive while it is assembled, so neither component wakes before its
    // references and m_FakeTime are set; SetActive(true) then wakes the whole tree.
    root->SetActive(false);
    GameObject* screen = GameObject::CreateWith<engine::RectTransform>("LoadingScreen", &root->GetTransform());
    boot.Bar = GameObject::CreateWith<engine::RectTransform>("Bar", &screen->GetTransform())->AddComponent<engine::Image>();
    boot.Bar->SetType(engine::Image::eType::Filled);
    boot.Screen = screen->AddComponent<FakeLoadingScreen>();
    boot.Screen->m_LoadingBar = boot.Bar;
    boot.Screen->m_FakeTime = i_FakeTime;
    boot.Driver = root->AddComponent<LoadingScene>();
    boot.Driver->m_LaudingScreen = boot.Screen;
    root->SetActive(true);
    return boot;
  }

  // "Main" made of i_Steps build steps, its own bar in the last one.
  void RegisterMain(int i_Steps) {
    // For 30 this makes 29 empty steps plus the builder below. i_Steps must be at least 1, because
    // 0 would turn into a huge size_t.
    std::vector<engine::SceneManager::BuildStep> steps(static_cast<size_t>(i_Steps - 1), [](engine::Scene&) {});
    steps.emplace_back([this](engine::Scene&) { m_Main = MakeBoot(); });
    (*World)->Scenes().RegisterScene(LoadingScene::k_MainSceneName, std::move(steps));
  }

  void BootInLoadingScene() {
    (*World)->Scenes().RegisterScene("Loading", [this](engine::Scene&) { m_Loading = MakeBoot(); });
    (*World)->Scenes().LoadScene("Loading");
  }

  bool InMain() {
    const engine::Scene* active = (*World)->Scenes().ActiveScene();
    return active && active->Name() == LoadingScene::k_MainSceneName;
  }

  Boot m_Loading, m_Main;
};

TEST_F(LoadingSceneTest, TheBarShowsTheRealLoadThenGoesOnInMainUntilFull) {
  GameConfig::Instance()->HUD.FakeLaudingScreenTime = 0.5f;
  RegisterMain(30);
  BootInLoadingScene();
  float lastShown = 0.f;
  int frames = 0;
  for (; !InMain() && frames < 100; ++frames) {
    // Read before the frame runs, so the value still comes from the loading scene; the frame that
    // enters Main may be the last one for that bar.
    lastShown = m_Loading.Bar->FillAmount();
    EXPECT_LE(lastShown, 0.5f);
    World->Frames(1);
  }
  ASSERT_TRUE(InMain());
  EXPECT_GT(frames, 30);  // one build step per frame
  EXPECT_GT(lastShown, 0.f);

  // Main's bar starts where the loading scene's stopped, not at 0.
  EXPECT_GE(m_Main.Bar->FillAmount(), lastShown);
  engine::Time::SetTimeScale(0.f);  // a frozen game does not freeze the bar
  World->Simulate(0.5f);
  // The 0.5 s just simulated is the whole FakeLaudingScreenTime, so the timed share is near 1
  // while the driver has yet to hide.
  EXPECT_GT(m_Main.Driver->m_FakeProgress, 0.9f);
  EXPECT_TRUE(m_Main.Driver->GetGameObject().ActiveSelf());
  World->Simulate(2.f);
  EXPECT_GE(LoadingScene::TotalProgress, 1.f);
  EXPECT_FALSE(m_Main.Driver->GetGameObject().ActiveSelf());
}

TEST_F(LoadingSceneTest, ALoadStalledBelowNineTenthsShowsUnderHalf) {
  RegisterMain(2000);
  BootInLoadingScene();
  World->Simulate(10.f);  // 600 of 2000 steps
  ASSERT_FALSE(InMain());
  // With 600 / 2000 = 0.3 of the steps done, the bar has to lie above 0 and within half of 0.9,
  // which is 0.45.
  EXPECT_LE(m_Loading.Bar->FillAmount(), 0.45f);
  EXPECT_GT(m_Loading.Bar->FillAmount(), 0.f);
}

TEST_F(LoadingSceneTest, AMissingSceneEndsTheLoadWithOneErrorAndHidesTheBar) {
  testing::LogCapture log;
  // Main is not registered in this test, so the load started by the driver has no scene to find.
  BootInLoadingScene();
  World->Frames(3);
  int errors = 0;
  for (const auto& [level, line] : log.Lines) errors += level == engine::eLogLevel::Error ? 1 : 0;
  // An exact count over three frames catches an error that repeats each frame.
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(log.Contains("'Main'", engine::eLogLevel::Error));
  EXPECT_FALSE(m_Loading.Screen->GetGameObject().ActiveSelf());
}

TEST_F(LoadingSceneTest, StartingInMainTheGoalRisesByTheTimedShare) {
  // FakeLaudingScreenTime 5: the goal rises from 0.5 by 0.2 per second.
  GameConfig::Instance()->HUD.FakeLaudingScreenTime = 5.f;
  RegisterMain(1);
  (*World)->Scenes().LoadScene(LoadingScene::k_MainSceneName);
  World->Simulate(1.f);
  // One second of five gives 1 / 5 = 0.2, so the goal is 0.5 + 0.2 = 0.7 and the bar has to be
  // below it.
  EXPECT_NEAR(m_Main.Driver->m_FakeProgress, 0.2f, 0.02f);
  EXPECT_LT(m_Main.Bar->FillAmount(), 0.7f);
  World->Simulate(2.f);
  // The driver has to be still active after 3 s in total and gone after 5 s, the full configured
  // time.
  EXPECT_TRUE(m_Main.Driver->GetGameObject().ActiveSelf());
  World->Simulate(2.f);
  EXPECT_FALSE(m_Main.Driver->GetGameObject().ActiveSelf());
}

TEST_F(LoadingSceneTest, ASelfTimedBarFillsAndHidesWithoutItsDriver) {
  GameConfig::Instance()->HUD.FakeLaudingScreenTime = 1.f;
  RegisterMain(1);
  (*World)->Scenes().LoadScene(LoadingScene::k_MainSceneName);
  Boot own = MakeBoot(true);
  // With the driver disabled only m_FakeTime can move this bar: 0.5 s of 1 s fills half, and at
  // 1.1 s the screen has hidden itself.
  own.Driver->SetEnabled(false);
  World->Simulate(0.5f);
  EXPECT_NEAR(own.Bar->FillAmount(), 0.5f, 0.05f);
  World->Simulate(0.6f);
  EXPECT_FALSE(own.Screen->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace ZandorSDKSlim
