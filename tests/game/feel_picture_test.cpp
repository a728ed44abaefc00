// Offscreen pictures of the fight's moments in the real "Main" scene at level 6, on two phones and
// a tablet: the fight with the player marked (its ring and the "YOU" tag), a kill with its "+50",
// and the death, whose view keeps the whole screen on the arena; then, in every theme, a crowd of
// bots wearing the player's own skin and vehicle around it, where the player's accent colour is
// found on the player and on nothing else. The PNGs go to SA_PICTURE_DIR when set, else to the
// test's temporary folder; regions are checked by colour with tolerance.
#include "game/camera/camera_behaviour.h"
#include "game/core/level.h"
#include "game/core/match.h"
#include "game/flow/game_manager.h"
#include "game/models/player_marker.h"
#include "game/play/bike.h"
#include "game/play/player_controller.h"
#include "game/play/sliceable_object.h"
#include "game/scene/game_setup.h"
#include "game/scene/main_scene.h"
#include "game/ui/player_tag.h"
#include "game/ui/round_feel.h"
#include "game/ui/ui_manager.h"
#include "tests/support/picture_support.h"

#include "sdk/core/game_config.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <glm/gtx/color_space.hpp>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using picture::ColorAt;
using ZandorSDKSlim::GameConfig;

constexpr const char* k_Folder = "feel_pictures";
constexpr int k_Level = 6;

// The player's accent, as drawn: a bright yellow-green no floor, rider or vehicle wears.
bool IsAccent(glm::vec3 i_Colour) {
  const glm::vec3 hsv = glm::hsvColor(i_Colour);
  return hsv.x > 66.f && hsv.x < 92.f && hsv.y > 0.75f && hsv.z > 0.55f;
}

// The rider's ground point and a point i_Up above it, on screen.
glm::vec2 OnScreen(const engine::Camera& i_Camera, const PlayerController& i_Rider, float i_Up = 0.f) {
  return glm::vec2(i_Camera.WorldToScreenPoint(i_Rider.GetTransform().Position() + glm::vec3(0.f, i_Up, 0.f)));
}

// The screen box around a ground circle of i_Radius about the rider.
engine::UiRect GroundBox(const engine::Camera& i_Camera, const PlayerController& i_Rider, float i_Radius) {
  engine::UiRect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
  const glm::vec3 at = i_Rider.GetTransform().Position();
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) * 0.3927f;
    const glm::vec2 p(i_Camera.WorldToScreenPoint(at + glm::vec3(std::cos(a), 0.f, std::sin(a)) * i_Radius));
    box.Min = glm::min(box.Min, p);
    box.Max = glm::max(box.Max, p);
  }
  return box;
}

bool Inside(const engine::UiRect& i_Rect, glm::vec2 i_At) {
  return i_At.x >= i_Rect.Min.x && i_At.x <= i_Rect.Max.x && i_At.y >= i_Rect.Min.y && i_At.y <= i_Rect.Max.y;
}

