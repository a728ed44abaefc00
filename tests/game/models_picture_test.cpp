// Offscreen pictures of the arena's models as the game shows them: a shipped level with its
// riders and props inside each environment, seen from behind and 55° above the player, under a
// sun with soft shadows; and a close look at a rider on its vehicle. The PNGs go to
// SA_PICTURE_DIR when set (for a look by eye), else to the test's temporary folder; the player's
// head and saw blade are checked by colour with tolerance where they project.
#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/app_runner.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween_system.h"
#include "game/arena/arena_builder.h"
#include "game/core/game_assets.h"
#include "game/core/level.h"
#include "game/core/level_description.h"
#include "game/flow/game_manager.h"
#include "game/models/bike_builder.h"
#include "game/models/environment_builder.h"
#include "game/models/model_templates.h"
#include "game/models/prop_builder.h"
#include "game/models/rider_builder.h"
#include "game/play/bike.h"
#include "game/play/health_bar_fill.h"
#include "game/play/player_controller.h"
#include "game/play/ragdoll_controller.h"
#include "game/play/sliceable_object.h"
#include "game/play/slicing_saw.h"
#include "sdk/core/game_config.h"
#include "sdk/core/singleton.h"
#include "sdk/core/template_library.h"
#include "sdk/shop/item_selector.h"
#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_manager.h"

#include "tests/support/picture_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using picture::ContentFolder;
using picture::Patch;
using picture::PictureDir;

namespace Shop = ZandorSDKSlim::Shop;
using ZandorSDKSlim::GameConfig;

constexpr const char* k_Level = "ModelsPictureLevel";
constexpr int k_Width = 540;
constexpr int k_Height = 960;

struct Shot {
  const char* Environment;
  const char* LevelFile;
  glm::vec4 GroundA, GroundB, StickMan;  // the theme of that environment in the shipped configuration
  bool CloseUp;
};

void PrintTo(const Shot& i_Shot, std::ostream* o_Stream) {
  *o_Stream << i_Shot.Environment << (i_Shot.CloseUp ? " close-up" : "");
}

// A shipped level as the game lays it out: its arena in the theme's materials, its props, and its
// riders on their ring facing the centre (the player first, at the bottom of the screen).
engine::GameObject* BuildShowcase(const LevelDescription& i_Level, engine::Transform* i_Parent) {
  engine::GameObject* root = engine::GameObject::Create("Level", i_Parent);
  Level* level = root->AddComponent<Level>();
  const GameAssets& assets = GameAssets::Get();
  BuildArena(i_Level.Arena, {assets.GroundA, assets.GroundB, assets.Wall}, &root->GetTransform());
  for (const PropDescription& prop : i_Level.Props) {
    engine::GameObject* made = BuildProp(prop.Type, prop.Scale, prop.Health, &root->GetTransform());
    made->GetTransform().SetLocalPosition({prop.Position.x, 0.0f, prop.Position.y});
    made->GetTransform().SetLocalEulerAngles({0.0f, prop.Heading, 0.0f});
  }
  const std::vector<glm::vec2> spawns = i_Level.SpawnPoints();
  for (size_t i = 0; i < spawns.size(); ++i) {
    const glm::vec2 p = spawns[i];
    level->PlayersList.emplace_back(
        BuildRider(i != 0, &root->GetTransform(), {p.x, 0.05f, p.y}, glm::degrees(std::atan2(-p.x, -p.y))));
  }
  return root;
}

glm::vec4 Hex(uint32_t i_Rgb) {
  return {static_cast<float>((i_Rgb >> 16) & 0xffu) / 255.0f, static_cast<float>((i_Rgb >> 8) & 0xffu) / 255.0f,
          static_cast<float>(i_Rgb & 0xffu) / 255.0f, 1.0f};
}

