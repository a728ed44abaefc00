// The in-game interface of a portrait phone, built in code: five screen-space canvases on a
// 1080 × 1920 reference whose width-or-height match follows the aspect ratio (a tall phone
// matches the width, so a 1080 × 2340 screen gets the extra height, not smaller widgets).
// Edges are anchored: the top bar hangs below a notch-safe margin, the start hint sits on the
// bottom, the result cards stay centred.
#include "game/ui/hud_manager.h"
#include "game/ui/pixel_layer.h"
#include "game/ui/safe_area.h"
#include "game/ui/shell_screens.h"
#include "game/ui/shop_screens.h"
#include "game/ui/steering_lesson.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_kit.h"
#include "game/ui/ui_tween.h"
#include "game/ui/win_stars_view.h"

#include "game/input/input_manager.h"

#include "sdk/slot_machine/slot_machine_manager.h"
#include "sdk/slot_machine/sprite_lerp_anim.h"
#include "sdk/ui/animators.h"
#include "sdk/ui/canvas_scale_updater.h"
#include "sdk/ui/extended_button.h"
#include "sdk/ui/simple_rotator.h"
#include "sdk/core/tween_ids.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

#include <functional>
#include <memory>
#include <string>

namespace {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Sprite;
using engine::SpritePtr;
using engine::Text;
using engine::Transform;
using glm::vec2;
using glm::vec4;
using ZandorSDKSlim::UI::ExtendedButton;

using namespace ui_kit;

constexpr int k_IndicatorCount = 40;  // at least as many as the largest level has riders

// Forwards a surface's finger to the in-game interface, and from there to touch steering.
void ForwardPointer(ExtendedButton& i_Surface, UIManager& i_Ui) {
  // The handlers keep a Ref instead of the plain reference and look it up at each event, so when
  // the interface is gone the lookup gives null and the event is dropped.
  engine::Ref<UIManager> ui(&i_Ui);
  i_Surface.OnDownEvent.Add([ui](const engine::PointerEventData&) {
    if (UIManager* m = ui.Get()) m->PointerDown();
  });
  i_Surface.OnUpEvent.Add([ui](const engine::PointerEventData&) {
    if (UIManager* m = ui.Get()) m->PointerUp();
  });
  i_Surface.OnBeginDragEvent.Add([ui](const engine::PointerEventData&) {
    if (UIManager* m = ui.Get()) m->BeginDrag();
  });
  i_Surface.OnDragEvent.Add([ui](const engine::PointerEventData&) {
    if (UIManager* m = ui.Get()) m->Drag();
  });
  i_Surface.OnEndDragEvent.Add([ui](const engine::PointerEventData&) {
    if (UIManager* m = ui.Get()) m->EndDrag();
  });
}

// Binds a click to a UIManager method without arguments, picked by member pointer, under the same
// null check as ForwardPointer: passing &UIManager::TapToRestart makes the click call
// ui->TapToRestart().
void OnClick(engine::Button& i_Button, UIManager& i_Ui, void (UIManager::*i_Action)()) {
  engine::Ref<UIManager> ui(&i_Ui);
  i_Button.OnClick.Add([ui, i_Action] {
    if (UIManager* m = ui.Get()) (m->*i_Action)();
  });
}


// ---- Layers -----------------------------------------------------------------------------------

void BuildTopLayer(UIManager& i_Ui, Transform* i_Root, engine::Ref<ZandorSDKSlim::Animation::Scaler>& o_CoinPulse) {
  // Sort order 30 is the highest of the five canvases (0 for the HUD, 10 for the start screen, 20
  // for both result screens), so the level and the money draw over the result screens' dim.
  GameObject* canvas = MakeCanvas("LevelAndHapticsCanvas", i_Root, 30);
  i_Ui.LevelAndHapticsCanvas = canvas;
  Transform* layer = &canvas->GetTransform();

  // Anchored to both top corners, the bar takes its width from the canvas: the negative width
  // means the canvas width less one side margin at either end. The height has no such stretch and
  // is given in plain units.
  RectTransform* bar = Rect("TopBar", layer, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -k_SafeTop},
                            {-2.f * k_SideMargin, k_TopBarHeight});
  KeepBelowSafeTop(*bar);
  i_Ui.TopBar = &bar->GetGameObject();