// The real game at level 6 in a window of the given size: content, a fresh data folder, the
// "Main" scene on its start screen.
class FeelPictureBase {
 protected:
  bool Open(glm::ivec2 i_Size, std::string& o_Error) {
    m_Size = i_Size;
    m_Window = picture::OpenWindow("feel", i_Size, o_Error);
    if (!m_Window) return false;
    std::string pattern = (std::filesystem::temp_directory_path() / "sa_feel_pictures_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    m_DataFolder = pattern;
    m_Setup = std::make_unique<GameSetup>(GameSetupOptions{picture::ContentFolder(), m_DataFolder, false});
    engine::PlayerPrefs::SetInt("HighScoreLevel", k_Level);
    // The loaded configuration outlives this test: what it changes is put back at the end.
    m_ShippedLevels = GameConfig::Instance()->Levels;
    m_ShippedSliceCD = GameConfig::Instance()->GamePlay.SliceCD;
    // Fresh vehicles may be cut at once: the moments come in a few frames, not seconds.
    GameConfig::Instance()->GamePlay.SliceCD = 0.05f;
    engine::Random::InitState(6);
    m_World = std::make_unique<engine::World>(engine::WorldOptions{false, 1.0f / 60.0f});
    GameSetup::AddSystems(*m_World);
    m_World->AddSystem<engine::RenderSystem>(engine::gl::MakeGlRenderBackend());
    RegisterMainScene(*m_World);
    return true;
  }
  void Load() {
    m_World->Scenes().LoadScene(k_MainSceneName);
    Frames(3);
  }
  void Close() {
    if (m_ShippedLevels) {
      GameConfig::Instance()->Levels = *m_ShippedLevels;
      GameConfig::Instance()->GamePlay.SliceCD = m_ShippedSliceCD;
    }
    if (m_World) engine::Time::SetTimeScale(1.0f);
    m_World.reset();
    m_Setup.reset();
    m_Window.reset();
    engine::Screen::Reset();
    std::error_code ignored;
    if (!m_DataFolder.empty()) std::filesystem::remove_all(m_DataFolder, ignored);
  }

  engine::PixelImage Frames(int i_Count) { return picture::RunFrames(*m_World, *m_Window, i_Count); }
  engine::PixelImage Shoot(const std::string& i_Name, int i_Frames) {
    engine::PixelImage image = Frames(i_Frames);
    picture::SavePicture(image, k_Folder, i_Name, m_Size);
    return image;
  }

  const std::vector<engine::Ref<PlayerController>>& Riders() const { return Match::Current().Riders(); }
  PlayerController& Player() const { return *Riders().front(); }
  engine::Camera& Camera() const { return *engine::Camera::Main(); }
  RoundFeel& Feel() const { return *m_World->FindObjectOfType<RoundFeel>(); }
  void StartFight() { m_World->FindObjectOfType<UIManager>()->TapToStart(); }

  // Lime pixels (sampled every 2 px) inside and outside the player's own marks: its ring on the
  // ground, the turning arrow and the "YOU" tag above it.
  struct AccentCount {
    int OnPlayer = 0;
    int Elsewhere = 0;
    glm::vec2 FirstStray{-1.f};
  };
  AccentCount CountAccent(const engine::PixelImage& i_Image) {
    const PlayerController& player = Player();
    const float size = player.Size;
    engine::UiRect ring = GroundBox(Camera(), player, 1.6f * size);
    engine::UiRect column{OnScreen(Camera(), player), OnScreen(Camera(), player, (PlayerTag::k_Height + 0.3f) * size)};
    column.Min.x -= 40.f;
    column.Max.x += 40.f;
    std::vector<engine::UiRect> own{ring, column};
    PlayerTag* tag = m_World->FindObjectOfType<PlayerTag>();
    if (tag && tag->Showing()) own.push_back(picture::ScreenRect(*tag->Tag));
    AccentCount count;
    for (int y = 0; y < i_Image.Height; y += 2)
      for (int x = 0; x < i_Image.Width; x += 2) {
        const glm::vec2 at{static_cast<float>(x), static_cast<float>(y)};
        if (!IsAccent(ColorAt(i_Image, at))) continue;
        bool mine = false;
        for (const engine::UiRect& r : own) mine = mine || Inside(r, at);
        if (mine) {
          ++count.OnPlayer;
        } else if (count.Elsewhere++ == 0) {
          count.FirstStray = at;
        }
      }
    return count;
  }

  glm::ivec2 m_Size{0};
  std::optional<ZandorSDKSlim::LevelsVariablesEditor> m_ShippedLevels;
  float m_ShippedSliceCD = 0.f;
  std::filesystem::path m_DataFolder;
  std::unique_ptr<engine::Window> m_Window;
  std::unique_ptr<GameSetup> m_Setup;
  std::unique_ptr<engine::World> m_World;
};

class FeelPictureTest : public FeelPictureBase, public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override {
    std::string error;
    if (!Open(GetParam(), error)) GTEST_SKIP() << "no GL context: " << error;
    Load();
  }
  void TearDown() override { Close(); }
};

