#pragma once
// A small headless arena for game tests: a world whose frame is one physics step of 0.02 s, with
// physics and tweens, an in-memory player store, a configuration of construction defaults whose
// only level is this arena, and the game manager that loads it. Describe the riders and props,
// then LoadLevel(): the game manager's first frame instantiates the level as it would in play.
//
// A rider is a capsule body facing its heading, with a vehicle (wheels, health-bar canvas, a core
// tagged "Bike" that holds its health, a saw trigger in front) and a skin with a two-limb
// ragdoll. Riders carry no vehicle selector, so their first frame keeps the vehicle built here;
// the skin selector only holds the ragdoll. Riders and limbs sit on their own layers, which do
// not collide, so kinematic limbs never push their own rider. A prop is a box tagged "Sliceable" under a holder of its own, as
// the pieces of a cut land beside it under the same parent.
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/tween/tween_system.h"
#include "game/core/level.h"
#include "game/core/match.h"
#include "game/core/tags.h"
#include "game/flow/game_manager.h"
#include "game/play/bike.h"
#include "game/play/player_controller.h"
#include "game/play/ragdoll_controller.h"
#include "game/play/sliceable_object.h"
#include "game/play/slicing_saw.h"
#include "sdk/core/game_config.h"
#include "sdk/core/singleton.h"
#include "sdk/core/template_library.h"
#include "sdk/shop/item_selector.h"
#include "tests/engine/core/test_world.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace game_testing {

struct RiderSpec {
  std::string Name = "Rider";
  bool IsBot = true;
  glm::vec3 Position{0.0f};  // on the floor, unit: m
  float Heading = 0.0f;      // degrees about +Y; 0 faces +Z
  float Health = 100.0f;     // the vehicle core's HealthPoints
};

struct RiderParts {
  engine::Ref<PlayerController> Controller;
  engine::Ref<Bike> Vehicle;
  engine::Ref<SliceableObject> Core;
  engine::Ref<SlicingSaw> Saw;
  engine::Ref<RagdollController> Ragdoll;
  std::vector<engine::Ref<engine::Rigidbody>> Limbs;
};

struct PropSpec {
  std::string Name = "Crate";
  glm::vec3 Position{0.0f};  // centre of its base, unit: m
  glm::vec3 Size{1.0f};
  float Health = 100.0f;
};

class ArenaWorld {
 public:
  static constexpr float k_Step = 0.02f;
  static constexpr const char* k_LevelTemplate = "TestArena";
  static constexpr const char* k_DecorTemplate = "TestArena.Decor";
  static constexpr int k_RiderLayer = 9;
  static constexpr int k_LimbLayer = 10;
  // Saw trigger in the rider's frame: centre and size (unit: m). Its front edge is 1.3 m ahead.
  static constexpr glm::vec3 k_SawCentre{0.0f, 0.45f, 1.0f};
  static constexpr glm::vec3 k_SawSize{0.6f, 0.4f, 0.6f};

  ArenaWorld() : m_World(std::make_unique<engine::testing::TestWorld>(k_Step)) {
    engine::PlayerPrefs::SetStore(&m_Store);
    ZandorSDKSlim::AssetResources::SetRoot(ContentFolder());
    ZandorSDKSlim::GameConfig::Unload();
    auto config = std::make_shared<ZandorSDKSlim::GameConfig>();
    config->Levels.Levels = {k_LevelTemplate};
    config->Levels.m_Themes.resize(1);
    config->Levels.m_Themes[0].EnvironementPreset = k_DecorTemplate;
    ZandorSDKSlim::GameConfig::AddLoaded(config);
    m_Config = config.get();
    ZandorSDKSlim::TemplateLibrary::Register(k_LevelTemplate, [this](engine::Transform* i_Parent) {
      return BuildLevel(i_Parent);
    });
    ZandorSDKSlim::TemplateLibrary::Register(k_DecorTemplate, [](engine::Transform* i_Parent) {
      return engine::GameObject::Create("Decor", i_Parent);
    });
    (*m_World)->GetTime().FixedDeltaTime = k_Step;
    (*m_World)->AddSystem<engine::PhysicsSystem>();
    (*m_World)->AddSystem<engine::TweenSystem>();
    engine::Physics::IgnoreLayerCollision(k_RiderLayer, k_LimbLayer);
    engine::Random::InitState(1);
  }

  ~ArenaWorld() {
    m_World.reset();
    ZandorSDKSlim::TemplateLibrary::Unregister(k_LevelTemplate);
    ZandorSDKSlim::TemplateLibrary::Unregister(k_DecorTemplate);
    ZandorSDKSlim::GameConfig::Unload();
    engine::PlayerPrefs::SetStore(nullptr);
  }

  ArenaWorld(const ArenaWorld&) = delete;
  ArenaWorld& operator=(const ArenaWorld&) = delete;

  static std::filesystem::path ContentFolder() {
    const char* content = std::getenv("SA_TEST_CONTENT");
    return content ? std::filesystem::path(content) : std::filesystem::path("content");
  }

