// Offscreen pictures of every screen of the in-game interface on a tall and a 16:9 phone, over a
// stand-in arena. The PNGs go to SA_PICTURE_DIR when set (for a look by eye), else to the test's
// temporary folder; a few regions are checked by colour with tolerance.
#include "game/flow/game_manager.h"
#include "game/input/input_manager.h"
#include "game/ui/ui_manager.h"

#include "sdk/core/game_config.h"
#include "sdk/core/managers.h"
#include "sdk/core/singleton.h"
#include "sdk/core/storage_manager.h"
#include "sdk/core/template_library.h"

#include "engine/core/game_object.h"
#include "engine/platform/input.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_system.h"

#include "tests/support/picture_support.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using picture::BuildBackdrop;
using picture::ColorAt;
using picture::ContentFolder;

using ZandorSDKSlim::GameConfig;
using ZandorSDKSlim::GameManager;
using ZandorSDKSlim::StorageManager;

// One key joins the level list, the theme's environment preset and the template registered in
// SetUp, so the three must stay equal. TearDown unregisters the same key.
constexpr const char* k_Level = "UiPictureLevel";

class InterfacePictureTest : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  // Without a window the test is skipped here, and the rest of SetUp does not run. GoogleTest
  // still calls TearDown after a skip, so TearDown has to cope with a null world and window.
  void SetUp() override {
    const glm::ivec2 size = GetParam();
    std::string error;
    m_Window = picture::OpenWindow("interface", size, error);
    if (!m_Window) GTEST_SKIP() << "no GL context: " << error;
    engine::PlayerPrefs::SetStore(&m_Store);
    ZandorSDKSlim::AssetResources::SetRoot(ContentFolder());
    // Unloading first means the configuration built below is the one in use, not one left loaded
    // by an earlier test.
    GameConfig::Unload();
    auto config = std::make_shared<GameConfig>();
    config->Levels.Levels = {k_Level};
    config->Levels.m_Themes.resize(1);
    config->Levels.m_Themes[0].EnvironementPreset = k_Level;
    GameConfig::AddLoaded(config);
    ZandorSDKSlim::TemplateLibrary::Register(k_Level, [](engine::Transform* i_Parent) {
      return engine::GameObject::Create("Level", i_Parent);
    });
    m_World = std::make_unique<engine::World>(engine::WorldOptions{false, 1.0f / 60.0f});
    m_World->AddSystem<engine::InputSystem>();
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    managers->AddComponent<ZandorSDKSlim::Managers>();
    engine::GameObject::Create("StorageManager", &managers->GetTransform())->AddComponent<StorageManager>();
    m_Game = engine::GameObject::Create("GameManager", &managers->GetTransform())->AddComponent<GameManager>();
    engine::GameObject::Create("InputManager", &managers->GetTransform())->AddComponent<InputManager>();
    BuildBackdrop(true);
    m_Ui = engine::Instantiate(BuildInGameInterface)->GetComponent<UIManager>();
    // The singleton can be used only now that its component has been added above. The payout check
    // at the end builds on this balance, and the level number is the one the start screen must
    // show.
    StorageManager::Instance()->SetMoney(1250);
    StorageManager::Instance()->SetCurrentLevel(7);
  }
  void TearDown() override {
    m_World.reset();
    m_Window.reset();
    ZandorSDKSlim::TemplateLibrary::Unregister(k_Level);
    GameConfig::Unload();
    // The preferences hold a bare pointer to m_Store, a member of this fixture. Clearing it here
    // keeps it from dangling once the fixture is destroyed.
    engine::PlayerPrefs::SetStore(nullptr);
    engine::Screen::Reset();
  }

  engine::PixelImage Frames(int i_Count) { return picture::RunFrames(*m_World, *m_Window, i_Count); }
  // The frames run before the picture is taken, so i_Frames picks the moment of an animation that
  // is seen. Time is not rewound between calls: each picture continues from the one before.
  engine::PixelImage Shoot(const std::string& i_Name, int i_Frames = 40) {
    engine::PixelImage image = Frames(i_Frames);
    picture::SavePicture(image, "ui_screens", i_Name, GetParam());
    return image;
  }
  // The cast is unchecked, so the object must carry a RectTransform. The result is in the same
  // coordinates that ColorAt is given.
  glm::vec2 Centre(const engine::Ref<engine::GameObject>& i_Object) const {
    return static_cast<engine::RectTransform&>(i_Object->GetTransform()).WorldRect().Center();
  }

  // Members are destroyed in reverse order: world, window, then store. That is the order TearDown
  // follows as well.
  engine::MemoryKeyValueStore m_Store;
  std::unique_ptr<engine::Window> m_Window;
  std::unique_ptr<engine::World> m_World;
  // Both pointers refer to components living in m_World, so they are valid only until TearDown
  // resets it.
  GameManager* m_Game = nullptr;
  UIManager* m_Ui = nullptr;
};

