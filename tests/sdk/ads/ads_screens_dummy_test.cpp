// The placeholder screens that answer dummy ads, and the ads test panel that drives them.
#include "sdk/ads/ads_debug_buttons.h"
#include "sdk/ads/ads_screens_dummy.h"
#include "tests/sdk/ads/ads_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

namespace ads_test {
namespace {

// A network whose format adapters count the simulate operations they are asked for.
class SimulatingNetwork : public FakeNetwork {
 public:
  // The three adapters nested here report nothing ready and ignore show requests. Their simulate
  // operations write a line to a log they share, so a test can check which were asked for and in
  // what order.
  struct FakeInterstitial : IInterstitial {
    // Borrowed, not owned. It stays null until the network's constructor points it at Simulated,
    // so a simulate call on an adapter built by itself would write through a null pointer.
    std::vector<std::string>* Log = nullptr;
    void Initialize() override {}
    bool IsInterstitialAvailable() override { return false; }
    void ShowInterstitial(std::shared_ptr<InterstitialEvents>, bool) override {}
    void LoadInterstitial() override {}
    void SimulateShownSuccessAndClose() override { Log->push_back("interstitial closed"); }
    void SimulateFailedInterstitialLoad() override { Log->push_back("interstitial failed"); }
  };
  struct FakeVideo : IRewardVideo {
    std::vector<std::string>* Log = nullptr;
    void Initialize() override {}
    bool IsRewardVideoAvailable() override { return false; }
    void ShowRewardVideo(std::shared_ptr<RewardVideoEvents>, bool) override {}
    void SimulateShownSuccessAndClose() override { Log->push_back("video rewarded"); }
    void SimulateFailedRewardVideoLoad() override { Log->push_back("video failed"); }
  };
  struct FakeBanner : IBanner {
    std::vector<std::string>* Log = nullptr;
    void Initialize() override {}
    void ShowBanner(std::shared_ptr<BannerEvents>) override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    void SimulateFailedBannerLoad() override { Log->push_back("banner failed"); }
    void OnApplicationPause(bool) override {}
  };
  // All three adapters get the same vector, which keeps the order of calls across formats: a
  // banner failure after a video reward is seen as coming after it.
  SimulatingNetwork() {
    m_Interstitial.Log = m_Video.Log = m_Banner.Log = &Simulated;
  }
  IBanner* Banner() override { return &m_Banner; }
  IInterstitial* Interstitial() override { return &m_Interstitial; }
  IRewardVideo* RewardVideo() override { return &m_Video; }
  // The adapters hold the address of this vector object, not of its elements, so it may grow
  // freely. Copying the network would leave the copy's adapters writing to the original's log.
  std::vector<std::string> Simulated;

 private:
  FakeInterstitial m_Interstitial;
  FakeVideo m_Video;
  FakeBanner m_Banner;
};

engine::Button* NewButton(const char* i_Name, engine::Transform* i_Parent) {
  return engine::GameObject::CreateWith<engine::RectTransform>(i_Name, i_Parent)->AddComponent<engine::Button>();
}

class AdsScreensTest : public AdsTest {
 protected:
  // Builds the storage manager first, then an ads manager with the counting network beneath it.
  // The development flag is set before either exists.
  void SetUp() override {
    AdsTest::SetUp();
    engine::Application::SetDevelopmentBuild(true);  // dummy ads exist only in development builds
    engine::GameObject::Create("Storage")->AddComponent<StorageManager>();
    engine::GameObject* object = engine::GameObject::Create("Ads");
    // The object stays inactive while its network child and the timeout are put in place, so the
    // manager starts with both already set.
    object->SetActive(false);
    Network = engine::GameObject::Create("Network", &object->GetTransform())->AddComponent<SimulatingNetwork>();
    Ads = object->AddComponent<AdsManager>();
    Ads->RemoteConfigTimeoutSeconds = 5;
    object->SetActive(true);
    Initialise();
  }
  // The development flag is static and would carry over into the next test, so it is cleared here
  // before the base fixture takes the world down.
  void TearDown() override {
    engine::Application::SetDevelopmentBuild(false);
    AdsTest::TearDown();
  }
  // The cast is unchecked. It holds because SetUp puts a SimulatingNetwork in Network; a test that
  // stored another kind there could not use this.
  SimulatingNetwork& Net() { return static_cast<SimulatingNetwork&>(*Network); }
  // Returns a reference into the shared config, so a change made through it is seen by the screens
  // and by the test panel alike.
  AdsMediation& Switch() { return GameConfig::Instance()->AdsMediation; }