  engine::World& World() { return **m_World; }
  ZandorSDKSlim::GameConfig& Config() { return *m_Config; }
  ZandorSDKSlim::GamePlayVariablesEditor& GamePlay() { return m_Config->GamePlay; }
  ZandorSDKSlim::GameManager& Game() { return *ZandorSDKSlim::GameManager::Instance(); }

  // Described before LoadLevel; returns the index of Rider() / Prop(). The player, when there is
  // one, should come first, as levels list it.
  size_t AddRider(const RiderSpec& i_Spec) {
    m_RiderSpecs.push_back(i_Spec);
    return m_RiderSpecs.size() - 1;
  }
  size_t AddProp(const PropSpec& i_Spec) {
    m_PropSpecs.push_back(i_Spec);
    return m_PropSpecs.size() - 1;
  }
  // A low wall tagged "Out" around the floor, i_HalfSize from the centre (0: none, the default).
  void SetBorder(float i_HalfSize) { m_BorderHalfSize = i_HalfSize; }
  RiderParts& Rider(size_t i_Index) { return m_Riders.at(i_Index); }
  SliceableObject* Prop(size_t i_Index) { return m_Props.at(i_Index).Get(); }
  engine::GameObject* LevelRoot() { return m_LevelRoot.Get(); }

  // The game manager wakes, its first frame loads the level, and the riders' first frame runs.
  void LoadLevel() {
    Game();
    Steps(2);
  }
  // The level as the player's tap starts it: riders drive, saws cut.
  void StartLevel() { Game().LevelStarted(); }
  // Saws cut but nobody drives: the game says the level runs while its state stays Idle.
  void ArmSawsOnly() { Match::Current().IsStarted = true; }

  void Steps(int i_Count) { m_World->Frames(i_Count); }
  void Simulate(float i_Seconds) { Steps(static_cast<int>(std::lround(i_Seconds / k_Step))); }
  double Now() { return World().GetTime().ElapsedTime; }

 private:
  engine::GameObject* BuildLevel(engine::Transform* i_Parent) {
    engine::GameObject* root = engine::GameObject::Create("Level", i_Parent);
    m_LevelRoot = root;
    Level* level = root->AddComponent<Level>();
    engine::GameObject* floor = engine::GameObject::Create("Floor", &root->GetTransform());
    floor->SetTag(std::string(TagName(eTags::Ground)));
    floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->SetSize({30.0f, 1.0f, 30.0f});
    if (m_BorderHalfSize > 0.0f) {
      const float h = m_BorderHalfSize;
      const glm::vec3 centres[] = {
          {h + 0.25f, 0.5f, 0.0f}, {-h - 0.25f, 0.5f, 0.0f}, {0.0f, 0.5f, h + 0.25f}, {0.0f, 0.5f, -h - 0.25f}};
      const glm::vec3 alongZ{0.5f, 1.0f, 2.0f * h + 1.0f};
      const glm::vec3 alongX{2.0f * h + 1.0f, 1.0f, 0.5f};
      const glm::vec3 sizes[] = {alongZ, alongZ, alongX, alongX};
      for (int i = 0; i < 4; ++i) {
        engine::GameObject* wall = engine::GameObject::Create("Border", &root->GetTransform());
        wall->SetTag("Out");
        wall->GetTransform().SetPosition(centres[i]);
        wall->AddComponent<engine::BoxCollider>()->SetSize(sizes[i]);
      }
    }
    m_Riders.clear();
    for (const RiderSpec& spec : m_RiderSpecs) {
      m_Riders.push_back(BuildRider(spec, root->GetTransform()));
      level->PlayersList.push_back(m_Riders.back().Controller);
    }
    m_Props.clear();
    for (const PropSpec& spec : m_PropSpecs) m_Props.emplace_back(BuildProp(spec, root->GetTransform()));
    return root;
  }

  static engine::Rigidbody* AddLimb(const std::string& i_Name, engine::Transform& i_Parent, const glm::vec3& i_Local) {
    engine::GameObject* limb = engine::GameObject::Create(i_Name, &i_Parent);
    limb->SetLayer(k_LimbLayer);
    limb->GetTransform().SetLocalPosition(i_Local);
    limb->AddComponent<engine::SphereCollider>()->SetRadius(0.15f);
    auto* body = limb->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    return body;
  }

  RiderParts BuildRider(const RiderSpec& i_Spec, engine::Transform& i_Parent) {
    RiderParts parts;
    engine::GameObject* root = engine::GameObject::Create(i_Spec.Name, &i_Parent);
    root->SetLayer(k_RiderLayer);
    root->GetTransform().SetPosition(i_Spec.Position);
    root->GetTransform().SetRotation(glm::angleAxis(glm::radians(i_Spec.Heading), glm::vec3(0.0f, 1.0f, 0.0f)));
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetFreezeRotation(true, false, true);
    auto* capsule = root->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.45f);
    capsule->SetHeight(1.2f);
    capsule->SetCenter({0.0f, 0.6f, 0.0f});
    auto* controller = root->AddComponent<PlayerController>();
    controller->IsBot = i_Spec.IsBot;
    controller->PlayerRB = body;
    controller->MainCollider = capsule;