// The steps form one session and depend on their order: balance, kills and the visible screen
// carry over from each step to the next.
TEST_P(InterfacePictureTest, EveryScreenLooksFinished) {
  ASSERT_EQ(engine::Screen::Width(), GetParam().x);
  ASSERT_EQ(engine::Screen::Height(), GetParam().y);

  // Start screen.
  engine::PixelImage start = Shoot("1_start");
  EXPECT_EQ(m_Ui->LevelText->GetText(), "Level 7");
  {
    // The top bar's pills are dark over the bright backdrop, inside the screen.
    const glm::vec3 pill = ColorAt(start, static_cast<engine::RectTransform&>(m_Ui->LevelText->GetTransform()).WorldRect().Min +
                                              glm::vec2(4.f, 4.f));
    // The three channels together stay below 1.2 out of 3, an average under 0.4, which leaves room
    // for some backdrop showing through.
    EXPECT_LT(pill.r + pill.g + pill.b, 1.2f);
    const engine::UiRect bar = static_cast<engine::RectTransform&>(m_Ui->TopBar->GetTransform()).WorldRect();
    EXPECT_GE(bar.Min.x, 0.f);
    EXPECT_LE(bar.Max.x, static_cast<float>(GetParam().x));
    // The y axis grows upwards, so the bar's upper edge is its Max.y. The limit is 1830 on the
    // 1920 screen and 2250 on the 2340 one.
    EXPECT_LE(bar.Max.y, static_cast<float>(GetParam().y) - 90.f) << "clear of a notch";
  }

  // The HUD in play: counters, the joystick under a finger and two edge arrows.
  m_Ui->TapToStart();
  m_Game->NumPlayers = 8;
  m_Game->PlayersAlive = 5;
  m_Game->PlayerKills = 2;
  m_Ui->UpdateNumKills();
  // A finger lands and pulls to the upper right.
  engine::Input::State().PointerDown(0, {540.f, 640.f});
  // The press gets a frame of its own before the move, so the drag has a start point. The pull is
  // then 160 across and 120 up, 200 pixels long.
  Frames(1);
  engine::Input::State().PointerMove(0, {700.f, 760.f});
  engine::Transform& arrows = *m_Ui->PlayerIndicatorsHolder;
  arrows.GetChild(1)->GetGameObject().SetActive(true);
  // The x comes from the screen width, which puts this arrow on the right edge. The other one sits
  // on the bottom edge at y 0, with its own turn.
  arrows.GetChild(1)->SetPosition({static_cast<float>(GetParam().x), 1100.f, 0.f});
  arrows.GetChild(1)->SetEulerAngles({0.f, 0.f, -90.f});
  arrows.GetChild(2)->GetGameObject().SetActive(true);
  arrows.GetChild(2)->SetPosition({300.f, 0.f, 0.f});
  arrows.GetChild(2)->SetEulerAngles({0.f, 0.f, 180.f});
  // The finger is still down while these frames run; lifting it earlier would take the joystick's
  // touch away from the picture.
  Shoot("2_hud", 10);
  engine::Input::State().PointerUp(0, {700.f, 760.f});
  Frames(1);

  // Level failed.
  m_Ui->LevelFailedUI();
  Shoot("3_failed");

  // Level completed (its coins stored with the win), then the payout in flight.
  m_Game->PlayerKills = 4;
  // The kills are set before the win is recorded, and the card is opened after both.
  m_Game->LevelCompleted();
  m_Ui->UpdateNumKills();
  m_Ui->LevelCompletedUI();
  engine::PixelImage won = Shoot("4_completed");
  {
    const glm::vec3 claim = ColorAt(won, Centre(m_Ui->ClaimButtonWinScreen) + glm::vec2(0.f, -50.f));
    // Green has to lead red by a margin, so a white or yellow button fails here. The next check
    // rules out a very dark green.
    EXPECT_GT(claim.g, claim.r + 0.15f) << "the claim button is green";
    EXPECT_GT(claim.g, 0.5f);
  }
  m_Ui->AnimateCoins();
  Shoot("5_payout", 30);
  // These frames add to the 30 before, so this picture shows the payout 58 frames after it began.
  Shoot("5b_payout_flight", 28);
  // Paid in full, the level resets to the start screen with the new balance.
  Frames(90);
  // The starting 1250 plus a payout of 200 gives 1450.
  EXPECT_EQ(m_Ui->MoneyText->GetText(), "1450");
  EXPECT_TRUE(m_Ui->StartScreenCanvas->ActiveInHierarchy());

  // Haptics switched off, back on the start screen.
  m_Ui->EnableDisableHaptics(false);
  m_Ui->StartScreenUI();
  Shoot("6_start_haptics_off");
}

// Both sizes are 1080 wide, so the fixed finger positions fit either one. The generator gives
// names such as 1080x1920, using only characters GoogleTest allows in a test name.
INSTANTIATE_TEST_SUITE_P(Phones, InterfacePictureTest, ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(1080, 2340)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& i_Info) {
                           return std::to_string(i_Info.param.x) + "x" + std::to_string(i_Info.param.y);
                         });

}  // namespace