  // Haptics switch: two round buttons in one place, one shown at a time.
  RectTransform* haptics = Rect("Haptics", bar, {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.f}, {124.f, 124.f});
  // The object names tell what a tap does. The pass with on = true builds the blue HapticOffIcon,
  // whose tap calls EnableDisableHaptics(false); the pass with on = false builds the grey
  // HapticOnIcon, whose tap calls it with true.
  for (const bool on : {true, false}) {
    RectTransform* face = Fill(on ? "HapticOffIcon" : "HapticOnIcon", haptics);
    RectTransform* body = Fill("Body", face);
    auto disc = on ? Disc(Palette::BlueTop, Palette::BlueBottom, true) : Disc(Palette::GreyTop, Palette::GreyBottom, true);
    disc->BorderWidth = 5.f;
    disc->FillInside = true;
    disc->BorderColor = {1.f, 1.f, 1.f, 0.85f};
    Image* image = Paint(body, disc, Palette::White, true);
    PhoneIcon(Fill("Icon", body, 14.f), on);
    auto* button = face->GetGameObject().AddComponent<ExtendedButton>();
    engine::ColorBlock colors;
    colors.HighlightedColor = {1.f, 1.f, 1.f, 1.f};
    colors.PressedColor = {0.8f, 0.8f, 0.85f, 1.f};
    button->SetColors(colors);
    // The press colours tint the graphic set here. The button sits on the face, which gets no
    // image of its own, so it has to be pointed at the disc on the body.
    button->SetTargetGraphic(image);
    AddPressFeel(*button, *body);
    AddClickSound(*button);
    engine::Ref<UIManager> ui(&i_Ui);
    // The "off" face shows while haptics are on: tapping it turns them off.
    button->OnClick.Add([ui, on] {
      if (UIManager* m = ui.Get()) m->EnableDisableHaptics(!on);
    });
    (on ? i_Ui.HapticOffIcon : i_Ui.HapticOnIcon) = &face->GetGameObject();
  }

  // The money pill on the right is 320 wide and the haptics switch on the left 124, so the level
  // pill sits 20 units left of the centre to widen the gap on the money side.
  RectTransform* level = CounterPill("LevelPill", bar, {0.5f, 0.5f}, {-20.f, 0.f}, {300.f, 112.f});
  i_Ui.LevelText = Label(Fill("LevelText", level, 16.f), "Level 1", 64.f, Palette::White,
                         engine::eTextAnchor::MiddleCenter, 5.f);

  RectTransform* money = CounterPill("MoneyPill", bar, {1.f, 0.5f}, {0.f, 0.f}, {320.f, 112.f});
  RectTransform* coin = Coin(Rect("Coin", money, {0.f, 0.5f}, {0.f, 0.5f}, {0.5f, 0.5f}, {58.f, 0.f}, {92.f, 92.f}));
  i_Ui.CoinUITargetTransform = coin;
  // Two yoyo loops make one beat: 0.08 s up to 1.25 and 0.08 s back, so the coin ends at its
  // starting size after 0.16 s. An odd loop count would leave it enlarged.
  auto* pulse = coin->GetGameObject().AddComponent<ZandorSDKSlim::Animation::Scaler>();
  pulse->FinalScale = {1.25f, 1.25f, 1.f};
  pulse->Duration = 0.08f;
  pulse->Ease = engine::eEase::OutQuad;
  pulse->LoopCount = 2;
  pulse->LoopType = engine::eLoopType::Yoyo;
  // The payout's last pulse may still run when the level resets.
  pulse->UseTweenTableID = true;
  pulse->TweenTableID = ZandorSDKSlim::TweenIDsBase::NoKillOnReset;
  // Handed out to BuildInGameInterface, which offers it to the slot machine manager as the scaler
  // of the coin counter.
  o_CoinPulse = pulse;
  // The offsets keep the number clear of the coin. In the 320-wide pill the text box is 320 - 136
  // = 184 wide and ends 26 from the right, so it spans 110 to 294, while the coin spans 12 to 104.
  RectTransform* moneyText = Rect("MoneyText", money, {0.f, 0.f}, {1.f, 1.f}, {1.f, 0.5f}, {-26.f, 0.f}, {-136.f, -16.f});
  i_Ui.MoneyText = Label(moneyText, "0", 62.f, Palette::White, engine::eTextAnchor::MiddleCenter, 5.f);