TEST_P(FeelPictureTest, ALevelSixFightMarksThePlayerAKillPaysAndTheDeathFillsTheScreen) {
  ASSERT_EQ(Riders().size(), 5u) << "level 6: the player and four bots";
  PlayerController& player = Player();
  ASSERT_FALSE(player.IsBot);
  const float half = Match::Current().CurrentLevel->ArenaHalfSize;
  ASSERT_GT(half, 0.f);

  // A rival on the player's saw, worn down to its last point.
  PlayerController& victim = *Riders()[1];
  const glm::vec3 ahead = player.GetTransform().Position() + player.GetTransform().Forward() * 1.7f;
  victim.GetTransform().SetPosition(ahead);
  victim.GetTransform().SetRotation(player.GetTransform().Rotation());
  StartFight();

  // The fight: the ring under the player, "YOU" over it.
  const engine::PixelImage fight = Shoot("feel_1_fight", 2);
  PlayerTag* tag = m_World->FindObjectOfType<PlayerTag>();
  ASSERT_NE(tag, nullptr);
  EXPECT_TRUE(tag->Showing());
  EXPECT_EQ(tag->Target(), &player);
  const AccentCount marks = CountAccent(fight);
  EXPECT_GT(marks.OnPlayer, 150) << "the ring and the tag in the player's accent";
  EXPECT_EQ(marks.Elsewhere, 0) << "first stray at " << marks.FirstStray.x << ", " << marks.FirstStray.y;
  // The tag's lime pill: a good share of its box.
  const engine::UiRect pill = picture::ScreenRect(*tag->Tag);
  int lime = 0, sampled = 0;
  for (float y = pill.Min.y; y < pill.Max.y; y += 3.f)
    for (float x = pill.Min.x; x < pill.Max.x; x += 3.f, ++sampled) lime += IsAccent(ColorAt(fight, {x, y})) ? 1 : 0;
  EXPECT_GT(lime, sampled / 6) << "the tag is drawn in the player's accent";

  // The kill: the first frames after the cut, the "+50" rising from the victim.
  SliceableObject* core = victim.SelectedBike ? victim.SelectedBike->VehiculeCore.Get() : nullptr;
  ASSERT_NE(core, nullptr);
  core->CurrentHealthPoints = 0.5f;
  int frames = 0;
  while (player.NumKills == 0 && frames++ < 120) Frames(1);
  ASSERT_EQ(player.NumKills, 1) << "the player's saw took the rival";
  const engine::PixelImage kill = Shoot("feel_2_kill", 6);
  engine::Transform* score = Feel().PopupLayer->GetTransform().FindDeepChild("Score");
  ASSERT_NE(score, nullptr) << "the +50 is up";
  auto* label = score->GetGameObject().GetComponent<engine::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetText(), "+50");
  const engine::UiRect scoreBox = picture::ScreenRect(score->GetGameObject());
  int gold = 0, seen = 0;
  for (float y = scoreBox.Min.y; y < scoreBox.Max.y; y += 3.f)
    for (float x = scoreBox.Min.x; x < scoreBox.Max.x; x += 3.f, ++seen) {
      const glm::vec3 c = ColorAt(kill, {x, y});
      gold += c.r > 0.8f && c.g > 0.6f && c.b < 0.35f ? 1 : 0;
    }
  EXPECT_GT(gold, seen / 15) << "gold words";

  // The death: a bot's saw takes the player near its start by the border; slow motion, the
  // banner, the view closing in on the body and leaning into the arena.
  PlayerController* killer = Riders()[2].Get();
  ASSERT_NE(killer, nullptr);
  killer->CutPlayer(&player);
  player.GotCut();
  ASSERT_TRUE(player.IsDead);
  EXPECT_LT(engine::Time::TimeScale(), 1.f) << "slow motion";
  const engine::PixelImage death = Shoot("feel_3_death", 30);
  ASSERT_NE(Feel().DeathBanner.Get(), nullptr);
  EXPECT_TRUE(Feel().DeathBanner->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(Feel().DeathBanner->GetText(), "SLICED!");
  const engine::UiRect banner = picture::ScreenRect(*Feel().DeathBanner);
  int red = 0, all = 0;
  for (float y = banner.Min.y; y < banner.Max.y; y += 4.f)
    for (float x = std::max(0.f, banner.Min.x); x < std::min<float>(banner.Max.x, m_Size.x - 1); x += 4.f, ++all) {
      const glm::vec3 c = ColorAt(death, {x, y});
      red += c.r > 0.7f && c.r > c.g + 0.25f && c.r > c.b + 0.25f ? 1 : 0;
    }
  EXPECT_GT(red, all / 12) << "the red words over the arena";
  const float w = static_cast<float>(m_Size.x), h = static_cast<float>(m_Size.y);
  // All of the picture above its bottom fifth, and its sides, show the floor or its rim.
  for (const glm::vec2 probe : {glm::vec2(1.f, 0.2f * h), glm::vec2(w * 0.5f, 0.2f * h), glm::vec2(w - 1.f, 0.2f * h),
                                glm::vec2(1.f, h * 0.5f), glm::vec2(w - 1.f, h * 0.5f)}) {
    const engine::Ray ray = Camera().ScreenPointToRay(probe);
    ASSERT_LT(ray.Direction.y, 0.f);
    const glm::vec3 ground = ray.Origin + ray.Direction * (-ray.Origin.y / ray.Direction.y);
    EXPECT_LE(std::max(std::abs(ground.x), std::abs(ground.z)), half + 1.1f)
        << "the picture at " << probe.x << ", " << probe.y << " shows the arena";
  }
  EXPECT_GT(Camera().WorldToScreenPoint(player.GetTransform().Position()).y, 0.1f * h) << "the body is in the picture";
}

