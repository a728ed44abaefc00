// The in-game interface of a portrait phone, built in code: five screen-space canvases on a
// 1080 × 1920 reference whose width-or-height match follows the aspect ratio (a tall phone
// matches the width, so a 1080 × 2340 screen gets the extra height, not smaller widgets).
// Edges are anchored: the top bar hangs below a notch-safe margin, the start hint sits on the
// bottom, the result cards stay centred.
#include "game/ui/hud_manager.h"
#include "game/ui/pixel_layer.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_tween.h"

#include "game/input/input_manager.h"

#include "sdk/slot_machine/slot_machine_manager.h"
#include "sdk/slot_machine/sprite_lerp_anim.h"
#include "sdk/ui/animators.h"
#include "sdk/ui/canvas_scale_updater.h"
#include "sdk/ui/extended_button.h"
#include "sdk/ui/simple_rotator.h"
#include "sdk/ui/tween_ids.h"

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

// ---- Look -------------------------------------------------------------------------------------

constexpr vec2 k_Reference{1080.f, 1920.f};
constexpr float k_SafeTop = 96.f;    // below notches and status bars; unit: canvas units
constexpr float k_SideMargin = 32.f;
constexpr float k_TopBarHeight = 132.f;
constexpr int k_IndicatorCount = 40;  // at least as many as the largest level has riders

namespace Palette {
constexpr vec4 White{1.f, 1.f, 1.f, 1.f};
constexpr vec4 Clear{1.f, 1.f, 1.f, 0.f};
constexpr vec4 Ink{0.09f, 0.10f, 0.22f, 1.f};
constexpr vec4 InkSoft{0.30f, 0.35f, 0.55f, 1.f};
constexpr vec4 Pill{0.07f, 0.08f, 0.20f, 0.62f};
constexpr vec4 OrangeTop{1.00f, 0.74f, 0.24f, 1.f};
constexpr vec4 OrangeBottom{1.00f, 0.44f, 0.12f, 1.f};
constexpr vec4 GreenTop{0.52f, 0.94f, 0.36f, 1.f};
constexpr vec4 GreenBottom{0.10f, 0.70f, 0.32f, 1.f};
constexpr vec4 BlueTop{0.40f, 0.78f, 1.00f, 1.f};
constexpr vec4 BlueBottom{0.16f, 0.46f, 0.96f, 1.f};
constexpr vec4 GreyTop{0.78f, 0.80f, 0.86f, 1.f};
constexpr vec4 GreyBottom{0.52f, 0.55f, 0.64f, 1.f};
constexpr vec4 RedTop{1.00f, 0.46f, 0.46f, 1.f};
constexpr vec4 RedBottom{0.88f, 0.16f, 0.27f, 1.f};
constexpr vec4 GoldTop{1.00f, 0.93f, 0.42f, 1.f};
constexpr vec4 GoldBottom{1.00f, 0.64f, 0.04f, 1.f};
constexpr vec4 GoldEdge{0.80f, 0.45f, 0.02f, 1.f};
constexpr vec4 Gold{1.00f, 0.82f, 0.16f, 1.f};
constexpr vec4 CardTop{1.00f, 1.00f, 1.00f, 1.f};
constexpr vec4 CardBottom{0.86f, 0.91f, 1.00f, 1.f};
constexpr vec4 Saw{0.93f, 0.27f, 0.30f, 1.f};
constexpr vec4 Rider{0.35f, 0.90f, 0.50f, 1.f};
}  // namespace Palette

vec4 Darker(const vec4& i_Color, float i_Factor) { return {vec2(i_Color) * i_Factor, i_Color.b * i_Factor, i_Color.a}; }

// ---- Building blocks --------------------------------------------------------------------------

RectTransform* Rect(const char* i_Name, Transform* i_Parent, vec2 i_AnchorMin, vec2 i_AnchorMax, vec2 i_Pivot,
                    vec2 i_Position, vec2 i_Size) {
  GameObject* go = GameObject::CreateWith<RectTransform>(i_Name, i_Parent);
  auto* rect = static_cast<RectTransform*>(&go->GetTransform());
  rect->SetAnchors(i_AnchorMin, i_AnchorMax);
  rect->SetPivot(i_Pivot);
  rect->SetSizeDelta(i_Size);
  rect->SetAnchoredPosition(i_Position);
  return rect;
}

RectTransform* Centered(const char* i_Name, Transform* i_Parent, vec2 i_Position, vec2 i_Size) {
  return Rect(i_Name, i_Parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, i_Position, i_Size);
}

