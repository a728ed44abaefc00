// Offscreen pictures of the slot machine on a 16:9 and a tall phone: the machine mid-spin, a
// won coin window with its coins flying, a won skin on its stand and the one-more offer with the
// time left. The PNGs go to SA_PICTURE_DIR when set (for a look by eye), else to the test's
// temporary folder; regions are checked by colour with tolerance.
#include "game/flow/game_manager.h"
#include "game/input/input_manager.h"
#include "game/ui/slot_machine_screen.h"
#include "game/ui/ui_manager.h"

#include "sdk/core/game_config.h"
#include "sdk/core/managers.h"
#include "sdk/core/singleton.h"
#include "sdk/core/storage_manager.h"
#include "sdk/core/template_library.h"
#include "sdk/slot_machine/one_more_controller.h"
#include "sdk/slot_machine/slot_light.h"
#include "sdk/slot_machine/slot_line.h"
#include "sdk/slot_machine/slot_machine_buttons.h"
#include "sdk/slot_machine/slot_machine_manager.h"
#include "sdk/slot_machine/slot_machine_panel.h"
#include "sdk/slot_machine/slot_prize_window.h"
#include "sdk/ui/extended_button.h"

#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/platform/input.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"

#include "tests/support/picture_support.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using picture::Centre;
using picture::ColorAt;
using picture::ContentFolder;

using ZandorSDKSlim::GameConfig;
using ZandorSDKSlim::GameManager;
using ZandorSDKSlim::StorageManager;
namespace SM = ZandorSDKSlim::Assets::SlotMachine;

// The config's level list, its theme and the template registry below are tied together by this one
// name, so it must be the same string in the three places.
constexpr const char* k_Level = "SlotPictureLevel";

class SlotMachinePictureTest : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  // The store, clock, content root, config and level template are put in place before the world,
  // so that components find them when they are created. The screen under test is then built and
  // its manager looked up.
  void SetUp() override {
    const glm::ivec2 size = GetParam();
    std::string error;
    m_Window = picture::OpenWindow("slot machine", size, error);
    // A skip leaves SetUp at once and the test body doesn't run, but TearDown still does. It
    // copes, because resetting the empty world and window pointers does nothing.
    if (!m_Window) GTEST_SKIP() << "no GL context: " << error;
    engine::PlayerPrefs::SetStore(&m_Store);
    // The clock reads m_Now at each call, so a test moves time simply by adding ticks to that
    // field.
    engine::Device::SetClock([this] { return engine::LocalDateTime::FromTicks(m_Now); });
    ZandorSDKSlim::AssetResources::SetRoot(ContentFolder());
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
    m_World->AddSystem<engine::RenderSystem>(engine::gl::MakeGlRenderBackend());
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
    sun->AddComponent<engine::Light>();
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    managers->AddComponent<ZandorSDKSlim::Managers>();
    engine::GameObject::Create("StorageManager", &managers->GetTransform())->AddComponent<StorageManager>();
    m_Game = engine::GameObject::Create("GameManager", &managers->GetTransform())->AddComponent<GameManager>();
    engine::GameObject::Create("InputManager", &managers->GetTransform())->AddComponent<InputManager>();
    m_Ui = engine::Instantiate(BuildInGameInterface)->GetComponent<UIManager>();
    // The screen is built onto an existing UIManager, and the slot machine manager and its panel
    // are looked up afterwards, since they come with that screen.
    m_Machine = BuildSlotMachineScreen(*m_Ui);
    m_Manager = SM::SlotMachineManager::Instance();
    m_Panel = static_cast<SM::SlotMachinePanelBase*>(m_Manager->SlotMachinePanel.Get());
    // Short stops: the pictures are of the moments, not of the waits.
    SM::SlotMAchineStopData& stop = m_Manager->GetData().StopSlowData;
    // With these small values the reels come to rest well inside the frame limit of the waiting
    // loop in the test.
    stop.DelayStopSpin01 = stop.DelayStopSpin02 = stop.DelayStopSpin03 = 0.05f;
    stop.TimeStop = 0.1f;
    stop.SpeedStop = 1.f;
    StorageManager::Instance()->SetMoney(1250);
  }
  // The world goes before the window because its render backend needs the window's GL context to
  // be alive. The clock and the player store point into this fixture, so both are detached before
  // it is destroyed.
  void TearDown() override {
    m_World.reset();
    m_Window.reset();
    engine::Device::SetClock({});
    ZandorSDKSlim::TemplateLibrary::Unregister(k_Level);
    GameConfig::Unload();
    engine::PlayerPrefs::SetStore(nullptr);
    engine::Screen::Reset();
  }

  engine::PixelImage Frames(int i_Count) { return picture::RunFrames(*m_World, *m_Window, i_Count); }
  engine::PixelImage Shoot(const std::string& i_Name, int i_Frames) {
    engine::PixelImage image = Frames(i_Frames);
    picture::SavePicture(image, "slot_machine", i_Name, GetParam());
    return image;
  }
  // Returns the first prize of the type, or the first prize of the list when there is none, so the
  // list must not be empty. The result refers into the manager's data and is no copy.
  const SM::PrizeData& PrizeOfType(SM::eSlotMachinePrizeType i_Type) const {
    for (const SM::PrizeData& prize : m_Manager->GetData().Prizes)
      if (prize.PrizeType == i_Type) return prize;
    return m_Manager->GetData().Prizes.front();
  }

  engine::MemoryKeyValueStore m_Store;
  // Counted in ticks of a ten-millionth of a second. A fixed start keeps the timer text the same
  // on each run.
  int64_t m_Now = engine::LocalDateTime{2026, 6, 1, 18, 0, 0, 0}.Ticks();
  // Declared before the world, so that even without TearDown the members' reverse order of
  // destruction would release the world first.
  std::unique_ptr<engine::Window> m_Window;
  std::unique_ptr<engine::World> m_World;
  GameManager* m_Game = nullptr;
  UIManager* m_Ui = nullptr;
  engine::GameObject* m_Machine = nullptr;
  SM::SlotMachineManager* m_Manager = nullptr;
  SM::SlotMachinePanelBase* m_Panel = nullptr;
};