  // Added last in the topmost canvas, so it covers the top bar as well as the canvases below. It
  // starts inactive and fully transparent.
  RectTransform* fade = Fill("FadeOverlay", layer);
  Paint(fade, nullptr, {0.f, 0.f, 0.f, 0.f});
  fade->GetGameObject().SetActive(false);
  i_Ui.FadeOverlay = &fade->GetGameObject();
}

void BuildHud(UIManager& i_Ui, Transform* i_Root) {
  GameObject* canvas = MakeCanvas("InGameCanvas", i_Root, 0);
  i_Ui.InGameCanvas = canvas;
  Transform* layer = &canvas->GetTransform();

  // Made first, so the widgets that follow lie above it. The name is looked up elsewhere:
  // HUDManager::SetReferences searches for "Input", and the ads interface lists it among the
  // elements kept above the banner.
  ExtendedButton* input = TouchSurface("Input", layer);
  ForwardPointer(*input, i_Ui);
  auto* hud = canvas->AddComponent<HUDManager>();
  // Set directly, so SetReferences is not needed here. HUDManager subscribes to this button in
  // OnEnable, which the activation batch holds back until the reference is in place.
  hud->InputButton = input;

  // One arrow per rider at the screen's edge, pointing out toward it; the shape sits inside
  // the screen behind the point the camera places.
  RectTransform* holder = Fill("PlayerIndicatorsHolder", layer);
  i_Ui.PlayerIndicatorsHolder = holder;
  // One sprite serves all 80 arrow images, an outline and a coloured arrow for each of the 40
  // indicators; a change to its shape or shadow shows on every one. The colours come from Paint.
  auto arrow = Sprite::Arrow(Sprite::eDirection::Up, 0.42f);
  arrow->HasShadow = true;
  arrow->ShadowColor = {0.f, 0.f, 0.f, 0.45f};
  arrow->ShadowOffset = {0.f, -5.f};
  arrow->ShadowSoftness = 8.f;
  for (int i = 0; i < k_IndicatorCount; ++i) {
    RectTransform* indicator = Centered(("Indicator" + std::to_string(i)).c_str(), holder, {0.f, 0.f}, {96.f, 96.f});
    // The white copy goes first and is 24 units larger both ways, which leaves a 12-unit rim
    // around the coloured arrow. Centred 62 below the indicator's origin and 116 tall, it reaches
    // from -4 to -120, so turning the indicator swings the arrow around that point.
    Paint(Centered("Outline", indicator, {0.f, -62.f}, {108.f, 116.f}), arrow, Palette::White);
    Paint(Centered("Arrow", indicator, {0.f, -62.f}, {84.f, 92.f}), arrow, i % 2 == 0 ? Palette::OrangeBottom : Palette::RedBottom);
    indicator->GetGameObject().SetActive(false);
  }

  // Riders alive on the left, the player's kills on the right, under the top bar.
  const float rowY = -(k_SafeTop + k_TopBarHeight + 28.f);
  // Stretched across the canvas with the same margins as the top bar; rowY puts its top edge 28
  // units below the bar's bottom edge.
  RectTransform* row = Rect("Counters", layer, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, rowY},
                            {-2.f * k_SideMargin, 124.f});
  // The row hangs from the canvas and not from TopBar, so it needs its own notch handling;
  // otherwise the bar could move down and the row stay behind.
  KeepBelowSafeTop(*row);
  // Describes one pill of the row. Target points at the UIManager reference that receives the
  // value text once the label is built, and Rider chooses between the rider icon and the saw.
  struct Counter {
    const char* Name;
    vec2 Anchor;
    const char* Caption;
    engine::Ref<Text>* Target;
    std::string Initial;
    bool Rider;
  };
  const Counter counters[] = {{"Alive", {0.f, 0.5f}, "ALIVE", &i_Ui.AliveText, "0/0", true},
                              {"Kills", {1.f, 0.5f}, "KILLS", &i_Ui.PlayerKillsText, "0", false}};
  for (const Counter& c : counters) {
    RectTransform* pill = CounterPill(c.Name, row, c.Anchor, {0.f, 0.f}, {300.f, 118.f});
    RectTransform* icon = Rect("Icon", pill, {0.f, 0.5f}, {0.f, 0.5f}, {0.5f, 0.5f}, {64.f, 0.f}, {84.f, 84.f});
    if (c.Rider) RiderIcon(icon, Palette::Rider);
    else SawIcon(icon, Palette::Saw);
    // Caption and value share the 118-unit height without overlapping: measured from the bottom,
    // the value takes 6 to 78 and the caption 78 to 108. Both start right of the icon, which ends
    // at 106.
    Label(Rect("Caption", pill, {0.f, 1.f}, {1.f, 1.f}, {0.f, 1.f}, {118.f, -10.f}, {-140.f, 30.f}), c.Caption, 28.f,
          {0.80f, 0.85f, 1.f, 1.f}, engine::eTextAnchor::MiddleLeft);
    *c.Target = Label(Rect("Value", pill, {0.f, 0.f}, {1.f, 0.f}, {0.f, 0.f}, {116.f, 6.f}, {-136.f, 72.f}), c.Initial,
                      62.f, Palette::White, engine::eTextAnchor::MiddleLeft, 5.f);
  }

  BuildGhostDrag(layer);

  // The floating joystick, in screen pixels: ring and knob, shown while a finger is down.
  RectTransform* pixels = Fill("JoystickLayer", layer);
  pixels->GetGameObject().AddComponent<PixelLayer>();
  // Anchored to a single point, the bottom left corner, so its position counts from there in the
  // layer's units.
  RectTransform* joystick = Rect("Joystick", pixels, {0.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}, {540.f, 600.f}, {356.f, 356.f});
  RectTransform* ring = Fill("JoystickBg", joystick);
  Paint(Part("Well", ring, {0.04f, 0.04f}, {0.96f, 0.96f}), Sprite::Circle(), {0.05f, 0.06f, 0.18f, 0.22f});
  Paint(ring, Sprite::Ring(12.f), {1.f, 1.f, 1.f, 0.9f});
  // The knob is sized as a share of the joystick: 0.71 - 0.29 = 0.42 of 356, about 150 across, and
  // it follows when the joystick is resized.
  RectTransform* knob = Part("JoystickNipple", joystick, {0.29f, 0.29f}, {0.71f, 0.71f});
  Paint(knob, Disc(Palette::White, {0.80f, 0.86f, 1.f, 1.f}, true));
  joystick->GetGameObject().SetActive(false);
  // This is the game's own InputManager, not the SDK one that HUDManager calls. It has to exist
  // before the interface is built: with no instance the joystick stays hidden and unconnected, and
  // nothing here tries again later.
  if (InputManager* steering = InputManager::Instance()) {
    steering->Joystick = joystick;
    steering->JoystickBg = ring;
    steering->JoystickNipple = knob;
  }
}