// Fills the parent, inset by i_Inset on every side.
RectTransform* Fill(const char* i_Name, Transform* i_Parent, float i_Inset = 0.f) {
  RectTransform* rect = Rect(i_Name, i_Parent, {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, vec2(-2.f * i_Inset));
  return rect;
}

// A child covering the fraction [i_Min, i_Max] of its parent, so it follows any resize.
RectTransform* Part(const char* i_Name, Transform* i_Parent, vec2 i_Min, vec2 i_Max) {
  return Rect(i_Name, i_Parent, i_Min, i_Max, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
}

Image* Paint(RectTransform* i_Rect, SpritePtr i_Sprite, const vec4& i_Color = Palette::White, bool i_Raycast = false) {
  auto* image = i_Rect->GetGameObject().AddComponent<Image>();
  image->SetSprite(std::move(i_Sprite));
  image->SetColor(i_Color);
  image->SetRaycastTarget(i_Raycast);
  return image;
}

std::shared_ptr<Sprite> Rounded(float i_Radius, const vec4& i_Top, const vec4& i_Bottom, bool i_Shadow = false) {
  auto sprite = Sprite::RoundedRect(i_Radius);
  sprite->HasGradient = true;
  sprite->GradientTop = i_Top;
  sprite->GradientBottom = i_Bottom;
  if (i_Shadow) {
    sprite->HasShadow = true;
    sprite->ShadowColor = {0.f, 0.f, 0.05f, 0.35f};
    sprite->ShadowOffset = {0.f, -10.f};
    sprite->ShadowSoftness = 18.f;
  }
  return sprite;
}

std::shared_ptr<Sprite> Disc(const vec4& i_Top, const vec4& i_Bottom, bool i_Shadow = false) {
  auto sprite = Sprite::Circle();
  sprite->HasGradient = true;
  sprite->GradientTop = i_Top;
  sprite->GradientBottom = i_Bottom;
  if (i_Shadow) {
    sprite->HasShadow = true;
    sprite->ShadowColor = {0.f, 0.f, 0.05f, 0.35f};
    sprite->ShadowOffset = {0.f, -8.f};
    sprite->ShadowSoftness = 14.f;
  }
  return sprite;
}

Text* Label(RectTransform* i_Rect, const std::string& i_Value, float i_Size, const vec4& i_Color = Palette::White,
            engine::eTextAnchor i_Alignment = engine::eTextAnchor::MiddleCenter, float i_Outline = 0.f) {
  auto* text = i_Rect->GetGameObject().AddComponent<Text>();
  text->SetText(i_Value);
  text->SetFontSize(i_Size);
  text->SetBold(true);
  text->SetColor(i_Color);
  text->SetAlignment(i_Alignment);
  text->SetRaycastTarget(false);
  // Long words shrink rather than wrap or spill.
  text->SetHorizontalOverflow(Text::eHorizontalOverflow::Wrap);
  text->SetBestFit(true, i_Size * 0.5f, i_Size);
  if (i_Outline > 0.f) {
    text->SetOutlineColor(Palette::Ink);
    text->SetOutlineWidth(i_Outline);
    text->SetShadow(true, {0.f, 0.f, 0.08f, 0.45f}, {0.f, -i_Size * 0.07f});
  }
  return text;
}

// A gold coin: a rimmed disc, an inner ring and a star; every part follows the coin's size, so
// the same look serves the counter icon, the reward icon and the flying coins.
RectTransform* Coin(RectTransform* i_Rect) {
  auto disc = Disc(Palette::GoldTop, Palette::GoldBottom, true);
  disc->BorderWidth = 5.f;
  disc->FillInside = true;
  disc->BorderColor = Palette::GoldEdge;
  disc->ShadowOffset = {0.f, -4.f};
  disc->ShadowSoftness = 8.f;
  Paint(i_Rect, disc);
  Paint(Part("Ring", i_Rect, {0.18f, 0.18f}, {0.82f, 0.82f}), Sprite::Ring(4.f), {1.f, 0.97f, 0.75f, 0.85f});
  Paint(Part("Star", i_Rect, {0.31f, 0.30f}, {0.69f, 0.68f}), Sprite::Star(5, 0.48f), Palette::GoldEdge);
  return i_Rect;
}

// A saw blade: a toothed disc with a hub.
RectTransform* SawIcon(RectTransform* i_Rect, const vec4& i_Color) {
  Paint(i_Rect, Sprite::Star(12, 0.74f), i_Color);
  Paint(Part("Hub", i_Rect, {0.32f, 0.32f}, {0.68f, 0.68f}), Sprite::Circle(), {1.f, 1.f, 1.f, 0.95f});
  Paint(Part("Hole", i_Rect, {0.43f, 0.43f}, {0.57f, 0.57f}), Sprite::Circle(), Darker(i_Color, 0.6f));
  return i_Rect;
}

// A rider: head and shoulders.
RectTransform* RiderIcon(RectTransform* i_Rect, const vec4& i_Color) {
  Paint(Part("Head", i_Rect, {0.30f, 0.50f}, {0.70f, 0.90f}), Sprite::Circle(), i_Color);
  Paint(Part("Body", i_Rect, {0.14f, 0.06f}, {0.86f, 0.46f}), Sprite::RoundedRect(22.f), i_Color);
  return i_Rect;
}

// A phone shaking (haptics on) or struck through (off).
RectTransform* PhoneIcon(RectTransform* i_Rect, bool i_On) {
  auto body = Sprite::RoundedRect(12.f, 7.f);
  Paint(Part("Phone", i_Rect, {0.33f, 0.18f}, {0.67f, 0.82f}), body, Palette::White);
  Paint(Part("Speaker", i_Rect, {0.44f, 0.70f}, {0.56f, 0.74f}), Sprite::RoundedRect(3.f), Palette::White);
  if (i_On) {
    Paint(Part("WaveLeft", i_Rect, {0.08f, 0.34f}, {0.24f, 0.66f}), Sprite::Chevron(Sprite::eDirection::Left, 0.28f),
          Palette::White);
    Paint(Part("WaveRight", i_Rect, {0.76f, 0.34f}, {0.92f, 0.66f}), Sprite::Chevron(Sprite::eDirection::Right, 0.28f),
          Palette::White);
  } else {
    RectTransform* slash = Centered("Slash", i_Rect, {0.f, 0.f}, {12.f, 96.f});
    slash->SetLocalEulerAngles({0.f, 0.f, 40.f});
    auto bar = Sprite::RoundedRect(6.f);
    bar->HasShadow = true;
    bar->ShadowColor = {0.f, 0.f, 0.f, 0.3f};
    bar->ShadowOffset = {0.f, -3.f};
    bar->ShadowSoftness = 4.f;
    Paint(slash, bar, Palette::RedBottom);
  }
  return i_Rect;
}

// A translucent rounded pill behind a counter.
RectTransform* CounterPill(const char* i_Name, Transform* i_Parent, vec2 i_Anchor, vec2 i_Position, vec2 i_Size) {
  RectTransform* pill = Rect(i_Name, i_Parent, i_Anchor, i_Anchor, i_Anchor, i_Position, i_Size);
  auto sprite = Sprite::RoundedRect(i_Size.y * 0.5f, 4.f);
  sprite->FillInside = true;
  sprite->BorderColor = {1.f, 1.f, 1.f, 0.22f};
  Paint(pill, sprite, Palette::Pill);
  return pill;
}

// Presses scale the button's body down and let it spring back. The spring survives the level
// reset a button may trigger in the same tap, so no button is left half pressed.
void AddPressFeel(ExtendedButton& i_Button, Transform& i_Body) {
  engine::Ref<Transform> body(&i_Body);
  i_Button.onDown.Add([body] {
    if (Transform* t = body.Get()) {
      engine::Tween::Kill(t, false);
      engine::Tween::Scale(*t, glm::vec3(0.92f, 0.92f, 1.f), 0.07f)
          .SetEase(engine::eEase::OutQuad)
          .SetUpdate(true)
          .SetId(ZandorSDKSlim::TweenIDsBase::NoKillOnReset);
    }
  });
  i_Button.onUp.Add([body] {
    if (Transform* t = body.Get()) {
      engine::Tween::Kill(t, false);
      engine::Tween::Scale(*t, glm::vec3(1.f), 0.22f)
          .SetEase(engine::eEase::OutBack)
          .SetUpdate(true)
          .SetId(ZandorSDKSlim::TweenIDsBase::NoKillOnReset);
    }
  });
}

struct ButtonLook {
  vec4 Top;
  vec4 Bottom;
  float FontSize = 80.f;
};

// A chunky pressable button: a darker base under a gradient face with a gloss, a label with an
// outline, an optional icon on the left. The root takes the pointer; its body scales on a press
// and the face darkens.
ExtendedButton* MakeButton(const char* i_Name, Transform* i_Parent, vec2 i_Position, vec2 i_Size, const std::string& i_Label,
                           const ButtonLook& i_Look, const std::function<void(RectTransform*)>& i_Icon = {}) {
  RectTransform* root = Centered(i_Name, i_Parent, i_Position, i_Size);
  RectTransform* body = Fill("Body", root);
  const float radius = i_Size.y * 0.34f;
  auto base = Sprite::RoundedRect(radius);
  base->HasShadow = true;
  base->ShadowColor = {0.f, 0.f, 0.05f, 0.40f};
  base->ShadowOffset = {0.f, -14.f};
  base->ShadowSoftness = 20.f;
  RectTransform* baseRect = Rect("Base", body, {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, -12.f}, {0.f, 0.f});
  Paint(baseRect, base, Darker(i_Look.Bottom, 0.72f));
  auto faceSprite = Rounded(radius, i_Look.Top, i_Look.Bottom);
  faceSprite->BorderWidth = 5.f;
  faceSprite->FillInside = true;
  faceSprite->BorderColor = {1.f, 1.f, 1.f, 0.35f};
  Image* face = Paint(Fill("Face", body), faceSprite, Palette::White, true);
  RectTransform* gloss = Rect("Gloss", body, {0.f, 0.5f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -8.f}, {-40.f, -14.f});
  Paint(gloss, Sprite::RoundedRect(radius * 0.7f), {1.f, 1.f, 1.f, 0.20f});

  // The label fills what the icon leaves, with room on both sides.
  float textLeft = 48.f;
  if (i_Icon) {
    const float iconSize = i_Size.y * 0.56f;
    RectTransform* icon = Rect("Icon", body, {0.f, 0.5f}, {0.f, 0.5f}, {0.5f, 0.5f},
                               {i_Size.y * 0.55f, 4.f}, {iconSize, iconSize});
    i_Icon(icon);
    textLeft = i_Size.y * 0.55f + iconSize * 0.5f + 28.f;
  }
  RectTransform* labelRect = Fill("Label", body);
  labelRect->SetOffsetMin({textLeft, 16.f});
  labelRect->SetOffsetMax({-48.f, -8.f});
  Label(labelRect, i_Label, i_Look.FontSize, Palette::White, engine::eTextAnchor::MiddleCenter, 6.f);

  auto* button = root->GetGameObject().AddComponent<ExtendedButton>();
  engine::ColorBlock colors;
  colors.HighlightedColor = {1.f, 1.f, 1.f, 1.f};
  colors.PressedColor = {0.82f, 0.82f, 0.86f, 1.f};
  colors.FadeDuration = 0.06f;
  button->SetColors(colors);
  button->SetTargetGraphic(face);
  button->SetUpLook();
  AddPressFeel(*button, *body);
  return button;
}

// A full-screen surface that takes the finger and gives nothing to see.
ExtendedButton* TouchSurface(const char* i_Name, Transform* i_Parent) {
  RectTransform* rect = Fill(i_Name, i_Parent);
  Image* image = Paint(rect, nullptr, Palette::Clear, true);
  auto* surface = rect->GetGameObject().AddComponent<ExtendedButton>();
  engine::ColorBlock colors;
  colors.HighlightedColor = colors.PressedColor = colors.NormalColor = {1.f, 1.f, 1.f, 1.f};
  colors.FadeDuration = 0.f;
  surface->SetColors(colors);
  surface->SetTargetGraphic(image);
  return surface;
}

// Forwards a surface's finger to the in-game interface, and from there to touch steering.
void ForwardPointer(ExtendedButton& i_Surface, UIManager& i_Ui) {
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

void OnClick(engine::Button& i_Button, UIManager& i_Ui, void (UIManager::*i_Action)()) {
  engine::Ref<UIManager> ui(&i_Ui);
  i_Button.OnClick.Add([ui, i_Action] {
    if (UIManager* m = ui.Get()) (m->*i_Action)();
  });
}

// One screen-space layer on the phone reference.
GameObject* MakeCanvas(const char* i_Name, Transform* i_Parent, int i_SortingOrder) {
  GameObject* go = GameObject::CreateWith<RectTransform>(i_Name, i_Parent);
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(i_SortingOrder);
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->SetReferenceResolution(k_Reference);
  auto* aspect = go->AddComponent<ZandorSDKSlim::UI::DynamicCanvasScaler>();
  aspect->m_CanvasScaler = scaler;
  // Taller than 19.5:9 matches the width, 16:9 sits half-way, 3:4 tablets match the height.
  aspect->m_MinAspect = 0.4618227f;
  aspect->m_MaxAspect = 0.5622189f;
  aspect->m_MaxAspectIpad = 0.75f;
  return go;
}

// An entrance: the element grows in with a small overshoot.
UITween* PopIn(RectTransform* i_Rect, float i_Delay = 0.f, float i_From = 0.6f) {
  auto* tween = i_Rect->GetGameObject().AddComponent<UITween>();
  tween->DoPosition = false;
  tween->DoScale = true;
  tween->InitialScale = glm::vec3(i_From, i_From, 1.f);
  tween->Durration = 0.35f;
  tween->Delay = i_Delay;
  tween->EaseType = engine::eEase::OutBack;
  return tween;
}

// A gentle endless breathing pulse.
ZandorSDKSlim::Animation::Scaler* Breathe(Transform& i_Target, float i_Amount, float i_Duration) {
  auto* pulse = i_Target.GetGameObject().AddComponent<ZandorSDKSlim::Animation::Scaler>();
  pulse->FinalScale = glm::vec3(i_Amount, i_Amount, 1.f);
  pulse->Duration = i_Duration;
  pulse->Ease = engine::eEase::InOutSine;
  pulse->LoopCount = -1;
  pulse->LoopType = engine::eLoopType::Yoyo;
  pulse->PlayOnEnable = true;
  return pulse;
}

// A dark wash that keeps the text above it readable over a bright arena.
void Shade(Transform* i_Parent, bool i_Top, float i_Height, float i_Alpha) {
  const vec2 anchor = i_Top ? vec2(0.f, 1.f) : vec2(0.f, 0.f);
  RectTransform* rect = Rect(i_Top ? "TopShade" : "BottomShade", i_Parent, anchor, {1.f, anchor.y},
                             {0.5f, i_Top ? 1.f : 0.f}, {0.f, 0.f}, {0.f, i_Height});
  const vec4 dark{0.04f, 0.05f, 0.16f, i_Alpha};
  const vec4 none{0.04f, 0.05f, 0.16f, 0.f};
  Paint(rect, Rounded(0.f, i_Top ? dark : none, i_Top ? none : dark));
}

// A white card with a soft shadow.
RectTransform* Card(const char* i_Name, Transform* i_Parent, vec2 i_Position, vec2 i_Size) {
  RectTransform* card = Centered(i_Name, i_Parent, i_Position, i_Size);
  auto sprite = Rounded(56.f, Palette::CardTop, Palette::CardBottom);
  sprite->HasShadow = true;
  sprite->ShadowColor = {0.f, 0.f, 0.1f, 0.45f};
  sprite->ShadowOffset = {0.f, -18.f};
  sprite->ShadowSoftness = 40.f;
  sprite->BorderWidth = 6.f;
  sprite->FillInside = true;
  sprite->BorderColor = {1.f, 1.f, 1.f, 1.f};
  Paint(card, sprite);
  return card;
}

// A coloured ribbon across the top edge of a card, with its title.
void Ribbon(RectTransform* i_Card, const std::string& i_Title, const vec4& i_Top, const vec4& i_Bottom) {
  RectTransform* ribbon = Rect("Ribbon", i_Card, {0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, -8.f}, {780.f, 150.f});
  auto sprite = Rounded(44.f, i_Top, i_Bottom, true);
  sprite->BorderWidth = 6.f;
  sprite->FillInside = true;
  sprite->BorderColor = {1.f, 1.f, 1.f, 0.9f};
  Paint(ribbon, sprite);
  Label(Fill("Title", ribbon, 22.f), i_Title, 84.f, Palette::White, engine::eTextAnchor::MiddleCenter, 7.f);
}

// ---- Layers -----------------------------------------------------------------------------------

void BuildTopLayer(UIManager& i_Ui, Transform* i_Root, engine::Ref<ZandorSDKSlim::Animation::Scaler>& o_CoinPulse) {
  GameObject* canvas = MakeCanvas("LevelAndHapticsCanvas", i_Root, 30);
  i_Ui.LevelAndHapticsCanvas = canvas;
  Transform* layer = &canvas->GetTransform();

  RectTransform* bar = Rect("TopBar", layer, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -k_SafeTop},
                            {-2.f * k_SideMargin, k_TopBarHeight});
  i_Ui.TopBar = &bar->GetGameObject();

  // Haptics switch: two round buttons in one place, one shown at a time.
  RectTransform* haptics = Rect("Haptics", bar, {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.f}, {124.f, 124.f});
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
    button->SetTargetGraphic(image);
    AddPressFeel(*button, *body);
    engine::Ref<UIManager> ui(&i_Ui);
    // The "off" face shows while haptics are on: tapping it turns them off.
    button->OnClick.Add([ui, on] {
      if (UIManager* m = ui.Get()) m->EnableDisableHaptics(!on);
    });
    (on ? i_Ui.HapticOffIcon : i_Ui.HapticOnIcon) = &face->GetGameObject();
  }

  RectTransform* level = CounterPill("LevelPill", bar, {0.5f, 0.5f}, {-20.f, 0.f}, {300.f, 112.f});
  i_Ui.LevelText = Label(Fill("LevelText", level, 16.f), "Level 1", 64.f, Palette::White,
                         engine::eTextAnchor::MiddleCenter, 5.f);

  RectTransform* money = CounterPill("MoneyPill", bar, {1.f, 0.5f}, {0.f, 0.f}, {320.f, 112.f});
  RectTransform* coin = Coin(Rect("Coin", money, {0.f, 0.5f}, {0.f, 0.5f}, {0.5f, 0.5f}, {58.f, 0.f}, {92.f, 92.f}));
  i_Ui.CoinUITargetTransform = coin;
  auto* pulse = coin->GetGameObject().AddComponent<ZandorSDKSlim::Animation::Scaler>();
  pulse->FinalScale = {1.25f, 1.25f, 1.f};
  pulse->Duration = 0.08f;
  pulse->Ease = engine::eEase::OutQuad;
  pulse->LoopCount = 2;
  pulse->LoopType = engine::eLoopType::Yoyo;
  // The payout's last pulse may still run when the level resets.
  pulse->UseTweenTableID = true;
  pulse->TweenTableID = ZandorSDKSlim::TweenIDsBase::NoKillOnReset;
  o_CoinPulse = pulse;
  RectTransform* moneyText = Rect("MoneyText", money, {0.f, 0.f}, {1.f, 1.f}, {1.f, 0.5f}, {-26.f, 0.f}, {-136.f, -16.f});
  i_Ui.MoneyText = Label(moneyText, "0", 62.f, Palette::White, engine::eTextAnchor::MiddleCenter, 5.f);

  RectTransform* fade = Fill("FadeOverlay", layer);
  Paint(fade, nullptr, {0.f, 0.f, 0.f, 0.f});
  fade->GetGameObject().SetActive(false);
  i_Ui.FadeOverlay = &fade->GetGameObject();
}

void BuildHud(UIManager& i_Ui, Transform* i_Root) {
  GameObject* canvas = MakeCanvas("InGameCanvas", i_Root, 0);
  i_Ui.InGameCanvas = canvas;
  Transform* layer = &canvas->GetTransform();

  ExtendedButton* input = TouchSurface("Input", layer);
  ForwardPointer(*input, i_Ui);
  auto* hud = canvas->AddComponent<HUDManager>();
  hud->InputButton = input;

  // One arrow per rider at the screen's edge, pointing out toward it; the shape sits inside
  // the screen behind the point the camera places.
  RectTransform* holder = Fill("PlayerIndicatorsHolder", layer);
  i_Ui.PlayerIndicatorsHolder = holder;
  auto arrow = Sprite::Arrow(Sprite::eDirection::Up, 0.42f);
  arrow->HasShadow = true;
  arrow->ShadowColor = {0.f, 0.f, 0.f, 0.45f};
  arrow->ShadowOffset = {0.f, -5.f};
  arrow->ShadowSoftness = 8.f;
  for (int i = 0; i < k_IndicatorCount; ++i) {
    RectTransform* indicator = Centered(("Indicator" + std::to_string(i)).c_str(), holder, {0.f, 0.f}, {96.f, 96.f});
    Paint(Centered("Outline", indicator, {0.f, -62.f}, {108.f, 116.f}), arrow, Palette::White);
    Paint(Centered("Arrow", indicator, {0.f, -62.f}, {84.f, 92.f}), arrow, i % 2 == 0 ? Palette::OrangeBottom : Palette::RedBottom);
    indicator->GetGameObject().SetActive(false);
  }

  // Riders alive on the left, the player's kills on the right, under the top bar.
  const float rowY = -(k_SafeTop + k_TopBarHeight + 28.f);
  RectTransform* row = Rect("Counters", layer, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, rowY},
                            {-2.f * k_SideMargin, 124.f});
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
    Label(Rect("Caption", pill, {0.f, 1.f}, {1.f, 1.f}, {0.f, 1.f}, {118.f, -10.f}, {-140.f, 30.f}), c.Caption, 28.f,
          {0.80f, 0.85f, 1.f, 1.f}, engine::eTextAnchor::MiddleLeft);
    *c.Target = Label(Rect("Value", pill, {0.f, 0.f}, {1.f, 0.f}, {0.f, 0.f}, {116.f, 6.f}, {-136.f, 72.f}), c.Initial,
                      62.f, Palette::White, engine::eTextAnchor::MiddleLeft, 5.f);
  }

  // The floating joystick, in screen pixels: ring and knob, shown while a finger is down.
  RectTransform* pixels = Fill("JoystickLayer", layer);
  pixels->GetGameObject().AddComponent<PixelLayer>();
  RectTransform* joystick = Rect("Joystick", pixels, {0.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}, {540.f, 600.f}, {356.f, 356.f});
  RectTransform* ring = Fill("JoystickBg", joystick);
  Paint(Part("Well", ring, {0.04f, 0.04f}, {0.96f, 0.96f}), Sprite::Circle(), {0.05f, 0.06f, 0.18f, 0.22f});
  Paint(ring, Sprite::Ring(12.f), {1.f, 1.f, 1.f, 0.9f});
  RectTransform* knob = Part("JoystickNipple", joystick, {0.29f, 0.29f}, {0.71f, 0.71f});
  Paint(knob, Disc(Palette::White, {0.80f, 0.86f, 1.f, 1.f}, true));
  joystick->GetGameObject().SetActive(false);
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
  ForwardPointer(*surface, i_Ui);
  OnClick(*surface, i_Ui, &UIManager::TapToStart);

  Shade(layer, true, 1100.f, 0.55f);
  Shade(layer, false, 760.f, 0.60f);

  // Title.
  RectTransform* title = Rect("Title", layer, {0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, -480.f}, {1000.f, 380.f});
  title->SetLocalEulerAngles({0.f, 0.f, 3.f});
  Label(Centered("Saw", title, {0.f, 88.f}, {560.f, 190.f}), "SAW", 180.f, Palette::Gold,
        engine::eTextAnchor::MiddleCenter, 11.f);
  Label(Centered("Arena", title, {0.f, -86.f}, {800.f, 170.f}), "ARENA", 146.f, Palette::White,
        engine::eTextAnchor::MiddleCenter, 10.f);
  for (const float side : {-1.f, 1.f}) {
    RectTransform* blade = SawIcon(Centered(side < 0 ? "BladeLeft" : "BladeRight", title, {side * 340.f, 96.f}, {130.f, 130.f}),
                                   Palette::Saw);
    auto* spin = blade->GetGameObject().AddComponent<ZandorSDKSlim::Animation::SimpleRotatorV2>();
    spin->Speed = 120.f;
    spin->RotationVector = {0.f, 0.f, -side};
  }
  PopIn(title, 0.f, 0.8f);
  RectTransform* tagline = CounterPill("Tagline", layer, {0.5f, 1.f}, {0.f, -740.f}, {720.f, 88.f});
  Label(Fill("Text", tagline, 14.f), "Last rider standing wins!", 42.f, Palette::White);

  // Tap hint near the bottom: a finger target that ripples, and the words.
  RectTransform* hint = Rect("TapHint", layer, {0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, 470.f}, {200.f, 200.f});
  RectTransform* ripple = Fill("Ripple", hint);
  Paint(ripple, Sprite::Ring(12.f), Palette::White);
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
  RectTransform* words = Rect("TapToStartText", layer, {0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, 280.f}, {900.f, 130.f});
  Text* wordsText = Label(words, "TAP TO START", 84.f, Palette::White, engine::eTextAnchor::MiddleCenter, 7.f);
  auto* blink = words->GetGameObject().AddComponent<ZandorSDKSlim::Animation::TextBlinker>();
  blink->Text = wordsText;
  blink->Initial = Palette::White;
  blink->Final = {1.f, 0.86f, 0.35f, 1.f};
  blink->Duration = 0.6f;
  blink->Ease = engine::eEase::InOutSine;
  blink->LoopCount = -1;
  blink->LoopType = engine::eLoopType::Yoyo;
  blink->PlayOnEnable = true;
  Breathe(*words, 1.06f, 0.6f);
}

