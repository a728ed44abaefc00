// Offscreen pictures of the ad network's own screens over the real "Main" scene: a rewarded video
// playing and finished, an interstitial card with its close button, and the mediation debugger
// (a small phone window: the software renderer is slow).
// The PNGs go to SA_PICTURE_DIR when set (for a look by eye), else to the test's temporary folder.
#include "game/scene/game_setup.h"
#include "game/scene/main_scene.h"

#include "sdk/ads/ads_manager.h"
#include "sdk/ads/local_ad_network.h"
#include "sdk/core/remote_settings_manager.h"
#include "services/ad_network/ad_screens.h"

#include "engine/audio/audio_service.h"
#include "engine/core/random.h"
#include "engine/platform/screen.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "tests/support/picture_support.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using picture::ColorAt;
using picture::ContentFolder;
using picture::Difference;

using namespace ZandorSDKSlim;

// Every test starts from its own 540x960 window, empty data folder and freshly loaded main scene.
// After that, game time moves only through Frames, FramesUntil and Shoot, at 0.1 s a frame, so the
// frame limits in the test read as tenths of a second.
class AdNetworkPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    m_Window = picture::OpenWindow("ads", {540, 960}, error);
    // The skip leaves SetUp here, yet TearDown still runs, so the pointers it resets may be null.
    if (!m_Window) GTEST_SKIP() << "no GL context: " << error;
    // The process id keeps parallel runs apart; the removal below clears what an earlier process
    // with the same id may have left.
    m_Data = std::filesystem::temp_directory_path() / ("sa_ad_network_pictures_" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_Data);
    GameSetupOptions options;
    options.ContentRoot = ContentFolder();
    options.DataFolder = m_Data;
    m_Setup = std::make_unique<GameSetup>(options);
    m_World = std::make_unique<engine::World>(engine::WorldOptions{false, 1.0f / 60.0f});
    // Seeded before the scene loads, so random draws made while it builds repeat from run to run.
    engine::Random::InitState(7);
    GameSetup::AddSystems(*m_World);
    m_World->AddSystem<engine::RenderSystem>(engine::gl::MakeGlRenderBackend());
    RegisterMainScene(*m_World);
    m_World->Scenes().LoadScene(k_MainSceneName);
    Frames(3);
  }
  void TearDown() override {
    // The world goes first because its render system uses the GL context of the window. The data
    // folder goes last, after the setup that was given it.
    m_World.reset();
    m_Setup.reset();
    m_Window.reset();
    engine::Screen::Reset();
    std::filesystem::remove_all(m_Data);
  }
  engine::PixelImage Frames(int i_Count) { return picture::RunFrames(*m_World, *m_Window, i_Count, 0.1f); }
  // The condition is tested before each frame, so one that already holds costs no frame. It is
  // called once more for the result, which also catches success on the last frame; it must
  // therefore have no side effects. The default limit is 10 s of game time.
  bool FramesUntil(const std::function<bool()>& i_Done, int i_Limit = 100) {
    for (int i = 0; i < i_Limit && !i_Done(); ++i) Frames(1);
    return i_Done();
  }
  engine::PixelImage Shoot(const std::string& i_Name, int i_Frames = 1) {
    engine::PixelImage image = Frames(i_Frames);
    picture::SavePicture(image, "ad_network_screens", i_Name);
    return image;
  }
  // Needs existing ad screens: the first wait in the test checks Find() before it calls this.
  static services::AdScreens& Screens() { return *services::AdScreens::Find(); }
  // The cast is unchecked, so the component must sit on a UI object that has a RectTransform.
  static engine::UiRect Rect(const engine::Component& i_Component) {
    return static_cast<const engine::RectTransform&>(i_Component.GetTransform()).WorldRect();
  }

  // Members are destroyed in reverse order, so the window declared first outlives the setup and
  // the world.
  std::unique_ptr<engine::Window> m_Window;
  std::filesystem::path m_Data;
  std::unique_ptr<GameSetup> m_Setup;
  std::unique_ptr<engine::World> m_World;
};