void BuildStartScreen(UIManager& i_Ui, Transform* i_Root) {
  GameObject* canvas = MakeCanvas("StartScreenCanvas", i_Root, 10);
  i_Ui.StartScreenCanvas = canvas;
  Transform* layer = &canvas->GetTransform();

  // The whole screen is the start button; the same finger also lands on touch steering.
  ExtendedButton* surface = TouchSurface("TapToStart", layer);
  // The surface gets both sets of handlers: the raw finger events for steering here, and the
  // completed click for starting the level on the next line.
  ForwardPointer(*surface, i_Ui);
  OnClick(*surface, i_Ui, &UIManager::TapToStart);

  Shade(layer, true, 1100.f, 0.55f);
  Shade(layer, false, 760.f, 0.60f);

  // Title.
  RectTransform* title = Rect("Title", layer, {0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, -480.f}, {1000.f, 380.f});
  title->SetLocalEulerAngles({0.f, 0.f, 3.f});
  KeepBelowSafeTop(*title);
  Label(Centered("Saw", title, {0.f, 88.f}, {560.f, 190.f}), "SAW", 180.f, Palette::Gold,
        engine::eTextAnchor::MiddleCenter, 11.f);
  Label(Centered("Arena", title, {0.f, -86.f}, {800.f, 170.f}), "ARENA", 146.f, Palette::White,
        engine::eTextAnchor::MiddleCenter, 10.f);
  // The two blades mirror each other: side sets the x offset to -340 or 340 and, negated, the spin
  // axis, so they turn in opposite directions.
  for (const float side : {-1.f, 1.f}) {
    RectTransform* blade = SawIcon(Centered(side < 0 ? "BladeLeft" : "BladeRight", title, {side * 340.f, 96.f}, {130.f, 130.f}),
                                   Palette::Saw);
    auto* spin = blade->GetGameObject().AddComponent<ZandorSDKSlim::Animation::SimpleRotatorV2>();
    spin->Speed = 120.f;
    spin->RotationVector = {0.f, 0.f, -side};
  }
  PopIn(title, 0.f, 0.8f);
  RectTransform* tagline = CounterPill("Tagline", layer, {0.5f, 1.f}, {0.f, -740.f}, {720.f, 88.f});
  KeepBelowSafeTop(*tagline);
  Label(Fill("Text", tagline, 14.f), "Last rider standing wins!", 42.f, Palette::White);

  // Tap hint near the bottom: a finger target that ripples, and the words.
  RectTransform* hint = Rect("TapHint", layer, {0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, 470.f}, {200.f, 200.f});
  RectTransform* ripple = Fill("Ripple", hint);
  Paint(ripple, Sprite::Ring(12.f), Palette::White);
  // Position is switched off so the ring stays centred on the dot. Each cycle starts at 0.35 of
  // the size and nearly opaque and ends with zero alpha, so the restart of the loop is not seen as
  // a jump from a visible ring.
  auto* rippleTween = ripple->GetGameObject().AddComponent<UITween>();
  rippleTween->DoPosition = false;
  rippleTween->DoScale = true;
  rippleTween->DoColor = true;
  rippleTween->InitialScale = {0.35f, 0.35f, 1.f};
  rippleTween->StartColor = {1.f, 1.f, 1.f, 0.95f};
  rippleTween->EndColor = {1.f, 1.f, 1.f, 0.f};
  rippleTween->Durration = 1.1f;
  rippleTween->Loop = -1;
  rippleTween->EaseType = engine::eEase::OutCubic;
  RectTransform* dot = Centered("Dot", hint, {0.f, 0.f}, {84.f, 84.f});
  Paint(dot, Disc(Palette::White, {0.85f, 0.90f, 1.f, 1.f}, true));
  Breathe(*dot, 0.85f, 0.55f);
  // The first level teaches the drag in the tap hint's place.
  BuildSteeringHint(layer, hint->GetGameObject());
  // The words are separate from the tap hint and both names are on the ads interface's list. The
  // hint spans 370 to 570 above the bottom edge and the words 215 to 345, which leaves 25 units
  // between them.
  RectTransform* words = Rect("TapToStartText", layer, {0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, 280.f}, {900.f, 130.f});
  Text* wordsText = Label(words, "TAP TO START", 84.f, Palette::White, engine::eTextAnchor::MiddleCenter, 7.f);
  auto* blink = words->GetGameObject().AddComponent<ZandorSDKSlim::Animation::TextBlinker>();
  blink->Text = wordsText;
  // Equal to the label's own colour, so the blink starts without a jump.
  blink->Initial = Palette::White;
  blink->Final = {1.f, 0.86f, 0.35f, 1.f};
  blink->Duration = 0.6f;
  blink->Ease = engine::eEase::InOutSine;
  blink->LoopCount = -1;
  blink->LoopType = engine::eLoopType::Yoyo;
  blink->PlayOnEnable = true;
  Breathe(*words, 1.06f, 0.6f);

  // These buttons come after the full-screen TapToStart surface and so lie above it; built before
  // it, they would be covered and a tap on them would start the level.
  BuildSettingsButton(layer);
  BuildShopEntryButtons(i_Ui, layer);
}

