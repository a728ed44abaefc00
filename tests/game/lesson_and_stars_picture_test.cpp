// Offscreen pictures over the real "Main" scene on three phones (a 9:16, a tall 9:19.5 and a 3:4
// tablet): the first level's start screen with its steering hint, the win card of a round that
// earned two stars of three, and the start screen laid out for a notch set in content (drawn in
// black over the picture, as the phone's own would be). The PNGs go to SA_PICTURE_DIR when set,
// else to the test's temporary folder; regions are checked by colour with tolerance.
#include "game/core/match.h"
#include "game/flow/game_manager.h"
#include "game/play/bike.h"
#include "game/play/player_controller.h"
#include "game/play/sliceable_object.h"
#include "game/scene/game_setup.h"
#include "game/scene/main_scene.h"
#include "game/ui/steering_lesson.h"
#include "game/ui/ui_manager.h"
#include "game/ui/win_stars_view.h"

#include "sdk/core/game_config.h"
#include "sdk/core/storage_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

#include "tests/support/picture_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using picture::Centre;
using picture::Patch;
using picture::ScreenRect;
using ZandorSDKSlim::GameConfig;
using ZandorSDKSlim::GameManager;
using ZandorSDKSlim::StorageManager;

constexpr const char* k_Folder = "lesson_and_stars";

float Brightness(glm::vec3 i_Color) { return (i_Color.r + i_Color.g + i_Color.b) / 3.f; }

class LessonAndStarsPictureTest : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override {
    const glm::ivec2 size = GetParam();
    std::string error;
    m_Window = picture::OpenWindow("lesson", size, error);
    if (!m_Window) GTEST_SKIP() << "no GL context: " << error;
    m_Data = std::filesystem::temp_directory_path() /
             ("sa_lesson_pictures_" + std::to_string(size.x) + "x" + std::to_string(size.y) + "_" +
              std::to_string(::getpid()));
    std::filesystem::remove_all(m_Data);
    GameConfig::Unload();
    GameSetupOptions options;
    options.ContentRoot = picture::ContentFolder();
    options.DataFolder = m_Data;
    m_Setup = std::make_unique<GameSetup>(options);
    m_World = std::make_unique<engine::World>(engine::WorldOptions{false, 1.0f / 60.0f});
    engine::Random::InitState(11);
    GameSetup::AddSystems(*m_World);
    m_World->AddSystem<engine::RenderSystem>(engine::gl::MakeGlRenderBackend());
    RegisterMainScene(*m_World);
    m_World->Scenes().LoadScene(k_MainSceneName);
    Frames(3);
  }
  void TearDown() override {
    m_World.reset();
    m_Setup.reset();
    m_Window.reset();
    GameConfig::Unload();
    engine::Screen::Reset();
    std::filesystem::remove_all(m_Data);
  }

  // Frames of 0.1 s: the software renderer is slow and nothing here needs finer steps.
  engine::PixelImage Frames(int i_Count) { return picture::RunFrames(*m_World, *m_Window, i_Count, 0.1f); }
  engine::PixelImage Shoot(const std::string& i_Name, int i_Frames) {
    engine::PixelImage image = Frames(i_Frames);
    picture::SavePicture(image, k_Folder, i_Name, GetParam());
    return image;
  }
  // The phone's own notch: a black band over everything, i_Pixels tall.
  static void PaintNotch(float i_Pixels) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("Notch");
    go->AddComponent<engine::Canvas>()->SetSortingOrder(1000);
    engine::GameObject* band = engine::GameObject::CreateWith<engine::RectTransform>("Band", &go->GetTransform());
    auto& rect = static_cast<engine::RectTransform&>(band->GetTransform());
    rect.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    rect.SetPivot({0.5f, 1.f});
    rect.SetAnchoredPosition({0.f, 0.f});
    rect.SetSizeDelta({0.f, i_Pixels});
    band->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 1.f});
  }

  std::filesystem::path m_Data;
  std::unique_ptr<engine::Window> m_Window;
  std::unique_ptr<GameSetup> m_Setup;
  std::unique_ptr<engine::World> m_World;
};