// One world runs through the scenes in order, and each prize window is switched off before the
// next scene so that it doesn't cover the later pictures.
TEST_P(SlotMachinePictureTest, TheMachineLooksLikeASlotMachine) {
  ASSERT_NE(m_Machine, nullptr);
  Frames(2);
  m_Ui->StartScreenUI();
  engine::PixelImage start = Shoot("0_start_button", 10);
  auto* open = m_World->FindObjectOfType<SM::SlotMachineOpenButton>();
  ASSERT_NE(open, nullptr);
  {
    const glm::vec3 face = ColorAt(start, Centre(*open));
    // Channels run from 0 to 1. Comparing red with blue by a margin, not with an exact colour,
    // leaves room for lighting and antialiasing.
    EXPECT_GT(face.r, face.b + 0.2f) << "the machine's red button on the start screen";
  }

  // Open it and pull the lever: the reels blur by, the bulbs blink fast.
  m_Manager->Open();
  Frames(12);
  ASSERT_TRUE(m_Panel->GetGameObject().ActiveInHierarchy());
  m_Panel->Spin();
  // Four frames are few enough that the middle reel is still running when IsRun is checked below.
  engine::PixelImage spinning = Shoot("1_mid_spin", 4);
  {
    auto* reel = m_Panel->m_SlotLines[1].Get();
    EXPECT_TRUE(reel->IsRun());
    const glm::vec2 at = Centre(*reel);
    // The offset is given for a screen 1080 wide and scaled to the real width. Both phones here
    // are 1080 wide, so it stays 230 pixels.
    const glm::vec3 window = ColorAt(spinning, at + glm::vec2(0.f, 230.f * engine::Screen::Width() / 1080.f));
    // Pure white adds up to 3.0, so a sum below 2.9 rules out a blank white area without naming a
    // colour.
    EXPECT_LT(window.r + window.g + window.b, 2.9f) << "the reel's window is drawn";
    int lit = 0;
    for (const auto& light : m_Panel->m_SlotLights) lit += light->IsLit() ? 1 : 0;
    EXPECT_GT(lit, 0) << "bulbs are lit";
  }
  // Steps one frame at a time to stop close to the moment the reels rest. The limit of 600 keeps a
  // reel that never stops from hanging the test.
  for (int i = 0; i < 600 && m_Panel->IsSpinning(); ++i) Frames(1);
  Shoot("2_after_spin", 4);

  // A coin prize: the window, then its coins flying to the counter.
  m_Panel->OpenPrizeScreen(PrizeOfType(SM::eSlotMachinePrizeType::Coin));
  // Screens is keyed by prize type, and the cast relies on the coin entry being a coin window. The
  // skin window further down is fetched the same way.
  auto* coins = static_cast<SM::SlotPrizeWindowCoins*>(m_Panel->Screens[SM::eSlotMachinePrizeType::Coin].Get());
  engine::PixelImage coinWindow = Shoot("3_coin_window", 24);
  {
    const glm::vec3 claim = ColorAt(coinWindow, Centre(*coins->ClaimButton) + glm::vec2(0.f, -40.f));
    EXPECT_GT(claim.g, claim.r + 0.15f) << "the claim button is green";
  }
  // Raises the button's event directly, so the claim doesn't depend on where the button lies or on
  // pointer input.
  coins->ClaimButton->onDown.Raise();
  Frames(22);
  EXPECT_GT(coins->FlyingCoins(), 0);
  Shoot("4_coins_flying", 6);
  // How the window closes is the unit tests' business; the picture is taken.
  coins->GetGameObject().SetActive(false);

  // A skin on its stand.
  m_Panel->OpenPrizeScreen(PrizeOfType(SM::eSlotMachinePrizeType::Skin));
  auto* skin = static_cast<SM::SlotPrizeWindowSkin*>(m_Panel->Screens[SM::eSlotMachinePrizeType::Skin].Get());
  engine::PixelImage skinWindow = Shoot("5_skin_on_stand", 24);
  ASSERT_NE(skin->GrantedItem(), nullptr);
  {
    // The stand shows a model: not all of its back is the same colour.
    const glm::vec2 centre = Centre(*skin) + glm::vec2(0.f, 40.f * engine::Screen::Width() / 1080.f);
    const glm::vec3 a = ColorAt(skinWindow, centre);
    const glm::vec3 b = ColorAt(skinWindow, centre + glm::vec2(0.f, 120.f));
    const glm::vec3 c = ColorAt(skinWindow, centre + glm::vec2(0.f, -150.f));
    // A flat backdrop would give the same colour three times and a sum of zero. Adding both
    // distances lets one differing sample be enough.
    EXPECT_GT(glm::length(a - b) + glm::length(a - c), 0.1f) << "a model stands there";
  }
  skin->GetGameObject().SetActive(false);

  // The one-more offer while the machine cools down.
  m_Manager->InitNewTimer();
  // Moves the clock 62 seconds on after the timer was started. The text expected below, 3 minutes
  // 58 seconds, is 238 seconds, and 238 + 62 = 300, a cooldown of five minutes.
  m_Now += 62LL * 10'000'000;
  // The panel is hidden first so that Open shows it afresh, now with the cooldown running.
  m_Panel->GetGameObject().SetActive(false);
  m_Manager->Open();
  engine::PixelImage offer = Shoot("6_one_more_offer", 16);
  {
    auto* controller = m_Panel->m_OneMoreController.Get();
    ASSERT_TRUE(controller->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(controller->m_TimerText->ShownText(), "03m:58s");
    const glm::vec3 button = ColorAt(offer, Centre(*controller->m_OneMoreRVButton) + glm::vec2(250.f, -60.f));
    EXPECT_GT(button.b, button.r + 0.2f) << "the video offer is blue";
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, SlotMachinePictureTest,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(1080, 2340)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& i_Info) {
                           // Gives names such as 1080x1920. GoogleTest accepts letters, digits and
                           // underscores here, and the names must differ from each other.
                           return std::to_string(i_Info.param.x) + "x" + std::to_string(i_Info.param.y);
                         });

}  // namespace