void BuildLevelFailed(UIManager& i_Ui, Transform* i_Root) {
  // Order 20 lies above the HUD and the start screen and below the top bar. The level-completed
  // canvas uses 20 too, so the order does not rank the two result screens against each other.
  GameObject* canvas = MakeCanvas("LevelFailedCanvas", i_Root, 20);
  i_Ui.LevelFailedCanvas = canvas;
  Transform* layer = &canvas->GetTransform();
  // The last argument makes the dim take touches, so a finger beside the card does not reach the
  // steering surface on the HUD canvas underneath.
  Paint(Fill("Dim", layer), nullptr, {0.03f, 0.03f, 0.10f, 0.62f}, true);

  RectTransform* card = Card("Card", layer, {0.f, 20.f}, {900.f, 900.f});
  PopIn(card);
  Ribbon(card, "LEVEL FAILED", Palette::RedTop, Palette::RedBottom);

  // A cut-down rider: the saw's red disc struck with a white cross.
  RectTransform* badge = Centered("Badge", card, {0.f, 150.f}, {250.f, 250.f});
  Paint(badge, Disc(Palette::RedTop, Palette::RedBottom, true));
  // Two equal bars turned 45 degrees either way form the cross. A bar's corner lies about 88 units
  // from the centre, inside the disc's radius of 125.
  for (const float angle : {45.f, -45.f}) {
    RectTransform* bar = Centered("Cross", badge, {0.f, 0.f}, {44.f, 170.f});
    bar->SetLocalEulerAngles({0.f, 0.f, angle});
    Paint(bar, Sprite::RoundedRect(22.f), Palette::White);
  }
  Breathe(*badge, 1.05f, 0.7f);
  Label(Centered("Message", card, {0.f, -60.f}, {780.f, 100.f}), "You got sliced!", 66.f, Palette::Ink);
  Label(Centered("Hint", card, {0.f, -135.f}, {780.f, 60.f}), "Ride again and be the last one standing", 36.f,
        Palette::InkSoft);

  // The lambda draws the icon into the rectangle MakeButton gives it. The name RestartButton must
  // match the ads interface's list of elements kept above the banner.
  ExtendedButton* retry = MakeButton("RestartButton", card, {0.f, -300.f}, {640.f, 176.f}, "TRY AGAIN",
                                     {Palette::OrangeTop, Palette::OrangeBottom, 80.f}, [](RectTransform* i_Icon) {
                                       auto turn = Sprite::Ring(14.f);
                                       Image* circle = Paint(Fill("Turn", i_Icon, 6.f), turn, Palette::White);
                                       // The radial fill cuts the ring to 78 percent, an arc of
                                       // about 281 degrees that begins at the top. The arrow head
                                       // placed near that end turns the open ring into a retry
                                       // sign.
                                       circle->SetType(Image::eType::Filled);
                                       circle->SetFillMethod(Image::eFillMethod::Radial360);
                                       circle->SetFillOrigin(Image::k_Origin360Top);
                                       circle->SetFillAmount(0.78f);
                                       RectTransform* head = Centered("Head", i_Icon, {-14.f, 36.f}, {44.f, 44.f});
                                       Paint(head, Sprite::Arrow(Sprite::eDirection::Left, 0.0f), Palette::White);
                                     });
  OnClick(*retry, i_Ui, &UIManager::TapToRestart);
}

