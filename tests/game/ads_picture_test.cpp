// Offscreen pictures of the ad screens over the real "Main" scene on a tall and a 16:9 phone:
// the level start with the banner strip and the controls above it, the countdown at 2, both
// placeholder ads and the cross-promotion window playing its clip. The PNGs go to
// SA_PICTURE_DIR when set (for a look by eye), else to the test's temporary folder; regions
// are checked by colour with tolerance.
#include "game/scene/game_setup.h"
#include "game/scene/main_scene.h"
#include "game/ui/ads_interface.h"

#include "sdk/ads/ads_interstitial_preview.h"
#include "sdk/ads/ads_manager_base.h"
#include "sdk/ads/ads_screens_dummy.h"
#include "sdk/ads/banner_size.h"
#include "sdk/ads/cross_promo_vid.h"
#include "sdk/ads/video_ad_player.h"
#include "sdk/ads/video_texture_image.h"
#include "sdk/core/game_config.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/platform/device.h"
#include "engine/platform/screen.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"

#include "tests/support/picture_support.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

using picture::ColorAt;
using picture::ContentFolder;
using picture::Difference;
using picture::ScreenRect;

using namespace ZandorSDKSlim;

// The parameter is the window size in pixels, and each size gets its own window, data folder and
// world. The test raises the ad events by hand and presses buttons through their OnClick, so no ad
// network or pointer input takes part; Frames and Shoot then let the screens react and draw.
class AdsPictureTest : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override {
    const glm::ivec2 size = GetParam();
    std::string error;
    m_Window = picture::OpenWindow("ads", size, error);
    if (!m_Window) GTEST_SKIP() << "no GL context: " << error;
    // Height and process id together name the folder: the two phones share a width, so the height
    // is what tells them apart.
    m_Data = std::filesystem::temp_directory_path() /
             ("sa_ads_pictures_" + std::to_string(size.y) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_Data);
    GameSetupOptions options;
    options.ContentRoot = ContentFolder();
    options.DataFolder = m_Data;
    m_Setup = std::make_unique<GameSetup>(options);
    // This is a process-wide setting and not part of the world, so TearDown has to put it back for
    // later tests.
    engine::Application::SetDevelopmentBuild(true);
    m_World = std::make_unique<engine::World>(engine::WorldOptions{false, 1.0f / 60.0f});
    engine::Random::InitState(7);
    GameSetup::AddSystems(*m_World);
    m_World->AddSystem<engine::RenderSystem>(engine::gl::MakeGlRenderBackend());
    RegisterMainScene(*m_World);
    m_World->Scenes().LoadScene(k_MainSceneName);
    Frames(3);
  }
  void TearDown() override {
    // After a skipped SetUp there is no world and the configuration is left alone. Otherwise the
    // flag is cleared here as well as in the test, because a failed ASSERT leaves the test body
    // early.
    if (m_World) GameConfig::Instance()->AdsMediation.SetForceUseDummyAdsOnDevice(false);
    m_World.reset();
    m_Setup.reset();
    m_Window.reset();
    engine::Application::SetDevelopmentBuild(false);
    engine::Screen::Reset();
    std::filesystem::remove_all(m_Data);
  }

  // Frames of 0.1 s: the software renderer is slow and nothing here needs finer steps.
  engine::PixelImage Frames(int i_Count) { return picture::RunFrames(*m_World, *m_Window, i_Count, 0.1f); }
  engine::PixelImage Shoot(const std::string& i_Name, int i_Frames = 2) {
    engine::PixelImage image = Frames(i_Frames);
    picture::SavePicture(image, "ads_screens", i_Name, GetParam());
    return image;
  }
  template <class T> T* Find() const { return m_World->FindObjectOfType<T>(true); }
  // Searches by RectTransform, so it finds UI objects only. If several share the name the first
  // one found wins, and null means there is none.
  engine::GameObject* Named(const char* i_Name) const {
    for (engine::RectTransform* rect : m_World->FindObjectsOfType<engine::RectTransform>(true))
      if (rect->GetGameObject().Name() == i_Name) return &rect->GetGameObject();
    return nullptr;
  }

  std::filesystem::path m_Data;
  std::unique_ptr<engine::Window> m_Window;
  std::unique_ptr<GameSetup> m_Setup;
  std::unique_ptr<engine::World> m_World;
};

