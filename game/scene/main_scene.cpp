/*
 * Registers the gameplay scene as an ordered list of build steps and holds the code for the
 * managers, the sun and the camera rig. Nothing is built at registration; the steps run when the
 * scene loads, and later ones rely on earlier ones. The interface step, for instance, looks up the
 * camera behaviour made by the step before it, and the ads step finds the ads manager made with
 * the other managers.
 */
#include "game/scene/main_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "game/camera/camera_behaviour.h"
#include "game/camera/player_camera_binding.h"
#include "game/flow/game_manager.h"
#include "game/input/input_manager.h"
#include "game/play/fx_manager.h"
#include "game/scene/debris_puff.h"
#include "game/scene/game_sounds.h"
#include "game/sound/sound_recipes.h"
#include "game/ui/ads_interface.h"
#include "game/ui/boot_screens.h"
#include "game/ui/round_feel.h"
#include "game/ui/shell_screens.h"
#include "game/ui/slot_machine_screen.h"
#include "game/ui/shop_screens.h"
#include "game/ui/ui_manager.h"
#include "sdk/ads/ads_manager.h"
#include "sdk/ads/max_banner.h"
#include "sdk/ads/max_interstitial.h"
#include "sdk/ads/max_mediation.h"
#include "sdk/ads/max_reward_video.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/input_manager.h"
#include "sdk/core/managers.h"
#include "sdk/core/menu_manager.h"
#include "sdk/core/remote_settings_manager.h"
#include "sdk/core/storage_manager.h"
#include "sdk/ui/haptic_manager.h"
#include "sdk/ui/interaction_manager.h"
#include "sdk/ui/sound_manager.h"

namespace {
using namespace ZandorSDKSlim;

// Gives the manager a named object of its own under i_Root and returns the component, so a caller
// can fill its fields or hang further managers below its transform.
template <class T>
T* AddManager(const char* i_Name, engine::Transform& i_Root) {
  return engine::GameObject::Create(i_Name, &i_Root)->AddComponent<T>();
}

// The ads manager with its network below it: the MAX adapter and its three format adapters.
AdsManager* BuildAds(engine::Transform& i_Root) {
  AdsManager* ads = AddManager<AdsManager>("AdsManager", i_Root);
  // Longer than the remote configuration's own wait, so mediation starts on its values.
  ads->RemoteConfigTimeoutSeconds = 5;
  ads->BannerDelayStart = 1.0f;
  // Only the transform is kept, because the three format adapters are created as children of this
  // object.
  engine::Transform& network = AddManager<MAXMediation>("MAXMediation", ads->GetTransform())->GetTransform();
  AddManager<MAXBanner>("MAXBanner", network);
  AddManager<MAXInterstitial>("MAXInterstitial", network);
  AddManager<MAXRewardVideo>("MAXRewardVideo", network);
  // Called once all three adapters hang below the mediation object; any earlier and it would run
  // with an incomplete set.
  network.GetGameObject().GetComponent<MAXMediation>()->SetRefs();
  return ads;
}

// Fills the central Managers component by hand as each manager is made. Haptics and interaction
// sit on the root object itself, the others on children. The menu, sound, input and effects
// managers are created too but are not stored in Managers.
void BuildManagers() {
  engine::GameObject* rootObject = engine::GameObject::Create("Managers");
  engine::Transform& root = rootObject->GetTransform();
  Managers* managers = rootObject->AddComponent<Managers>();
  managers->HapticManager = rootObject->AddComponent<HapticManager>();
  managers->InteractionManager = rootObject->AddComponent<InteractionManager>();
  managers->Storage = AddManager<StorageManager>("StorageManager", root);
  AnalyticsManager* analytics = AddManager<AnalyticsManager>("AnalyticsManager", root);
  // The store counts levels from 1: report them as the player sees them.
  analytics->IsCurrentLevelZeroBased = false;
  managers->Analytics = analytics;
  managers->Ads = BuildAds(root);
  managers->RemoteSettings = AddManager<RemoteSettingsManager>("RemoteSettingsManager", root);
  managers->GameManager = AddManager<GameManager>("GameManager", root);
  AddManager<MenuManagerV1::MenuManager>("MenuManager", root);
  // Both input managers need their qualifier: the using directive above makes the plain name
  // InputManager ambiguous between the SDK's class and the game's.
  AddManager<ZandorSDKSlim::InputManager>("DevInputManager", root);
  SoundManager* sound = AddManager<SoundManager>("SoundManager", root);
  // Music, game effects and interface clicks each get their own channel. The two names set below
  // must match clips registered with the audio service.
  sound->MusicSource = engine::eAudioChannel::Music;
  sound->SFXGameAudioSource = engine::eAudioChannel::GameEffects;
  sound->SFXUIAudioSource = engine::eAudioChannel::InterfaceEffects;
  sound->UIClickSFX = SoundRecipes::k_Click;
  sound->Music = SoundRecipes::k_Music;
  // GameSounds skips the music if no sound manager exists when it starts, so the sound manager is
  // made first.
  AddManager<GameSounds>("GameSounds", root);
  AddManager<::InputManager>("InputManager", root);
  FXManager* fx = AddManager<FXManager>("FXManager", root);
  // Each pass builds a separate particle system under the effects manager, so four puffs can be in
  // the air at once.
  for (int i = 0; i < 4; ++i) fx->DestroyEffect.emplace_back(BuildDebrisPuff(&fx->GetTransform()));
}

void BuildSunAndCamera() {
  engine::GameObject* sun = engine::GameObject::Create("Sun");
  sun->GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});
  sun->AddComponent<engine::Light>()->Intensity = 1.0f;

  // The camera is a child of the rig and keeps a fixed offset from it, so moving the rig carries
  // the camera along without changing the view angle.
  engine::GameObject* rig = engine::GameObject::Create("CameraRig");
  CameraBehaviour* behaviour = rig->AddComponent<CameraBehaviour>();
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera", &rig->GetTransform());
  cameraObject->SetTag("MainCamera");
  // Behind and above the rider, looking 55° down at it.
  constexpr float k_Distance = 21.0f;
  constexpr float k_Pitch = 55.0f;
  // Height and setback come from one distance and one angle: 21 * sin 55° is about 17.2 up and 21
  // * cos 55° about 12.0 back. Since the camera is pitched by the same 55°, it looks straight at
  // the rig's origin, and changing k_Distance alone keeps the aim.
  cameraObject->GetTransform().SetLocalPosition(
      {0.0f, k_Distance * std::sin(glm::radians(k_Pitch)), -k_Distance * std::cos(glm::radians(k_Pitch))});
  cameraObject->GetTransform().SetLocalEulerAngles({k_Pitch, 0.0f, 0.0f});
  engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
  camera->FieldOfView = 60.0f;
  camera->NearClipPlane = 0.5f;
  camera->FarClipPlane = 200.0f;
  behaviour->MainCamera = camera;
  rig->AddComponent<PlayerCameraBinding>();
}
}  // namespace