void BuildLevelCompleted(UIManager& i_Ui, Transform* i_Root) {
  GameObject* canvas = MakeCanvas("LevelCompletedCanvas", i_Root, 20);
  i_Ui.LevelCompletedCanvas = canvas;
  Transform* layer = &canvas->GetTransform();
  Paint(Fill("Dim", layer), nullptr, {0.03f, 0.03f, 0.12f, 0.55f}, true);

  // Made after the dim and before the header, stars and card, so the rays shine over the darkened
  // fight but behind the content.
  RectTransform* rays = Centered("Rays", layer, {0.f, 330.f}, {1500.f, 1500.f});
  Paint(rays, Sprite::Star(18, 0.22f), {1.f, 0.88f, 0.35f, 0.20f});
  auto* spin = rays->GetGameObject().AddComponent<ZandorSDKSlim::Animation::SimpleRotatorV2>();
  spin->Speed = 14.f;
  spin->RotationVector = {0.f, 0.f, 1.f};

  RectTransform* header = Centered("Header", layer, {0.f, 600.f}, {960.f, 150.f});
  Label(header, "LEVEL COMPLETE!", 110.f, Palette::Gold, engine::eTextAnchor::MiddleCenter, 10.f);
  PopIn(header, 0.f, 0.5f);

  // Three stars, the middle one raised and larger; the round lights as many as it earned.
  const struct {
    // Delay staggers the stars by 0.15 s from left to right, and Tilt, in degrees, leans the outer
    // two away from the middle one.
    float X, Y, Size, Delay, Tilt;
  } stars[] = {{-250.f, 330.f, 190.f, 0.10f, 12.f}, {0.f, 380.f, 260.f, 0.25f, 0.f}, {250.f, 330.f, 190.f, 0.40f, -12.f}};
  RectTransform* starRow = Fill("Stars", layer);
  auto* starView = starRow->GetGameObject().AddComponent<WinStarsView>();
  // The table's order is the view's order: Stars[0] is the left star, Stars[1] the large middle
  // one and Stars[2] the right one. A row added to the table needs a matching entry in
  // WinStarsView.
  for (std::size_t i = 0; i < std::size(stars); ++i) {
    const auto& s = stars[i];
    RectTransform* star = Centered("Star", starRow, {s.X, s.Y}, {s.Size, s.Size});
    star->SetLocalEulerAngles({0.f, 0.f, s.Tilt});
    auto edge = Sprite::Star(5, 0.5f);
    edge->HasShadow = true;
    edge->ShadowColor = {0.f, 0.f, 0.f, 0.4f};
    edge->ShadowOffset = {0.f, -10.f};
    edge->ShadowSoftness = 14.f;
    starView->Stars[i].Edge = Paint(star, edge, Palette::GoldEdge);
    auto fill = Sprite::Star(5, 0.5f);
    fill->HasGradient = true;
    fill->GradientTop = Palette::GoldTop;
    fill->GradientBottom = Palette::GoldBottom;
    // The fill covers the middle 82 percent of the star, so the edge shows as a rim in proportion
    // to the size: about 23 units on the 260-unit star and 17 on the 190-unit ones.
    starView->Stars[i].Fill = Paint(Part("Fill", star, {0.09f, 0.09f}, {0.91f, 0.91f}), fill);
    PopIn(star, s.Delay, 0.2f);
  }

  // What the level earned.
  RectTransform* card = Card("Card", layer, {0.f, -70.f}, {860.f, 400.f});
  PopIn(card, 0.05f, 0.8f);
  // The card's 400 units split without overlap: from the bottom, the reward row takes 40 to 190,
  // the divider 207 to 213 and the kills row 220 to 370.
  RectTransform* killsRow = Rect("KillsRow", card, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -30.f}, {-80.f, 150.f});
  SawIcon(Rect("Icon", killsRow, {0.f, 0.5f}, {0.f, 0.5f}, {0.5f, 0.5f}, {62.f, 0.f}, {104.f, 104.f}), Palette::Saw);
  // In the 780-wide row the caption's box spans 140 to 530 and the value's 380 to 770. The boxes
  // overlap, and the left and right alignment is what keeps the short texts apart.
  Label(Rect("Caption", killsRow, {0.f, 0.f}, {0.5f, 1.f}, {0.f, 0.5f}, {140.f, 0.f}, {0.f, 0.f}), "KILLS", 58.f,
        Palette::InkSoft, engine::eTextAnchor::MiddleLeft);
  // A text of its own, separate from PlayerKillsText on the HUD; writing one does not update the
  // other.
  i_Ui.PlayerKillsTextWinScreen = Label(Rect("Value", killsRow, {0.5f, 0.f}, {1.f, 1.f}, {1.f, 0.5f}, {-10.f, 0.f}, {0.f, 0.f}),
                                        "0", 96.f, Palette::Ink, engine::eTextAnchor::MiddleRight);
  Paint(Rect("Divider", card, {0.f, 0.5f}, {1.f, 0.5f}, {0.5f, 0.5f}, {0.f, 10.f}, {-100.f, 6.f}), Sprite::RoundedRect(3.f),
        {0.75f, 0.80f, 0.95f, 1.f});
  RectTransform* rewardRow = Rect("RewardRow", card, {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 40.f}, {-80.f, 150.f});
  RectTransform* spawn = Coin(Rect("Coin", rewardRow, {0.f, 0.5f}, {0.f, 0.5f}, {0.5f, 0.5f}, {62.f, 0.f}, {108.f, 108.f}));
  // The coin icon doubles as the payout's starting point, so moving it moves where the coins
  // appear; the top bar's coin is the matching target.
  i_Ui.CoinUISpawnTransform = spawn;
  Label(Rect("Caption", rewardRow, {0.f, 0.f}, {0.5f, 1.f}, {0.f, 0.5f}, {140.f, 0.f}, {0.f, 0.f}), "REWARD", 58.f,
        Palette::InkSoft, engine::eTextAnchor::MiddleLeft);
  // Starts at 0.4 of the row where the kills value starts at 0.5, which gives the amount 468 units
  // instead of 390.
  i_Ui.MoneyWinAmountText = Label(Rect("Value", rewardRow, {0.4f, 0.f}, {1.f, 1.f}, {1.f, 0.5f}, {-10.f, 0.f}, {0.f, 0.f}),
                                  "0", 96.f, Palette::Gold, engine::eTextAnchor::MiddleRight, 7.f);

  // Parented to the layer and not to the card, so it can be lifted above the banner without moving
  // the card. Its top edge lies 108 units below the card.
  ExtendedButton* claim = MakeButton("ClaimButton", layer, {0.f, -470.f}, {660.f, 184.f}, "CLAIM",
                                     {Palette::GreenTop, Palette::GreenBottom, 88.f},
                                     [](RectTransform* i_Icon) { Coin(Fill("Coin", i_Icon)); });
  // The click starts the coin payout through AnimateCoins; no screen change is requested here.
  OnClick(*claim, i_Ui, &UIManager::AnimateCoins);
  Breathe(claim->GetTransform(), 1.06f, 0.5f);
  i_Ui.ClaimButtonWinScreen = &claim->GetGameObject();
}

