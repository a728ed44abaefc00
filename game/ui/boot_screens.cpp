#include "game/ui/boot_screens.h"

#include "game/ui/ui_kit.h"

#include "sdk/core/fake_loading_screen.h"
#include "sdk/core/loading_scene.h"
#include "sdk/core/splash_screen_manager.h"
#include "sdk/ui/simple_rotator.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Sprite;
using glm::vec2;
using glm::vec4;
using namespace ui_kit;

constexpr int k_SplashOrder = 100;
constexpr int k_LoadingOrder = 110;  // the bar shows over the splash

// The logo is one picture for the splash's fade; its parts follow its opacity through a group.
class FollowImageAlpha : public engine::Component {
 public:
  engine::Ref<Image> Source;
  engine::Ref<engine::CanvasGroup> Group;
  void LateUpdate() override {
    if (Source && Group) Group->SetAlpha(Source->Color().a);
  }
};

std::shared_ptr<Sprite> Gradient(const vec4& i_Top, const vec4& i_Bottom) {
  auto sprite = Sprite::RoundedRect(0.f);
  sprite->HasGradient = true;
  sprite->GradientTop = i_Top;
  sprite->GradientBottom = i_Bottom;
  return sprite;
}

}  // namespace

engine::GameObject* BuildSplash(engine::Transform* i_Parent) {
  GameObject* root = GameObject::Create("Splash", i_Parent);
  root->SetActive(false);
  GameObject* canvas = MakeCanvas("SplashCanvas", &root->GetTransform(), k_SplashOrder);
  RectTransform* backdrop = Fill("SplashBackground", &canvas->GetTransform());
  Paint(backdrop, Gradient({0.07f, 0.08f, 0.16f, 1.f}, {0.02f, 0.02f, 0.06f, 1.f}), Palette::White, true);

  // The studio's mark: a saw blade in a gold ring over its name. The ring is the manager's logo
  // picture; the rest follows its opacity.
  RectTransform* logo = Centered("SplashLogo", backdrop, {0.f, 150.f}, {360.f, 360.f});
  Image* ring = Paint(logo, Sprite::Ring(18.f), Palette::Gold);
  auto* follow = logo->GetGameObject().AddComponent<FollowImageAlpha>();
  follow->Source = ring;
  follow->Group = logo->GetGameObject().AddComponent<engine::CanvasGroup>();
  RectTransform* blade = SawIcon(Centered("Blade", logo, {0.f, 0.f}, {250.f, 250.f}), Palette::Saw);
  auto* spin = blade->GetGameObject().AddComponent<ZandorSDKSlim::Animation::SimpleRotatorV2>();
  spin->Speed = 90.f;
  spin->RotationVector = {0.f, 0.f, -1.f};
  Label(Centered("Name", logo, {0.f, -290.f}, {760.f, 120.f}), "LITTLE BLADE", 96.f, Palette::White,
        engine::eTextAnchor::MiddleCenter, 6.f);
  Label(Centered("Studio", logo, {0.f, -375.f}, {620.f, 60.f}), "G A M E S", 44.f, {0.75f, 0.78f, 0.92f, 1.f});

  auto* splash = root->AddComponent<ZandorSDKSlim::SplashScreenManager>();
  splash->ShowSplash = true;
  splash->ShowSplashOnEditor = true;
  splash->KeepThroughGameReset = true;
  splash->DontDestroyLoad = true;
  splash->LogoFadeDelay = 0.25f;
  splash->LogoFadeDuration = 0.35f;
  splash->BackgroundFadeDelay = 0.f;
  splash->BackgroundFadeDuration = 0.3f;
  root->SetActive(true);
  return root;
}

engine::GameObject* BuildLoadingScreen(engine::Transform* i_Parent) {
  GameObject* root = GameObject::Create("LoadingScene", i_Parent);
  root->SetActive(false);
  GameObject* canvas = MakeCanvas("LoadingScreen", &root->GetTransform(), k_LoadingOrder);
  engine::Transform* layer = &canvas->GetTransform();
  // It takes every touch: the start screen below is not ready yet. It shows over the splash, and
  // over the start screen once the splash is gone.
  Paint(Fill("Blocker", layer), nullptr, Palette::Clear, true);

  // The bar near the bottom: a dark rounded panel, a track and an orange fill growing from the
  // left, a spinning blade and the word.
  RectTransform* panel = Rect("Panel", layer, {0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, 330.f}, {900.f, 210.f});
  Paint(panel, Sprite::RoundedRect(56.f), {0.03f, 0.04f, 0.14f, 0.72f});
  RectTransform* blade = SawIcon(Rect("Blade", panel, {0.f, 1.f}, {0.f, 1.f}, {0.5f, 0.5f}, {96.f, -62.f}, {74.f, 74.f}),
                                 Palette::Saw);
  auto* spin = blade->GetGameObject().AddComponent<ZandorSDKSlim::Animation::SimpleRotatorV2>();
  spin->Speed = 240.f;
  spin->RotationVector = {0.f, 0.f, -1.f};
  Label(Rect("Loading", panel, {0.f, 1.f}, {1.f, 1.f}, {0.f, 0.5f}, {150.f, -62.f}, {-300.f, 70.f}), "LOADING", 50.f,
        Palette::White, engine::eTextAnchor::MiddleLeft, 5.f);
  RectTransform* track = Rect("BarTrack", panel, {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 40.f}, {-96.f, 56.f});
  auto trackSprite = Sprite::RoundedRect(28.f, 4.f);
  trackSprite->FillInside = true;
  trackSprite->BorderColor = {1.f, 1.f, 1.f, 0.35f};
  Paint(track, trackSprite, {0.f, 0.f, 0.06f, 0.8f});
  RectTransform* fill = Fill("Bar", track, 7.f);
  Image* bar = Paint(fill, Rounded(21.f, Palette::OrangeTop, Palette::OrangeBottom));
  bar->SetType(Image::eType::Filled);
  bar->SetFillMethod(Image::eFillMethod::Horizontal);
  bar->SetFillOrigin(Image::k_OriginLeft);
  bar->SetFillAmount(0.f);

  auto* screen = canvas->AddComponent<ZandorSDKSlim::FakeLoadingScreen>();
  screen->m_LoadingBar = bar;
  screen->m_FakeTime = false;  // the driver alone moves the bar
  // Added after the screen: the screen's wake sets the bar to 0, then the driver shows the
  // progress it carries over.
  auto* driver = root->AddComponent<ZandorSDKSlim::LoadingScene>();
  driver->m_LaudingScreen = screen;
  root->SetActive(true);
  return root;
}