INSTANTIATE_TEST_SUITE_P(Screens, FeelPictureTest,
                         ::testing::Values(glm::ivec2{1080, 1920}, glm::ivec2{1080, 2340}, glm::ivec2{1536, 2048}),
                         [](const ::testing::TestParamInfo<glm::ivec2>& i_Info) {
                           return std::to_string(i_Info.param.x) + "x" + std::to_string(i_Info.param.y);
                         });

// ---- The player in a crowd, in every theme --------------------------------------------------

class CrowdPictureTest : public FeelPictureBase, public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    std::string error;
    if (!Open({720, 1280}, error)) GTEST_SKIP() << "no GL context: " << error;
    // Level 6 dressed in the theme under test.
    auto& themes = GameConfig::Instance()->Levels.m_Themes;
    const int slot = ((k_Level - 1) / GameConfig::Instance()->Levels.ThemeChangeStep()) % static_cast<int>(themes.size());
    ASSERT_LT(GetParam(), static_cast<int>(themes.size()));
    Theme = themes[static_cast<size_t>(GetParam())].EnvironementPreset;
    themes[static_cast<size_t>(slot)] = themes[static_cast<size_t>(GetParam())];
    Load();
  }
  void TearDown() override { Close(); }
  std::string Theme;
};

TEST_P(CrowdPictureTest, ThePlayerAloneWearsItsAccentColourInALevelSixCrowd) {
  ASSERT_EQ(Riders().size(), 5u);
  PlayerController& player = Player();
  const glm::vec3 at = player.GetTransform().Position();
  // Every bot in the player's own skin and vehicle, packed around it.
  const glm::vec3 around[] = {{-2.6f, 0.f, 0.6f}, {2.6f, 0.f, 0.4f}, {-1.2f, 0.f, 2.8f}, {1.4f, 0.f, 3.0f}};
  for (size_t i = 1; i < Riders().size(); ++i) {
    PlayerController& bot = *Riders()[i];
    bot.IsBot = false;
    bot.UpdateSkin();
    bot.IsBot = true;
    bot.GetTransform().SetPosition(at + around[i - 1]);
    bot.GetTransform().SetRotation(player.GetTransform().Rotation());
  }
  StartFight();
  const engine::PixelImage crowd = Shoot("crowd_" + Theme, 8);
  const AccentCount marks = CountAccent(crowd);
  EXPECT_GT(marks.OnPlayer, 80) << Theme << ": the player's ring and tag are found";
  EXPECT_EQ(marks.Elsewhere, 0) << Theme << ": no bot, floor or prop carries the accent; first stray at "
                                << marks.FirstStray.x << ", " << marks.FirstStray.y;
}

INSTANTIATE_TEST_SUITE_P(Themes, CrowdPictureTest, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& i_Info) { return "Theme" + std::to_string(i_Info.param); });

}  // namespace