// A window, a world with physics, tweens and the GL renderer, a sun, the game manager, and a
// configuration whose one level is i_Level in the shot's theme and environment.
class ModelsPictureBase : public ::testing::Test {
 protected:
  // False when no GL context can be made here.
  bool Open(const Shot& i_Shot, engine::Template i_Level) {
    std::string error;
    m_Window = picture::OpenWindow("models", {k_Width, k_Height}, error);
    if (!m_Window) {
      std::cerr << "no GL context: " << error << '\n';
      return false;
    }
    engine::PlayerPrefs::SetStore(&m_Store);
    engine::PlayerPrefs::SetInt("Skin", 8);
    engine::PlayerPrefs::SetInt("Weapon", 5);
    ZandorSDKSlim::AssetResources::SetRoot(ContentFolder());
    GameConfig::Unload();
    auto config = std::make_shared<GameConfig>();
    config->Levels.Levels = {k_Level};
    config->Levels.m_Themes.resize(1);
    ZandorSDKSlim::LevelThemeData& theme = config->Levels.m_Themes[0];
    theme.GroundColorA = i_Shot.GroundA;
    theme.GroundColorB = i_Shot.GroundB;
    theme.StickManColor = i_Shot.StickMan;
    theme.EnvironementPreset = i_Shot.Environment;
    config->GamePlay.IsSlicingEnabled = true;
    m_Config = config.get();
    GameConfig::AddLoaded(config);
    RegisterModelTemplates();
    ZandorSDKSlim::TemplateLibrary::Register(k_Level, std::move(i_Level));

    m_World = std::make_unique<engine::World>(engine::WorldOptions{false, 1.0f / 60.0f});
    m_World->MakeCurrent();
    engine::RenderSettings::Reset();
    m_World->AddSystem<engine::PhysicsSystem>();
    m_World->AddSystem<engine::TweenSystem>();
    m_World->AddSystem<engine::RenderSystem>(engine::gl::MakeGlRenderBackend());
    engine::AttachWindow(*m_World, *m_Window);

    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<engine::Light>()->Intensity = 1.0f;
    GameAssets::Get();  // the theme's materials, before the first level recolours them
    m_Game = engine::GameObject::Create("GameManager")->AddComponent<ZandorSDKSlim::GameManager>();
    return true;
  }

  void TearDown() override {
    if (!m_World) return;
    m_World.reset();
    m_Window.reset();
    ZandorSDKSlim::TemplateLibrary::Unregister(k_Level);
    for (std::string_view name : EnvironmentNames()) ZandorSDKSlim::TemplateLibrary::Unregister(name);
    GameConfig::Unload();
    engine::PlayerPrefs::SetStore(nullptr);
  }

  engine::PixelImage Run(const std::filesystem::path& i_Path, int i_Frames) {
    EXPECT_EQ(engine::RunWindowed(*m_World, *m_Window, engine::RunOptions{i_Path.string(), i_Frames, 1.0f / 60.0f}), 0);
    return engine::ReadPng(i_Path.string());
  }

  engine::Camera* PlaceCamera(const glm::vec3& i_Target, float i_Distance, float i_Pitch, float i_Yaw = 0.0f) {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->FieldOfView = 60.0f;
    camera->NearClipPlane = 0.3f;
    camera->FarClipPlane = 200.0f;
    const float pitch = glm::radians(i_Pitch), yaw = glm::radians(i_Yaw);
    const glm::vec3 back{-std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch)};
    go->GetTransform().SetPosition(i_Target + back * i_Distance);
    go->GetTransform().SetEulerAngles({i_Pitch, i_Yaw, 0.0f});
    return camera;
  }

  engine::MemoryKeyValueStore m_Store;
  std::unique_ptr<engine::Window> m_Window;
  std::unique_ptr<engine::World> m_World;
  GameConfig* m_Config = nullptr;
  ZandorSDKSlim::GameManager* m_Game = nullptr;
};

class ModelsPictureTest : public ModelsPictureBase, public ::testing::WithParamInterface<Shot> {
 protected:
  void SetUp() override {
    const LevelDescription level = LoadLevelDescription(ContentFolder() / "levels" / GetParam().LevelFile);
    if (!Open(GetParam(), [level](engine::Transform* i_Parent) { return BuildShowcase(level, i_Parent); }))
      GTEST_SKIP() << "no GL context here";
  }
};