  // Set the switch before calling this: the screens remember its state at creation and go back to
  // it when they are destroyed.
  AdsScreensDummy* MakeScreens() {
    engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("Placeholders");
    // Kept inactive until both screens and the three buttons are assigned, so the component finds
    // them all when the root is turned on at the end.
    root->SetActive(false);
    auto* screens = root->AddComponent<AdsScreensDummy>();
    engine::GameObject* interstitial = engine::GameObject::CreateWith<engine::RectTransform>("InterstitialScreen", &root->GetTransform());
    engine::GameObject* video = engine::GameObject::CreateWith<engine::RectTransform>("RewardVideoScreen", &root->GetTransform());
    screens->InterstitialScreen = interstitial;
    screens->RewardVideoScreen = video;
    screens->InterstitialScreenCloseButton = NewButton("Close", &interstitial->GetTransform());
    screens->RewardVideoScreenCloseButton = NewButton("Close", &video->GetTransform());
    screens->RewardVideoScreenFailButton = NewButton("Fail", &video->GetTransform());
    root->SetActive(true);
    return screens;
  }
};

// Checks the whole round: an open event shows the screen, a button hides it, and the same button
// asks the network for the matching simulated outcome.
TEST_F(AdsScreensTest, PlaceholderScreensAnswerDummyAdsAndHideOnTheirButtons) {
  Switch().SetForceUseDummyAdsOnDevice(true);
  AdsScreensDummy* screens = MakeScreens();
  EXPECT_FALSE(screens->InterstitialScreen->ActiveSelf());

  // A dummy interstitial: the adapter raises Open, the placeholder shows.
  Remote().IsInterstitialEnabled.SetValue(true);
  Ads->ShowInterstitial({}, k_NonePlacement);
  // An assertion that stops the test, because the next line dereferences the record. The test then
  // plays the network's part by raising the open event on it.
  ASSERT_NE(Network->InterstitialRecord, nullptr);
  Network->InterstitialRecord->OnOpened();
  EXPECT_TRUE(screens->InterstitialScreen->ActiveSelf());
  screens->InterstitialScreenCloseButton->OnClick.Raise();
  EXPECT_FALSE(screens->InterstitialScreen->ActiveSelf());

  // A dummy rewarded video: close rewards, fail fails; each hides the screen.
  AdsManagerBase::RewardVideoEventsGlobal.OnOpened();
  EXPECT_TRUE(screens->RewardVideoScreen->ActiveSelf());
  screens->RewardVideoScreenCloseButton->OnClick.Raise();
  EXPECT_FALSE(screens->RewardVideoScreen->ActiveSelf());
  // The close button has hidden the screen, so it is opened a second time to give the fail button
  // a visible screen to hide.
  AdsManagerBase::RewardVideoEventsGlobal.OnOpened();
  screens->RewardVideoScreenFailButton->OnClick.Raise();
  EXPECT_FALSE(screens->RewardVideoScreen->ActiveSelf());
  // One entry for each of the three clicks, in click order. A button bound twice would leave an
  // extra entry and fail here.
  EXPECT_EQ(Net().Simulated, (std::vector<std::string>{"interstitial closed", "video rewarded", "video failed"}));
}

// The screens are created with dummy ads off, then the switch is flipped both ways while they
// live, so they have to react to the change itself and not just to the state at creation.
TEST_F(AdsScreensTest, ScreensFollowTheSwitchAndTheSceneRestoresIt) {
  Switch().SetForceUseDummyAdsOnDevice(false);
  AdsScreensDummy* screens = MakeScreens();
  AdsManagerBase::InterstitialEventsGlobal.OnOpened();
  EXPECT_FALSE(screens->InterstitialScreen->ActiveSelf()) << "dummy ads are off";

  Switch().ToggleForceUseDummyAdsOnDevice();  // as the test panel does
  AdsManagerBase::InterstitialEventsGlobal.OnOpened();
  EXPECT_TRUE(screens->InterstitialScreen->ActiveSelf());
  // This click, made while dummy ads are on, is the source of the single log entry expected
  // further down.
  screens->InterstitialScreenCloseButton->OnClick.Raise();

  Switch().ToggleForceUseDummyAdsOnDevice();
  AdsManagerBase::InterstitialEventsGlobal.OnOpened();
  AdsManagerBase::RewardVideoEventsGlobal.OnOpened();
  EXPECT_FALSE(screens->InterstitialScreen->ActiveSelf());
  EXPECT_FALSE(screens->RewardVideoScreen->ActiveSelf());
  // Clicked after dummy ads went off again, so it must add nothing to the log.
  screens->RewardVideoScreenCloseButton->OnClick.Raise();
  EXPECT_EQ(Net().Simulated, std::vector<std::string>{"interstitial closed"}) << "unregistered buttons do nothing";

  // Switched on again, then the scene goes: the switch is back to what it was at creation.
  Switch().SetForceUseDummyAdsOnDevice(true);
  engine::GameObject::Destroy(&screens->GetGameObject());
  // One frame is run so that the destruction has taken effect before the switch is read. The
  // switch was off when the screens were made, so off is what must come back.
  World->Frames(1);
  EXPECT_FALSE(Switch().UseDummyAdsOnDevice());
}

// Drives the panel through real button clicks and simulated time, then tries the panel's own
// buttons once it is open.
TEST_F(AdsScreensTest, TestPanelOpensOnTheSixthQuickTapOnly) {
  engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("Debug");
  root->SetActive(false);
  auto* debug = root->AddComponent<AdsDebugButtons>();
  engine::GameObject* panel = engine::GameObject::CreateWith<engine::RectTransform>("Panel", &root->GetTransform());
  debug->Panel = panel;
  debug->HiddenTarget = NewButton("Target", &root->GetTransform());
  debug->ToggleDummyAdsButton = NewButton("Toggle", &panel->GetTransform());
  debug->ToggleDummyAdsLabel = engine::GameObject::CreateWith<engine::RectTransform>("Label", &panel->GetTransform())
                                   ->AddComponent<engine::Text>();
  // The label's text is also its pattern. Both OFF and ON appear in it later, so the pattern has
  // to survive the first fill, which removes the placeholder from the visible text.
  debug->ToggleDummyAdsLabel->SetText("Dummy ads: {0}");
  debug->FailBannerButton = NewButton("FailBanner", &panel->GetTransform());
  debug->ShowRewardVideoButton = NewButton("ShowRewarded", &panel->GetTransform());
  root->SetActive(true);
  EXPECT_FALSE(panel->ActiveSelf());

  // The wait comes before the click, so i_Wait is the gap since the previous tap.
  auto tap = [&](float i_Wait) {
    World->Simulate(i_Wait);
    debug->HiddenTarget->OnClick.Raise();
  };
  // Five quick taps, a pause over 2 s, then five more: the pause started the count again.
  for (int i = 0; i < 5; ++i) tap(0.3f);
  tap(2.2f);
  // The tap after 2.2 s counts as the first of a new run and these four bring it to five, one
  // short of opening. Without the restart the panel would have opened at the 2.2 s tap.
  for (int i = 0; i < 4; ++i) tap(1.9f);
  EXPECT_FALSE(panel->ActiveSelf());
  tap(1.9f);  // the sixth within 2 s of each other
  EXPECT_TRUE(panel->ActiveSelf());

  EXPECT_EQ(debug->ToggleDummyAdsLabel->GetText(), "Dummy ads: OFF");
  debug->ToggleDummyAdsButton->OnClick.Raise();
  EXPECT_EQ(debug->ToggleDummyAdsLabel->GetText(), "Dummy ads: ON");
  EXPECT_TRUE(Switch().UseDummyAdsOnDevice());
  // The toggle changed the shared config, so it is switched off again before the remaining buttons
  // are tried.
  Switch().SetForceUseDummyAdsOnDevice(false);

  debug->FailBannerButton->OnClick.Raise();
  EXPECT_EQ(Net().Simulated, std::vector<std::string>{"banner failed"});
  // The video adapter above answers false when asked for availability, so readiness is given
  // through the network's own flag for the show request to get through.
  Network->RewardVideoReady = true;
  debug->ShowRewardVideoButton->OnClick.Raise();
  ASSERT_NE(Network->RewardVideoRecord, nullptr);
  EXPECT_EQ(Network->RewardVideoRecord->PlacementId, "TestPlacement");
}

// Runs the same six taps twice in a release build, with the remote setting off and then on, and
// without recreating the component in between.
TEST_F(AdsScreensTest, TestPanelStaysShutInAReleaseBuildUnlessTheRemoteAllowsIt) {
  engine::Application::SetDevelopmentBuild(false);
  engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("Debug");
  root->SetActive(false);
  // The panel is the one field assigned. With no target button to click, the test calls the tap
  // handler directly, and the component has to wake with its other fields empty.
  auto* debug = root->AddComponent<AdsDebugButtons>();
  engine::GameObject* panel = engine::GameObject::CreateWith<engine::RectTransform>("Panel", &root->GetTransform());
  debug->Panel = panel;
  root->SetActive(true);
  // No time is simulated between these calls, so the gaps are far below 2 s and six would be
  // enough to open the panel if the build allowed it.
  for (int i = 0; i < 6; ++i) debug->OnHiddenTargetClicked();
  EXPECT_FALSE(panel->ActiveSelf());
  Remote().IsTestSuiteEnabled.SetValue(true);
  for (int i = 0; i < 6; ++i) debug->OnHiddenTargetClicked();
  EXPECT_TRUE(panel->ActiveSelf());
  Remote().IsTestSuiteEnabled.SetValue(false);
}

}  // namespace
}  // namespace ads_test
