/*
 * Steps a simulated world by hand to check the splash sequence and the manager root. The splash
 * tests build a small canvas tree, advance time in chosen slices and read back image alpha, the
 * finished flag and the order in which two callbacks ran. The remaining tests create the manager
 * root after registering settings, or assemble one by hand, to check the log switch and how child
 * managers are found.
 */
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/game_manager_base.h"
#include "sdk/core/managers.h"
#include "sdk/core/remote_settings_manager.h"
#include "sdk/core/splash_screen_manager.h"
#include "sdk/core/storage_manager.h"
#include "sdk/core/tween_ids.h"
#include "tests/sdk/core/sdk_fixture.h"

namespace ZandorSDKSlim {
namespace {

using engine::GameObject;

class SplashTest : public testing::SdkTest {
 protected:
  // The splash object as a scene holds it: a canvas with the backdrop and the logo below it.
  SplashScreenManager& MakeSplash(bool i_Show, bool i_KeepThroughGameReset = false) {
    // The root stays inactive until the tree, the flags and both callbacks are in place, so
    // activation on the last step finds the splash fully configured.
    GameObject* root = GameObject::Create("Splash");
    root->SetActive(false);
    GameObject* canvas = GameObject::CreateWith<engine::RectTransform>("SplashCanvas", &root->GetTransform());
    canvas->AddComponent<engine::Canvas>();
    GameObject* background = GameObject::CreateWith<engine::RectTransform>("SplashBackground", &canvas->GetTransform());
    m_Background = background->AddComponent<engine::Image>();
    GameObject* logo = GameObject::CreateWith<engine::RectTransform>("SplashLogo", &background->GetTransform());
    m_Logo = logo->AddComponent<engine::Image>();
    auto* splash = root->AddComponent<SplashScreenManager>();
    splash->ShowSplash = i_Show;
    splash->KeepThroughGameReset = i_KeepThroughGameReset;
    // Both callbacks append to the fixture's Events, so the order of its entries is the order in
    // which they ran.
    splash->OnSplashScreenShownStart = [this] { Events.push_back("start"); };
    splash->OnSplashScreenShownFinished = [this] { Events.push_back("finished"); };
    root->SetActive(true);
    return *splash;
  }

  std::vector<std::string> Events;
  engine::Image* m_Background = nullptr;
  engine::Image* m_Logo = nullptr;
};

TEST_F(SplashTest, TheSplashFadesLogoThenBackdropAndFinishesOnSchedule) {
  SplashScreenManager& splash = MakeSplash(true);
  EXPECT_EQ(splash.m_SplashLogo.Get(), m_Logo);
  EXPECT_EQ(splash.m_SplashBackground.Get(), m_Background);
  ASSERT_TRUE(splash.m_SplashCanvas);
  EXPECT_FLOAT_EQ(splash.FinishTime(), 3.375f);
  EXPECT_FALSE(splash.IsFinished);

  // The slices add up to 0.1, 2.0, 3.25, 3.5 and 4.1 s. The third and fourth totals bracket the
  // finish time of 3.375 s, so changing one slice shifts every later check.
  World->Simulate(0.1f);
  EXPECT_EQ(Events, std::vector<std::string>{"start"});
  World->Simulate(1.9f);  // 2 s: halfway through the logo fade
  EXPECT_GT(m_Logo->Color().a, 0.f);
  EXPECT_LT(m_Logo->Color().a, 1.f);
  EXPECT_FLOAT_EQ(m_Background->Color().a, 1.f);
  World->Simulate(1.25f);  // 3.25 s
  EXPECT_FALSE(splash.IsFinished);
  World->Simulate(0.25f);  // 3.5 s: past the finish point, the backdrop still fading
  EXPECT_TRUE(splash.IsFinished);
  // The flag and the callback are separate moments: at 3.5 s IsFinished is already true, yet
  // "finished" is raised only once the backdrop fade has ended.
  EXPECT_EQ(Events, std::vector<std::string>{"start"});
  World->Simulate(0.6f);  // 4.1 s: the sequence is over
  EXPECT_EQ(Events, (std::vector<std::string>{"start", "finished"}));
  EXPECT_FLOAT_EQ(m_Logo->Color().a, 0.f);
  EXPECT_FALSE(splash.m_SplashCanvas->GetGameObject().ActiveSelf());
}

TEST_F(SplashTest, KillingAllTweensEndsTheSplashAtOnce) {
  SplashScreenManager& splash = MakeSplash(true);
  World->Simulate(1.f);
  // The kill comes at 1 s, long before 3.375 s, and no time is simulated afterwards, so the end of
  // the splash has to be handled inside this call.
  engine::Tween::KillAll();
  EXPECT_EQ(Events, (std::vector<std::string>{"start", "finished"}));
  EXPECT_TRUE(splash.IsFinished);
  EXPECT_FALSE(splash.m_SplashCanvas->GetGameObject().ActiveSelf());
}

TEST_F(SplashTest, AGameResetEndsTheSplashUnlessItIsKeptThroughResets) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    Relaunch();
    // The fixture outlives both passes, so entries from the first would otherwise carry over into
    // the second.
    Events.clear();
    SplashScreenManager& splash = MakeSplash(true, keep);
    World->Simulate(0.5f);
    // The exclusion list is what spares a kept splash: with keep true it is still unfinished and
    // its canvas active, with keep false the kill ends it and hides the canvas.
    engine::Tween::KillAll(false, TweenIDsBase::IdsToExcludeFromGameReset());
    EXPECT_EQ(splash.IsFinished, !keep);
    EXPECT_EQ(splash.m_SplashCanvas->GetGameObject().ActiveSelf(), keep);
  }
}

TEST_F(SplashTest, WithoutShowSplashNothingPlays) {
  SplashScreenManager& splash = MakeSplash(false);
  // Five seconds is longer than a shown splash lasts, so a late callback would be caught too.
  World->Simulate(5.f);
  EXPECT_TRUE(Events.empty());
  EXPECT_TRUE(splash.IsFinished);
}

class ManagersTest : public testing::SdkTest {};

TEST_F(ManagersTest, TheRootSwitchesTheEngineLogAsTheSettingsSay) {
  auto settings = std::make_shared<GameSettings>();
  settings->General.IsDebugEnabled = false;
  // The settings are registered before the first Instance call, because the log is expected to be
  // off as soon as that call returns.
  GameSettings::AddLoaded(settings);
  testing::LogCapture log;
  Managers::Instance();
  EXPECT_FALSE(engine::Log::IsEnabled());
  engine::Log::Warning("not written");
  EXPECT_TRUE(log.Lines.empty());
}

TEST_F(ManagersTest, ResetFillsTheUnsetReferencesFromTheRootsChildren) {
  GameObject* root = GameObject::Create("Managers");
  root->SetActive(false);
  auto* managers = root->AddComponent<Managers>();
  auto* storage = GameObject::Create("Storage", &root->GetTransform())->AddComponent<StorageManager>();
  auto* remote = GameObject::Create("Remote", &root->GetTransform())->AddComponent<RemoteSettingsManager>();
  root->SetActive(true);
  // The root has a storage and a remote settings child but no game manager, so the first two
  // references are filled and the third stays null.
  managers->Reset();
  EXPECT_EQ(managers->Storage.Get(), storage);
  EXPECT_EQ(managers->RemoteSettings.Get(), remote);
  EXPECT_FALSE(managers->GameManager);
  EXPECT_EQ(Managers::Instance(), managers);
}

}  // namespace
}  // namespace ZandorSDKSlim