TEST_P(ModelsPictureTest, RidersPropsAndSurroundingsReadAtAGlance) {
  const Shot& shot = GetParam();
  const std::string name = std::string(shot.Environment) + (shot.CloseUp ? "_closeup" : "");
  Run(PictureDir("model_pictures") / (name + "_warmup.png"), 3);  // the level loads, the riders pick their looks

  Level* level = m_World->FindObjectOfType<Level>();
  ASSERT_NE(level, nullptr);
  ASSERT_GE(level->PlayersList.size(), 2u);
  PlayerController* player = level->PlayersList[0].Get();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->SelectedBike.Get(), nullptr);
  // What a fight shows: sparks at a bot's saw, its health bar after a hit, the player's boost.
  PlayerController* bot = level->PlayersList[1].Get();
  Bike* botBike = bot->SelectedBike.Get();
  ASSERT_NE(botBike, nullptr);
  std::vector<SlicingSaw*> saws;
  botBike->GetGameObject().GetComponentsInChildren(saws, true);
  ASSERT_FALSE(saws.empty());
  saws[0]->SetEnabled(false);  // it would hide its sparks without a contact
  saws[0]->ContactFx->SetActive(true);
  botBike->CanvasHolder->SetActive(true);
  botBike->CanvasHolder->GetTransform().SetForward({0.0f, 0.0f, -1.0f});
  botBike->HealthBar->SetFillAmount(0.45f);
  player->NitroFx->SetActive(true);
  // Props standing on the player's spawn would hide what is checked: they go.
  std::vector<SliceableObject*> props;
  level->GetGameObject().GetComponentsInChildren(props, false);
  for (SliceableObject* prop : props) {
    if (prop->m_Bike) continue;
    const glm::vec3 d = prop->GetTransform().Position() - player->GetTransform().Position();
    if (glm::length(glm::vec2(d.x, d.z)) < 4.0f) prop->GetTransform().Parent()->GetGameObject().SetActive(false);
  }

  const glm::vec3 at = player->GetTransform().Position();
  engine::Camera* camera = shot.CloseUp ? PlaceCamera(at + glm::vec3(0.0f, 0.6f, 0.4f), 5.0f, 32.0f, 35.0f)
                                        : PlaceCamera(at + glm::vec3(0.0f, 0.0f, 4.0f), 21.0f, 55.0f);
  const engine::PixelImage picture = Run(PictureDir("model_pictures") / (name + ".png"), 40);
  ASSERT_EQ(picture.Width, k_Width);

  // The player's big round head shows in its colour.
  Shop::ItemSelector& skins = *player->SelectedSkin;
  const Shop::Skin& skin = Shop::ShopManager::ShopsData()->ShopItems.SkinList[static_cast<size_t>(skins.SelectedItemIndex())];
  engine::Transform* head = skins.ItemList()[static_cast<size_t>(skins.SelectedItemIndex())]->GetTransform().FindDeepChild("HeadShape");
  ASSERT_NE(head, nullptr);
  const glm::vec3 headOnScreen = camera->WorldToScreenPoint(head->Position());
  const glm::vec3 headColour = Patch(picture, headOnScreen, shot.CloseUp ? 3 : 1);
  EXPECT_LT(glm::distance(headColour, glm::vec3(skin.Look.HeadColor)), 0.3f)
      << "head at " << headOnScreen.x << ", " << headOnScreen.y << " is " << headColour.r << " " << headColour.g << " "
      << headColour.b;

  // Its saw blade is bright grey metal (the ring of teeth, off to the side of the hub).
  engine::Transform* blade = player->SelectedBike->GetTransform().FindDeepChild("SawBlade");
  ASSERT_NE(blade, nullptr);
  const float radius = Shop::ShopManager::ShopsData()->ShopItems.WeaponList[5].Look.SawRadius;
  const glm::vec3 ring = camera->WorldToScreenPoint(blade->Position() + player->GetTransform().Right() * radius * 0.72f);
  const glm::vec3 metal = Patch(picture, ring, 1);
  const float spread = std::max({metal.r, metal.g, metal.b}) - std::min({metal.r, metal.g, metal.b});
  EXPECT_LT(spread, 0.2f) << "grey: " << metal.r << " " << metal.g << " " << metal.b;
  EXPECT_GT(metal.g, 0.35f) << "bright enough to read";
}

// The moment of a kill: the player's saw has worn a rival down, the slicer has cut its vehicle
// in two and the rider is flying off as a ragdoll.
class KillPictureTest : public ModelsPictureBase {};