// The screens are shown one after another in a single world, and each of the first four is closed
// before the next opens, so its picture and colours are not mixed with the one before. Expected
// positions come from the live layout, which lets the same checks serve both screen sizes.
TEST_P(AdsPictureTest, AdScreensLookFinished) {
  const glm::vec2 screen = GetParam();
  const float strip = static_cast<float>(BannerHeightPixels(engine::Screen::Dpi(), engine::Screen::Height()));
  // The strip is sampled at half its height, so this keeps that sample more than 20 pixels above
  // the bottom edge.
  ASSERT_GT(strip, 40.f);

  // Level start with the banner shown: the strip at the bottom, the start controls above it.
  engine::GameObject* hint = Named("TapToStartText");
  ASSERT_NE(hint, nullptr);
  // Measured before the banner appears: both the rise and the return are compared with this value.
  const float hintBottom = ScreenRect(*hint).Min.y;
  // Both banner signals are sent, the global event and the manager's own, first for showing and
  // later for hiding.
  AdsManagerBase::BannerEventsGlobal.OnShown();
  AdsManagerBase::OnBannerShown.Raise();
  const engine::PixelImage banner = Shoot("1_level_start_banner");
  const glm::vec3 stripColour = ColorAt(banner, {screen.x * 0.5f, strip * 0.5f});
  EXPECT_GT(stripColour.r + stripColour.g + stripColour.b, 2.6f) << "the light strip fills the bottom";
  // Only 30 pixels above the strip's edge, so a strip drawn too tall would be caught. The limits
  // 2.6 and 2.4 leave a gap between light strip and scene.
  const glm::vec3 above = ColorAt(banner, {screen.x * 0.5f, strip + 30.f});
  EXPECT_LT(above.r + above.g + above.b, 2.4f) << "and ends at the banner's height";
  // The hint breathes a little, hence the tolerance.
  EXPECT_NEAR(ScreenRect(*hint).Min.y, hintBottom + strip, 4.f) << "the start hint rose by the banner";
  EXPECT_GE(ScreenRect(*Named("TapHint")).Min.y, strip);
  AdsManagerBase::BannerEventsGlobal.OnHidden();
  AdsManagerBase::OnBannerHidden.Raise();
  Frames(2);
  EXPECT_NEAR(ScreenRect(*hint).Min.y, hintBottom, 4.f) << "and came back down with it";

  // The countdown at 2.
  auto* countdown = Find<AdsInterstitialPreview>();
  ASSERT_NE(countdown, nullptr);
  countdown->Show();
  const engine::PixelImage two = Shoot("2_countdown", 6);  // 0.6 s
  EXPECT_EQ(countdown->CountText->GetText(), "2");
  // Pixel y grows upwards, so this point lies 95 pixels below the centre of the count, away from
  // the digit.
  const glm::vec3 ring = ColorAt(two, ScreenRect(countdown->CountText->GetGameObject()).Center() + glm::vec2(0.f, -95.f));
  EXPECT_GT(ring.b, ring.r + 0.3f) << "the blue disc behind the count";
  countdown->Close();

  // The placeholder interstitial, playing the video ad fetched as base64.
  GameConfig::Instance()->AdsMediation.SetForceUseDummyAdsOnDevice(true);
  auto* dummy = Find<AdsScreensDummy>();
  ASSERT_NE(dummy, nullptr);
  AdsManagerBase::InterstitialEventsGlobal.OnOpened();
  // No frame runs in between: the event's handler has to open the screen within the call.
  ASSERT_TRUE(dummy->InterstitialScreen->ActiveSelf());
  auto* videoAd = dummy->InterstitialScreen->GetComponentInChildren<VideoAdPlayer>(true);
  ASSERT_NE(videoAd, nullptr);
  // The clip's text is read on a worker: wait for its answer (bounded), then for a few frames.
  for (int i = 0; i < 200 && !videoAd->IsRequestDone(); ++i) {
    Frames(1);
    // Frames advance game time, but the worker needs real time. The sleep gives it at least one
    // second over 200 rounds.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(videoAd->HasError()) << videoAd->Error();
  Frames(3);
  const engine::PixelImage interstitial = Shoot("3_placeholder_interstitial");
  const glm::vec3 top = ColorAt(interstitial, {40.f, screen.y - 60.f});
  EXPECT_LT(top.r + top.g + top.b, 1.2f) << "the dark placeholder covers the game";
  const engine::GameObject* frame = Named("Frame");
  ASSERT_NE(frame, nullptr);
  // The comparison below is limited to this rectangle, so movement elsewhere on the screen cannot
  // pass for a playing clip.
  const engine::UiRect video = ScreenRect(*frame);
  auto* videoImage = frame->GetComponentInChildren<VideoTextureImage>(true);
  ASSERT_NE(videoImage, nullptr);
  EXPECT_TRUE(videoImage->ShowsVideo()) << "the fetched clip plays";
  // Half a second of game time, enough for the clip to move on to other frames.
  const engine::PixelImage later = Frames(5);
  EXPECT_GT(Difference(interstitial, later, video), 0.02f) << "its frames move";
  dummy->InterstitialScreenCloseButton->OnClick.Raise();
  Frames(1);

  // The placeholder rewarded video.
  AdsManagerBase::RewardVideoEventsGlobal.OnOpened();
  const engine::PixelImage reward = Shoot("4_placeholder_reward_video");
  // Sampled left of the labels, on the buttons' faces.
  const glm::vec3 fail = ColorAt(reward, ScreenRect(dummy->RewardVideoScreenFailButton->GetGameObject()).Min +
                                             glm::vec2(40.f, 70.f));
  EXPECT_GT(fail.r, fail.g + 0.3f) << "the red fail button";
  const glm::vec3 close = ColorAt(reward, ScreenRect(dummy->RewardVideoScreenCloseButton->GetGameObject()).Min +
                                              glm::vec2(40.f, 70.f));
  EXPECT_GT(close.g, close.r + 0.15f) << "the green close button";
  dummy->RewardVideoScreenCloseButton->OnClick.Raise();
  GameConfig::Instance()->AdsMediation.SetForceUseDummyAdsOnDevice(false);

  // The cross-promotion window with a decoded frame of its clip.
  auto* promo = Find<CrossPromoVid>();
  ASSERT_NE(promo, nullptr);
  promo->Show();
  // With the two frames Shoot adds, the clip has 0.6 s of game time to deliver a picture.
  Frames(4);
  const engine::PixelImage window = Shoot("5_cross_promotion");
  auto* clipImage = promo->GetGameObject().GetComponentInChildren<VideoTextureImage>(true);
  ASSERT_NE(clipImage, nullptr);
  EXPECT_TRUE(clipImage->ShowsVideo()) << "a decoded frame, not the still picture";
  const engine::UiRect clip = ScreenRect(promo->m_VideoPlayer->GetGameObject());
  // The clip must not run off the left edge and must be over 100 pixels wide, so the comparison
  // below has a real area to work on.
  EXPECT_GE(clip.Min.x, 0.f);
  EXPECT_GT(clip.Max.x, clip.Min.x + 100.f);
  EXPECT_GT(Difference(window, Frames(5), clip), 0.02f) << "the clip plays";
  const glm::vec3 card = ColorAt(window, ScreenRect(promo->GetGameObject()).Min + glm::vec2(20.f, 120.f));
  EXPECT_GT(card.r + card.g + card.b, 2.4f) << "on its white card";
  const engine::UiRect windowRect = ScreenRect(promo->GetGameObject());
  // The window covers the centre only if all four comparisons hold, so clearing it on one side is
  // enough. On 1080x1920 the centre is (540, 960): a window whose top edge is at 900 passes
  // whatever its width.
  EXPECT_FALSE(windowRect.Min.x < screen.x * 0.5f && windowRect.Max.x > screen.x * 0.5f &&
               windowRect.Min.y < screen.y * 0.5f && windowRect.Max.y > screen.y * 0.5f)
      << "the screen's centre, where a tap starts the level, stays free";
}

INSTANTIATE_TEST_SUITE_P(Phones, AdsPictureTest, ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(1080, 2340)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& i_Info) {
                           // Builds the name shown for each case, such as 1080x1920. Test names
                           // may hold only letters, digits and underscores, hence the plain x.
                           return std::to_string(i_Info.param.x) + "x" + std::to_string(i_Info.param.y);
                         });

}  // namespace