    // The vehicle.
    engine::GameObject* vehicle = engine::GameObject::Create("Vehicle", &root->GetTransform());
    auto* bike = vehicle->AddComponent<Bike>();
    bike->Player = controller;
    bike->Wheels = engine::GameObject::Create("Wheels", &vehicle->GetTransform());
    engine::GameObject* canvas = engine::GameObject::Create("HealthBar", &vehicle->GetTransform());
    canvas->SetActive(false);
    bike->CanvasHolder = canvas;
    engine::GameObject* coreObject = engine::GameObject::Create("Core", &vehicle->GetTransform());
    coreObject->SetTag(std::string(TagName(eTags::Bike)));
    coreObject->SetLayer(k_RiderLayer);
    auto* coreBox = coreObject->AddComponent<engine::BoxCollider>();
    coreBox->SetSize({0.8f, 0.5f, 1.2f});
    coreBox->SetCenter({0.0f, 0.45f, 0.0f});
    coreObject->AddComponent<engine::MeshRenderer>(engine::Mesh::Create(engine::MakeBox({0.8f, 0.5f, 1.2f})),
                                                   engine::Material::Create());
    auto* core = coreObject->AddComponent<SliceableObject>();
    core->m_Bike = bike;
    core->HealthPoints = core->CurrentHealthPoints = i_Spec.Health;
    bike->VehiculeCore = core;
    engine::GameObject* sawObject = engine::GameObject::Create("Saw", &vehicle->GetTransform());
    sawObject->SetLayer(k_RiderLayer);
    sawObject->GetTransform().SetLocalPosition(k_SawCentre);
    auto* sawBox = sawObject->AddComponent<engine::BoxCollider>();
    sawBox->SetSize(k_SawSize);
    sawBox->SetIsTrigger(true);
    auto* saw = sawObject->AddComponent<SlicingSaw>();
    saw->SetBike(bike);
    engine::GameObject* sparks = engine::GameObject::Create("Sparks", &sawObject->GetTransform());
    sparks->SetActive(false);
    saw->ContactFx = sparks;
    controller->SelectedBike = bike;

    // The skin and its ragdoll.
    engine::GameObject* skinObject = engine::GameObject::Create("Skin", &root->GetTransform());
    auto* skin = skinObject->AddComponent<ZandorSDKSlim::Shop::ItemSelector>();
    engine::GameObject* figure = engine::GameObject::Create("Figure", &skinObject->GetTransform());
    auto* ragdoll = figure->AddComponent<RagdollController>();
    ragdoll->Animator = figure->AddComponent<engine::Animator>();
    engine::Rigidbody* hips = AddLimb("Hips", figure->GetTransform(), {0.0f, 1.0f, 0.0f});
    engine::Rigidbody* head = AddLimb("Head", hips->GetTransform(), {0.0f, 0.45f, 0.0f});
    ragdoll->BodyParts = {hips, head};
    ragdoll->Hips = hips;
    skin->Ragdoll = ragdoll;
    controller->SelectedSkin = skin;

    parts.Controller = controller;
    parts.Vehicle = bike;
    parts.Core = core;
    parts.Saw = saw;
    parts.Ragdoll = ragdoll;
    parts.Limbs = {hips, head};
    return parts;
  }

  static SliceableObject* BuildProp(const PropSpec& i_Spec, engine::Transform& i_Parent) {
    engine::GameObject* holder = engine::GameObject::Create(i_Spec.Name + " Holder", &i_Parent);
    holder->GetTransform().SetPosition(i_Spec.Position);
    engine::GameObject* prop = engine::GameObject::Create(i_Spec.Name, &holder->GetTransform());
    prop->SetTag(std::string(TagName(eTags::Sliceable)));
    prop->GetTransform().SetLocalPosition({0.0f, i_Spec.Size.y * 0.5f, 0.0f});
    prop->AddComponent<engine::BoxCollider>()->SetSize(i_Spec.Size);
    prop->AddComponent<engine::MeshRenderer>(engine::Mesh::Create(engine::MakeBox(i_Spec.Size)),
                                             engine::Material::Create());
    auto* sliceable = prop->AddComponent<SliceableObject>();
    sliceable->HealthPoints = sliceable->CurrentHealthPoints = i_Spec.Health;
    return sliceable;
  }

  engine::MemoryKeyValueStore m_Store;
  std::unique_ptr<engine::testing::TestWorld> m_World;
  ZandorSDKSlim::GameConfig* m_Config = nullptr;
  std::vector<RiderSpec> m_RiderSpecs;
  std::vector<PropSpec> m_PropSpecs;
  std::vector<RiderParts> m_Riders;
  std::vector<engine::Ref<SliceableObject>> m_Props;
  engine::Ref<engine::GameObject> m_LevelRoot;
  float m_BorderHalfSize = 0.0f;
};

}  // namespace game_testing