TEST_F(KillPictureTest, TheVehicleFallsInTwoAndTheRiderFliesOff) {
  const Shot shot{"Meadow", "", Hex(0xF4F1E8), Hex(0x7BC96F), Hex(0xFFD23F), true};
  const bool opened = Open(shot, [](engine::Transform* i_Parent) {
    engine::GameObject* root = engine::GameObject::Create("Level", i_Parent);
    Level* level = root->AddComponent<Level>();
    const GameAssets& assets = GameAssets::Get();
    ArenaDescription arena;
    arena.HalfSize = 8.0f;
    BuildArena(arena, {assets.GroundA, assets.GroundB, assets.Wall}, &root->GetTransform());
    // The rival just ahead of the player's saw, both facing the far wall.
    level->PlayersList.emplace_back(BuildRider(false, &root->GetTransform(), {0.0f, 0.05f, -2.0f}, 0.0f));
    level->PlayersList.emplace_back(BuildRider(true, &root->GetTransform(), {0.2f, 0.05f, -0.1f}, 20.0f));
    return root;
  });
  if (!opened) GTEST_SKIP() << "no GL context here";
  Run(PictureDir("model_pictures") / "kill_warmup.png", 3);
  Level* level = m_World->FindObjectOfType<Level>();
  ASSERT_NE(level, nullptr);
  PlayerController* player = level->PlayersList[0].Get();
  PlayerController* rival = level->PlayersList[1].Get();
  // It sits still (nobody touches the screen for it), in looks of its own.
  rival->IsBot = false;
  engine::PlayerPrefs::SetInt("Skin", 6);
  engine::PlayerPrefs::SetInt("Weapon", 1);
  rival->UpdateSkin();
  ASSERT_TRUE(rival->SelectedBike && rival->SelectedBike->VehiculeCore);
  rival->SelectedBike->VehiculeCore->CurrentHealthPoints = 15.0f;
  PlaceCamera(rival->GetTransform().Position() + glm::vec3(0.0f, 0.8f, 0.0f), 9.0f, 30.0f, -62.0f);

  // Past the cut cool-down of fresh objects, then the saws run.
  for (int i = 0; i < 100; ++i) m_World->RunFrame(1.0f / 60.0f);
  m_Game->LevelStarted();
  int frames = 0;
  while (!rival->IsDead && frames < 600) {
    m_World->RunFrame(1.0f / 60.0f);
    ++frames;
  }
  ASSERT_TRUE(rival->IsDead) << "the player's saw kills the rival";
  for (int i = 0; i < 12; ++i) m_World->RunFrame(1.0f / 60.0f);
  Run(PictureDir("model_pictures") / "kill.png", 4);

  // Two pieces of the rival's vehicle, and its rider thrown above them.
  Bike* bike = rival->SelectedBike.Get();
  ASSERT_NE(bike, nullptr);
  engine::Transform* body = bike->GetTransform().FindDeepChild("Body");
  ASSERT_NE(body, nullptr);
  int pieces = 0;
  for (engine::Transform* child : body->Children())
    if (!child->GetGameObject().IsDestroying() && child->GetGameObject().GetComponent<engine::MeshRenderer>()) ++pieces;
  EXPECT_EQ(pieces, 2);
  auto* ragdoll = dynamic_cast<RagdollController*>(rival->SelectedSkin->Ragdoll.Get());
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_GT(ragdoll->Hips->Position().y, 1.5f) << "the rider flies off";
  EXPECT_EQ(player->NumKills, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, ModelsPictureTest,
    ::testing::Values(Shot{"Meadow", "level_03.json", Hex(0xF4F1E8), Hex(0x7BC96F), Hex(0xFFD23F), false},
                      Shot{"Desert", "level_05.json", Hex(0xFBE3B5), Hex(0xF2A65A), Hex(0x3A86FF), false},
                      Shot{"Glacier", "level_07.json", Hex(0xF2F7FF), Hex(0x8EC5FF), Hex(0xFF5D8F), false},
                      Shot{"Candy", "level_09.json", Hex(0xFFF0F6), Hex(0xC77DFF), Hex(0x06D6A0), false},
                      Shot{"Meadow", "level_01.json", Hex(0xF4F1E8), Hex(0x7BC96F), Hex(0xFFD23F), true}),
    [](const ::testing::TestParamInfo<Shot>& i_Info) {
      return std::string(i_Info.param.Environment) + (i_Info.param.CloseUp ? "CloseUp" : "");
    });

}  // namespace