void RegisterMainScene(engine::World& i_World, MainSceneOptions i_Options) {
  // Only FirstSteps is moved out of the options, so LoadingScreen can still be read further down.
  std::vector<engine::SceneManager::BuildStep> steps = std::move(i_Options.FirstSteps);
  // First, so every lookup of the shop manager finds this one with its screens.
  steps.emplace_back([](engine::Scene&) { BuildShopScreens(nullptr); });
  steps.emplace_back([](engine::Scene&) { BuildManagers(); });
  steps.emplace_back([](engine::Scene&) { BuildSunAndCamera(); });
  steps.emplace_back([](engine::Scene&) {
    // The interface may come back null. The indicator holder, the slot machine screen and the coin
    // target are then left out, while the round-feel layer is still built.
    engine::GameObject* ui = BuildInGameInterface(nullptr);
    UIManager* interface = ui ? ui->GetComponent<UIManager>() : nullptr;
    auto* rig = engine::World::Current().FindObjectOfType<CameraBehaviour>(true);
    // The indicators live in the interface but the camera rig uses them, so they are joined here,
    // the first point where both exist.
    if (rig && interface) rig->PlayerIndicatorsHolder = interface->PlayerIndicatorsHolder;
    if (interface) BuildSlotMachineScreen(*interface);
    engine::GameObject* moments = BuildRoundFeelLayer(nullptr);
    if (interface) moments->GetComponent<RoundFeel>()->CoinTarget = interface->CoinUITargetTransform;
  });
  steps.emplace_back([](engine::Scene&) { BuildShellScreens(nullptr); });
  steps.emplace_back([](engine::Scene&) { BuildAdsInterface(nullptr); });
  // The flag is read at registration, so each load of this scene follows the choice made here. The
  // step goes last, after everything the loading screen covers has been built.
  if (i_Options.LoadingScreen) steps.emplace_back([](engine::Scene&) { BuildLoadingScreen(nullptr); });
  i_World.Scenes().RegisterScene(k_MainSceneName, std::move(steps));
}
