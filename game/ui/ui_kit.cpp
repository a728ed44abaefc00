#include "game/ui/ui_kit.h"

#include "game/ui/ui_tween.h"

#include "sdk/ui/animators.h"
#include "sdk/ui/canvas_scale_updater.h"
#include "sdk/ui/extended_button.h"
#include "sdk/ui/sound_manager.h"
#include "sdk/core/tween_ids.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace ui_kit {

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
RectTransform* Fill(const char* i_Name, Transform* i_Parent, float i_Inset) {
  RectTransform* rect = Rect(i_Name, i_Parent, {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, vec2(-2.f * i_Inset));
  return rect;
}

// A child covering the fraction [i_Min, i_Max] of its parent, so it follows any resize.
RectTransform* Part(const char* i_Name, Transform* i_Parent, vec2 i_Min, vec2 i_Max) {
  return Rect(i_Name, i_Parent, i_Min, i_Max, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
}

Image* Paint(RectTransform* i_Rect, SpritePtr i_Sprite, const vec4& i_Color, bool i_Raycast) {
  auto* image = i_Rect->GetGameObject().AddComponent<Image>();
  image->SetSprite(std::move(i_Sprite));
  image->SetColor(i_Color);
  image->SetRaycastTarget(i_Raycast);
  return image;
}

std::shared_ptr<Sprite> Rounded(float i_Radius, const vec4& i_Top, const vec4& i_Bottom, bool i_Shadow) {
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

std::shared_ptr<Sprite> Disc(const vec4& i_Top, const vec4& i_Bottom, bool i_Shadow) {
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

Text* Label(RectTransform* i_Rect, const std::string& i_Value, float i_Size, const vec4& i_Color,
            engine::eTextAnchor i_Alignment, float i_Outline) {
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


void AddClickSound(engine::Button& i_Button) {
  i_Button.OnClick.Add([] {
    if (!ZandorSDKSlim::SoundManager::IsInstanceNull()) ZandorSDKSlim::SoundManager::Instance()->PlayUIClickSound();
  });
}

// A chunky pressable button: a darker base under a gradient face with a gloss, a label with an
// outline, an optional icon on the left. The root takes the pointer; its body scales on a press
// and the face darkens.
ExtendedButton* MakeButton(const char* i_Name, Transform* i_Parent, vec2 i_Position, vec2 i_Size, const std::string& i_Label,
                           const ButtonLook& i_Look, const std::function<void(RectTransform*)>& i_Icon) {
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
  AddClickSound(*button);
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
UITween* PopIn(RectTransform* i_Rect, float i_Delay, float i_From) {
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

}  // namespace ui_kit