TEST_P(LessonAndStarsPictureTest, TheHintTheEarnedStarsAndTheNotch) {
  const glm::vec2 screen = GetParam();
  UIManager& ui = *UIManager::Instance();
  auto* hint = m_World->FindObjectOfType<SteeringHint>(true);
  ASSERT_NE(hint, nullptr);

  // The first level's start screen: the hand on its track under the words.
  ASSERT_EQ(StorageManager::Instance()->CurrentLevel(), 1);
  const engine::PixelImage start = Shoot("1_steering_hint", 8);
  ASSERT_TRUE(hint->Showing());
  {
    const auto* words = hint->Lesson->GetComponentInChildren<engine::Text>();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->GetText(), "hold and drag to steer");
    const engine::UiRect pill = ScreenRect(*words->GetTransform().Parent());
    EXPECT_GE(pill.Min.x, 0.f);
    EXPECT_LE(pill.Max.x, screen.x);
    // The pill is dark behind white words; the hand is white.
    EXPECT_LT(Brightness(Patch(start, {pill.Min.x + 24.f, pill.Center().y})), 0.45f);
    const glm::vec2 palm = Centre(*hint->Hand->GetTransform().GetChild(1));
    EXPECT_GT(Brightness(Patch(start, palm, 3)), 0.85f) << "the hand at " << palm.x << ", " << palm.y;
  }

  // A won round of one kill of two with little health left: two stars of three.
  ui.TapToStart();
  Frames(2);
  GameManager& game = *GameManager::Instance();
  PlayerController* player = nullptr;
  for (const auto& rider : Match::Current().Riders())
    if (rider && !rider->IsBot) player = rider.Get();
  ASSERT_NE(player, nullptr);
  auto& rules = GameConfig::Instance()->HUD.WinStars;
  rules.TwoStars = {0.5f, 0.f};
  rules.ThreeStars = {1.f, 0.5f};
  player->NumKills = 1;  // a won level counts the player's kills again
  player->SelectedBike->VehiculeCore->CurrentHealthPoints = 0.2f * player->MaxHealth();
  game.LevelCompleted();
  game.PlayerKills = 1;
  ui.UpdateNumKills();
  ui.LevelCompletedUI();
  const engine::PixelImage won = Shoot("2_win_two_stars", 8);
  {
    auto* stars = ui.LevelCompletedCanvas->GetComponentInChildren<WinStarsView>();
    ASSERT_NE(stars, nullptr);
    ASSERT_EQ(stars->Earned(), 2);
    for (int i = 0; i < 3; ++i) {
      const glm::vec3 c = Patch(won, Centre(*stars->Stars[i].Fill), 4);
      if (i < 2) {
        EXPECT_GT(c.r, 0.8f) << "star " << i << " is gold";
        EXPECT_LT(c.b, 0.45f) << "star " << i << " is gold";
      } else {
        EXPECT_LT(Brightness(c), 0.4f) << "the third star is dark";
        EXPECT_GT(c.b, c.r) << "the third star is slate";
      }
    }
  }

  // The next level's start screen laid out for a notch from content, the notch drawn over it.
  const float notch = 0.065f * screen.y;
  GameConfig::Instance()->HUD.SafeAreaTop = static_cast<int>(notch);
  ui.TapToContinue();
  Frames(4);
  PaintNotch(notch);
  const engine::PixelImage notched = Shoot("3_start_under_a_notch", 6);
  {
    ASSERT_FALSE(hint->Showing()) << "only the first level teaches";
    const engine::UiRect bar = ScreenRect(*ui.TopBar);
    EXPECT_LE(bar.Max.y, screen.y - notch);
    // The level pill shows in full below the black band: dark glass with white words.
    const engine::UiRect level = ScreenRect(*ui.LevelText->GetTransform().Parent());
    EXPECT_LT(Brightness(Patch(notched, {level.Center().x, level.Max.y - 10.f})), 0.5f) << "the pill above its words";
    EXPECT_LT(Brightness(Patch(notched, {level.Center().x, screen.y - notch * 0.5f})), 0.02f) << "the notch";
    EXPECT_EQ(ui.LevelText->GetText(), "Level 2");
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, LessonAndStarsPictureTest,
                         ::testing::Values(glm::ivec2{1080, 1920}, glm::ivec2{1080, 2340}, glm::ivec2{1536, 2048}),
                         [](const auto& i_Info) {
                           return std::to_string(i_Info.param.x) + "x" + std::to_string(i_Info.param.y);
                         });

}  // namespace