void BuildLevelFailed(UIManager& i_Ui, Transform* i_Root) {
  GameObject* canvas = MakeCanvas("LevelFailedCanvas", i_Root, 20);
  i_Ui.LevelFailedCanvas = canvas;
  Transform* layer = &canvas->GetTransform();
  Paint(Fill("Dim", layer), nullptr, {0.03f, 0.03f, 0.10f, 0.62f}, true);

  RectTransform* card = Card("Card", layer, {0.f, 20.f}, {900.f, 900.f});
  PopIn(card);
  Ribbon(card, "LEVEL FAILED", Palette::RedTop, Palette::RedBottom);

  // A cut-down rider: the saw's red disc struck with a white cross.
  RectTransform* badge = Centered("Badge", card, {0.f, 150.f}, {250.f, 250.f});
  Paint(badge, Disc(Palette::RedTop, Palette::RedBottom, true));
  for (const float angle : {45.f, -45.f}) {
    RectTransform* bar = Centered("Cross", badge, {0.f, 0.f}, {44.f, 170.f});
    bar->SetLocalEulerAngles({0.f, 0.f, angle});
    Paint(bar, Sprite::RoundedRect(22.f), Palette::White);
  }
  Breathe(*badge, 1.05f, 0.7f);
  Label(Centered("Message", card, {0.f, -60.f}, {780.f, 100.f}), "You got sliced!", 66.f, Palette::Ink);
  Label(Centered("Hint", card, {0.f, -135.f}, {780.f, 60.f}), "Ride again and be the last one standing", 36.f,
        Palette::InkSoft);

  ExtendedButton* retry = MakeButton("RestartButton", card, {0.f, -300.f}, {640.f, 176.f}, "TRY AGAIN",
                                     {Palette::OrangeTop, Palette::OrangeBottom, 80.f}, [](RectTransform* i_Icon) {
                                       auto turn = Sprite::Ring(14.f);
                                       Image* circle = Paint(Fill("Turn", i_Icon, 6.f), turn, Palette::White);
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

  RectTransform* rays = Centered("Rays", layer, {0.f, 330.f}, {1500.f, 1500.f});
  Paint(rays, Sprite::Star(18, 0.22f), {1.f, 0.88f, 0.35f, 0.20f});
  auto* spin = rays->GetGameObject().AddComponent<ZandorSDKSlim::Animation::SimpleRotatorV2>();
  spin->Speed = 14.f;
  spin->RotationVector = {0.f, 0.f, 1.f};

  RectTransform* header = Centered("Header", layer, {0.f, 600.f}, {960.f, 150.f});
  Label(header, "LEVEL COMPLETE!", 110.f, Palette::Gold, engine::eTextAnchor::MiddleCenter, 10.f);
  PopIn(header, 0.f, 0.5f);

  // Three stars, the middle one raised and larger.
  const struct {
    float X, Y, Size, Delay, Tilt;
  } stars[] = {{-250.f, 330.f, 190.f, 0.10f, 12.f}, {0.f, 380.f, 260.f, 0.25f, 0.f}, {250.f, 330.f, 190.f, 0.40f, -12.f}};
  for (const auto& s : stars) {
    RectTransform* star = Centered("Star", layer, {s.X, s.Y}, {s.Size, s.Size});
    star->SetLocalEulerAngles({0.f, 0.f, s.Tilt});
    auto edge = Sprite::Star(5, 0.5f);
    edge->HasShadow = true;
    edge->ShadowColor = {0.f, 0.f, 0.f, 0.4f};
    edge->ShadowOffset = {0.f, -10.f};
    edge->ShadowSoftness = 14.f;
    Paint(star, edge, Palette::GoldEdge);
    auto fill = Sprite::Star(5, 0.5f);
    fill->HasGradient = true;
    fill->GradientTop = Palette::GoldTop;
    fill->GradientBottom = Palette::GoldBottom;
    Paint(Part("Fill", star, {0.09f, 0.09f}, {0.91f, 0.91f}), fill);
    PopIn(star, s.Delay, 0.2f);
  }

  // What the level earned.
  RectTransform* card = Card("Card", layer, {0.f, -70.f}, {860.f, 400.f});
  PopIn(card, 0.05f, 0.8f);
  RectTransform* killsRow = Rect("KillsRow", card, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -30.f}, {-80.f, 150.f});
  SawIcon(Rect("Icon", killsRow, {0.f, 0.5f}, {0.f, 0.5f}, {0.5f, 0.5f}, {62.f, 0.f}, {104.f, 104.f}), Palette::Saw);
  Label(Rect("Caption", killsRow, {0.f, 0.f}, {0.5f, 1.f}, {0.f, 0.5f}, {140.f, 0.f}, {0.f, 0.f}), "KILLS", 58.f,
        Palette::InkSoft, engine::eTextAnchor::MiddleLeft);
  i_Ui.PlayerKillsTextWinScreen = Label(Rect("Value", killsRow, {0.5f, 0.f}, {1.f, 1.f}, {1.f, 0.5f}, {-10.f, 0.f}, {0.f, 0.f}),
                                        "0", 96.f, Palette::Ink, engine::eTextAnchor::MiddleRight);
  Paint(Rect("Divider", card, {0.f, 0.5f}, {1.f, 0.5f}, {0.5f, 0.5f}, {0.f, 10.f}, {-100.f, 6.f}), Sprite::RoundedRect(3.f),
        {0.75f, 0.80f, 0.95f, 1.f});
  RectTransform* rewardRow = Rect("RewardRow", card, {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 40.f}, {-80.f, 150.f});
  RectTransform* spawn = Coin(Rect("Coin", rewardRow, {0.f, 0.5f}, {0.f, 0.5f}, {0.5f, 0.5f}, {62.f, 0.f}, {108.f, 108.f}));
  i_Ui.CoinUISpawnTransform = spawn;
  Label(Rect("Caption", rewardRow, {0.f, 0.f}, {0.5f, 1.f}, {0.f, 0.5f}, {140.f, 0.f}, {0.f, 0.f}), "REWARD", 58.f,
        Palette::InkSoft, engine::eTextAnchor::MiddleLeft);
  i_Ui.MoneyWinAmountText = Label(Rect("Value", rewardRow, {0.4f, 0.f}, {1.f, 1.f}, {1.f, 0.5f}, {-10.f, 0.f}, {0.f, 0.f}),
                                  "0", 96.f, Palette::Gold, engine::eTextAnchor::MiddleRight, 7.f);

  ExtendedButton* claim = MakeButton("ClaimButton", layer, {0.f, -470.f}, {660.f, 184.f}, "CLAIM",
                                     {Palette::GreenTop, Palette::GreenBottom, 88.f},
                                     [](RectTransform* i_Icon) { Coin(Fill("Coin", i_Icon)); });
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

engine::GameObject* BuildInGameInterface(engine::Transform* i_Parent) {
  engine::World& world = engine::World::Current();
  // Everything wakes once it is whole, with its references in place.
  world.BeginActivationBatch();
  GameObject* root = GameObject::Create("InGameInterface", i_Parent);
  auto* ui = root->AddComponent<UIManager>();
  Transform* layers = &root->GetTransform();

  engine::Ref<ZandorSDKSlim::Animation::Scaler> coinPulse;
  BuildHud(*ui, layers);
  BuildStartScreen(*ui, layers);
  BuildLevelFailed(*ui, layers);
  BuildLevelCompleted(*ui, layers);
  BuildTopLayer(*ui, layers, coinPulse);
  ui->CoinEarnTemplate = BuildFlyingCoin;

  // Until a slot machine screen brings its own counter, the machine's coin counter is this one,
  // so the payout counts up here coin by coin.
  if (auto* slot = ZandorSDKSlim::Assets::SlotMachine::SlotMachineManager::Instance()) {
    if (!slot->CoinText) slot->CoinText = ui->MoneyText;
    if (!slot->CoinTextScaler) slot->CoinTextScaler = coinPulse;
    if (!slot->CoinUITargetTransform) slot->CoinUITargetTransform = ui->CoinUITargetTransform;
  }

  // Nothing shows before the game loop asks for the start screen.
  ui->DisableAllCanvases();
  world.EndActivationBatch();
  return root;
}