TEST_F(AdNetworkPictureTest, TheNetworksScreensCoverTheGameAndPlayTheirAds) {
  AdsManager* ads = AdsManager::Instance();
  ASSERT_TRUE(FramesUntil([&] { return ads->IsInit && ads->IsRewardVideoLoaded(); }));
  engine::AudioService& audio = engine::AudioService::Instance();
  // Read before any ad opens, as the state the music must return to after the video.
  const bool musicMuted = audio.IsMuted(engine::eAudioChannel::Music);

  int rewarded = 0;
  ads->ShowRewardVideo([&] { ++rewarded; }, {}, "Debug");
  ASSERT_TRUE(FramesUntil([] { return services::AdScreens::Find() && Screens().IsRewardedVideoShown(); }, 10));
  const engine::PixelImage playing = Shoot("1_rewarded_playing", 10);
  // A backward search from position 0 can match only there, so this tests for a prefix.
  EXPECT_EQ(Screens().RewardTimerText().rfind("Reward in ", 0), 0u) << Screens().RewardTimerText();
  // Pixel y grows upwards: 950 of 960 is just below the top edge. A channel sum under 0.3 means an
  // average under 0.1.
  const glm::vec3 top = ColorAt(playing, {270.f, 950.f});
  EXPECT_LT(top.r + top.g + top.b, 0.3f) << "the video's black frame covers the game";
  const glm::vec3 sky = ColorAt(playing, {270.f, 650.f});
  EXPECT_GT(sky.b, sky.r) << "the video's sky";
  EXPECT_TRUE(audio.IsMuted(engine::eAudioChannel::GameEffects));
  const engine::PixelImage later = Frames(3);
  EXPECT_GT(Difference(playing, later, {{0.f, 250.f}, {540.f, 700.f}}), 0.01f) << "the picture moves";

  ASSERT_TRUE(FramesUntil([] { return Screens().IsVideoComplete(); }));
  Shoot("2_rewarded_done");
  EXPECT_EQ(Screens().RewardTimerText(), "Reward granted");
  ASSERT_NE(Screens().CloseButton(), nullptr);
  Screens().CloseButton()->OnClick.Raise();
  // Reward and closing may arrive in different frames, so both are awaited. A second grant would
  // make the count 2 and let the wait run out.
  ASSERT_TRUE(FramesUntil([&] { return rewarded == 1 && !ads->IsRewardVideoOnScreen(); }, 20));
  EXPECT_FALSE(Screens().IsFullScreenAdShown());
  EXPECT_EQ(audio.IsMuted(engine::eAudioChannel::Music), musicMuted) << "the player's sound comes back as it was";

  RemoteSettingsManager::Instance()->FirebaseRemoteConfig.IsInterstitialEnabled.SetValue(true);
  ads->LoadInterstitial();
  ASSERT_TRUE(FramesUntil([&] { return ads->IsInterstitialLoaded(); }));
  ads->ShowInterstitial({}, "None");
  ASSERT_TRUE(FramesUntil([] { return Screens().IsFullScreenAdShown(); }, 40));  // after the countdown
  EXPECT_EQ(Screens().CloseButton(), nullptr) << "the close button waits";
  ASSERT_TRUE(FramesUntil([] { return Screens().CloseButton() != nullptr; }, 40));
  const engine::PixelImage card = Shoot("3_interstitial");
  const glm::vec3 cardTop = ColorAt(card, {270.f, 750.f});
  EXPECT_GT(cardTop.b, 0.7f) << "the card's blue sky";
  // Ten pixels from the left edge at mid-height, beside the card.
  const glm::vec3 shade = ColorAt(card, {10.f, 480.f});
  EXPECT_LT(shade.r + shade.g + shade.b, 0.6f) << "the game darkened around the card";
  const glm::vec3 close = ColorAt(card, Rect(*Screens().CloseButton()).Center() + glm::vec2(0.f, -15.f));
  EXPECT_LT(close.r + close.g + close.b, 1.0f) << "the dark close button";
  Screens().CloseButton()->OnClick.Raise();
  ASSERT_TRUE(FramesUntil([] { return !Screens().IsFullScreenAdShown(); }, 10));

  ads->ShowMediationDebugPanel();
  Shoot("4_mediation_debugger", 2);
  EXPECT_TRUE(Screens().IsDebuggerShown());
  Screens().DebuggerCloseButton()->OnClick.Raise();  // a tap on the panel puts it away
  Frames(2);
  EXPECT_FALSE(Screens().IsDebuggerShown());
}

}  // namespace