// One flying coin of the payout.
GameObject* BuildFlyingCoin(Transform* i_Parent) {
  RectTransform* rect = Rect("FlyingCoin", i_Parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {90.f, 90.f});
  Coin(rect);
  rect->GetGameObject().AddComponent<ZandorSDKSlim::Assets::SlotMachine::CoinLerpAnim>();
  return &rect->GetGameObject();
}

}  // namespace

// Creates the UIManager first, lets the layer builders fill in its references, then connects the
// slot machine and hides the canvases, with the whole sequence inside one activation batch.
engine::GameObject* BuildInGameInterface(engine::Transform* i_Parent) {
  engine::World& world = engine::World::Current();
  // Everything wakes once it is whole, with its references in place.
  world.BeginActivationBatch();
  GameObject* root = GameObject::Create("InGameInterface", i_Parent);
  // The builders write their canvases, texts and transforms into this component, so it has to
  // exist before the first of them runs.
  auto* ui = root->AddComponent<UIManager>();
  Transform* layers = &root->GetTransform();

  engine::Ref<ZandorSDKSlim::Animation::Scaler> coinPulse;
  BuildHud(*ui, layers);
  BuildStartScreen(*ui, layers);
  BuildLevelFailed(*ui, layers);
  BuildLevelCompleted(*ui, layers);
  // Must come before the slot machine block below, which reads the money text, the coin target and
  // the pulse that this call sets.
  BuildTopLayer(*ui, layers, coinPulse);
  // The template is a function and not a finished object: each call builds a new coin under the
  // parent it is given.
  ui->CoinEarnTemplate = BuildFlyingCoin;

  // Until a slot machine screen brings its own counter, the machine's coin counter is this one,
  // so the payout counts up here coin by coin.
  if (auto* slot = ZandorSDKSlim::Assets::SlotMachine::SlotMachineManager::Instance()) {
    // The three checks are separate, so a reference the slot machine already has is kept while a
    // missing one is filled in from the top bar.
    if (!slot->CoinText) slot->CoinText = ui->MoneyText;
    if (!slot->CoinTextScaler) slot->CoinTextScaler = coinPulse;
    if (!slot->CoinUITargetTransform) slot->CoinUITargetTransform = ui->CoinUITargetTransform;
  }

  // Nothing shows before the game loop asks for the start screen.
  ui->DisableAllCanvases();
  // Ends the batch after the canvases are hidden. Ended earlier, the components would wake with
  // the screens still showing.
  world.EndActivationBatch();
  return root;
}
