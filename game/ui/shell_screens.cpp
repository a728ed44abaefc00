// The settings and pause screens and the rate-us popup, on layers above the in-game interface
// (the loading screen and the splash sit higher still). Each screen's own object stays active;
// its canvas is the root the menu-screen manager shows and hides.
#include "game/ui/shell_screens.h"

#include "game/ui/fight_pause.h"
#include "game/ui/settings_panel.h"
#include "game/ui/safe_area.h"
#include "game/ui/ui_kit.h"

#include "sdk/core/managers.h"
#include "sdk/core/menu_manager.h"
#include "sdk/core/menu_screen_base_v2.h"
#include "sdk/core/menu_screens_refs.h"
#include "sdk/ui/animators.h"
#include "sdk/ui/extended_button.h"
#include "sdk/ui/image_toggle.h"
#include "sdk/ui/interaction_manager.h"
#include "sdk/ui/rate_us_popup.h"
#include "sdk/ui/toggle_button.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Sprite;
using engine::Transform;
using glm::vec2;
using glm::vec4;
using ZandorSDKSlim::UI::ExtendedButton;
using ZR::Game::UI::eTypeEvent;
using ZR::Game::UI::MenuScreenBaseV2;
using namespace ui_kit;

// The orders rank these layers among themselves: pause covers settings, and the rate-us popup
// covers both.
constexpr int k_SettingsOrder = 40;
constexpr int k_PauseOrder = 50;
constexpr int k_RateUsOrder = 60;
constexpr vec4 k_Dim{0.03f, 0.03f, 0.10f, 0.70f};
constexpr vec4 k_Track{0.16f, 0.19f, 0.36f, 1.f};

// ---- Icons ------------------------------------------------------------------------------------

// A cog: a toothed wheel with a hole.
RectTransform* GearIcon(RectTransform* i_Rect, const vec4& i_Hole) {
  // The parts are placed by fractions of i_Rect, so the icon scales with whatever rectangle it is
  // given. The hole is no cut-out but a disc painted over the wheel, so i_Hole has to match the
  // colour behind the icon.
  Paint(i_Rect, Sprite::Star(8, 0.76f), Palette::White);
  Paint(Part("Body", i_Rect, {0.16f, 0.16f}, {0.84f, 0.84f}), Sprite::Circle(), Palette::White);
  Paint(Part("Hole", i_Rect, {0.36f, 0.36f}, {0.64f, 0.64f}), Sprite::Circle(), i_Hole);
  return i_Rect;
}

// Two eighth notes under one beam.
RectTransform* MusicIcon(RectTransform* i_Rect) {
  // Both notes use the same offsets from x. The stem's right edge lines up with the head's at x +
  // 0.34, so the stems cover 0.34 to 0.42 and 0.82 to 0.90.
  for (const float x : {0.08f, 0.56f}) {
    Paint(Part("Head", i_Rect, {x, 0.08f}, {x + 0.34f, 0.36f}), Sprite::Circle(), Palette::White);
    Paint(Part("Stem", i_Rect, {x + 0.26f, 0.22f}, {x + 0.34f, 0.88f}), Sprite::RoundedRect(3.f), Palette::White);
  }
  // The beam runs from the left edge of the first stem (0.34) to the right edge of the second
  // (0.90). Moving the notes means moving these two numbers as well.
  Paint(Part("Beam", i_Rect, {0.34f, 0.76f}, {0.90f, 0.92f}), Sprite::RoundedRect(3.f), Palette::White);
  return i_Rect;
}

// A speaker with its sound waves.
RectTransform* SpeakerIcon(RectTransform* i_Rect) {
  Paint(Part("Box", i_Rect, {0.06f, 0.34f}, {0.28f, 0.66f}), Sprite::RoundedRect(4.f), Palette::White);
  // The arrow points left and its tip overlaps the box, which together read as a speaker. The
  // waves to its right grow from 0.40 to 0.64 of the height.
  Paint(Part("Cone", i_Rect, {0.10f, 0.14f}, {0.54f, 0.86f}), Sprite::Arrow(Sprite::eDirection::Left, 1.f),
        Palette::White);
  Paint(Part("Wave", i_Rect, {0.58f, 0.30f}, {0.74f, 0.70f}), Sprite::Chevron(Sprite::eDirection::Right, 0.3f),
        Palette::White);
  Paint(Part("Wave2", i_Rect, {0.74f, 0.18f}, {0.96f, 0.82f}), Sprite::Chevron(Sprite::eDirection::Right, 0.24f),
        Palette::White);
  return i_Rect;
}

// A round button on a coloured disc, with an icon drawn by i_Icon; it presses in and clicks.
ExtendedButton* RoundButton(RectTransform* i_Rect, const vec4& i_Top, const vec4& i_Bottom,
                            const std::function<void(RectTransform*)>& i_Icon) {
  // The visuals go on a child body, while the button component sits on i_Rect itself. AddPressFeel
  // is given the body, so the press effect works on the picture and leaves the placed rectangle
  // alone.
  RectTransform* body = Fill("Body", i_Rect);
  auto disc = Disc(i_Top, i_Bottom, true);
  disc->BorderWidth = 5.f;
  disc->FillInside = true;
  disc->BorderColor = {1.f, 1.f, 1.f, 0.85f};
  Image* face = Paint(body, disc, Palette::White, true);
  // The icon's margin is a fifth of the width: 24.8 units a side for the 124-unit gear. SizeDelta
  // equals the real width only when the anchors coincide, so i_Rect must not be a stretched
  // rectangle.
  i_Icon(Fill("Icon", body, i_Rect->SizeDelta().x * 0.2f));
  auto* button = i_Rect->GetGameObject().AddComponent<ExtendedButton>();
  engine::ColorBlock colors;
  colors.HighlightedColor = {1.f, 1.f, 1.f, 1.f};
  colors.PressedColor = {0.8f, 0.8f, 0.85f, 1.f};
  button->SetColors(colors);
  button->SetTargetGraphic(face);
  AddPressFeel(*button, *body);
  AddClickSound(*button);
  // The button comes back without an action; the caller adds its own to OnClick.
  return button;
}

// A screen of the registry: its object under the registry, its canvas as the root.
MenuScreenBaseV2* MakeScreen(const char* i_Name, Transform* i_Registry, int i_SortingOrder, GameObject*& o_Root) {
  // Two objects are made because the screen component must outlive its own hiding: it lives on the
  // outer object, and the canvas below it is what m_Root points to. o_Root gives the caller the
  // parent for its widgets.
  GameObject* object = GameObject::Create(i_Name, i_Registry);
  o_Root = MakeCanvas((std::string(i_Name) + "Canvas").c_str(), &object->GetTransform(), i_SortingOrder);
  auto* screen = object->AddComponent<MenuScreenBaseV2>();
  screen->m_Root = o_Root;
  // The object stays active through game resets; only the root shows and hides.
  screen->HideOnReset = false;
  // This assignment sets the whole list, so a screen that needs further events appends them after
  // MakeScreen returns, as BuildSettings does with Start.
  screen->m_HideEvents = {eTypeEvent::Restart};
  return screen;
}

// ---- Settings ---------------------------------------------------------------------------------

// A switch: a dark track taking the tap, with a knob sliding to the right (on, green with a
// tick) or the left (off, grey).
ZandorSDKSlim::UI::ToggleButton* MakeSwitch(Transform* i_Row) {
  // The track hangs from the middle of the row's right edge. Its corner radius of 55 is half its
  // height of 110, which rounds the ends into half circles.
  RectTransform* track = Rect("Switch", i_Row, {1.f, 0.5f}, {1.f, 0.5f}, {1.f, 0.5f}, {0.f, 0.f}, {210.f, 110.f});
  auto trackSprite = Sprite::RoundedRect(55.f);
  trackSprite->HasShadow = true;
  trackSprite->ShadowColor = {0.f, 0.f, 0.f, 0.25f};
  trackSprite->ShadowOffset = {0.f, 4.f};
  trackSprite->ShadowSoftness = 8.f;
  Image* face = Paint(track, trackSprite, k_Track, true);
  auto* button = track->GetGameObject().AddComponent<engine::Button>();
  button->SetTargetGraphic(face);
  // The two markers are unpainted rectangles that only hold the knob's end positions. With a
  // 94-unit knob centred at -50 or 50, its outer edge reaches 97 of the track's 105, leaving the
  // same 8-unit margin as above and below it.
  Centered("offPosition", track, {-50.f, 0.f}, {10.f, 10.f});
  Centered("onPosition", track, {50.f, 0.f}, {10.f, 10.f});
  RectTransform* knob = Centered("Knob", track, {-50.f, 0.f}, {94.f, 94.f});
  // The on and off looks are two complete discs stacked in the knob, and ImageToggle holds both
  // images. The tick is a child of the on disc, so it belongs to that look alone.
  auto* images = knob->GetGameObject().AddComponent<ZandorSDKSlim::UI::ImageToggle>();
  RectTransform* on = Fill("On", knob);
  images->OnImage = Paint(on, Disc(Palette::GreenTop, Palette::GreenBottom, true));
  Label(Fill("Tick", on, 10.f), "\u2713", 58.f, Palette::White);
  images->OffImage = Paint(Fill("Off", knob), Disc(Palette::GreyTop, Palette::GreyBottom, true));
  // The toggle sits on the row rather than on the track, so the title and the switch are both
  // beneath it. No part is handed to it here. SetReferences therefore runs last, when the track,
  // the markers, the knob and the title already exist.
  auto* toggle = i_Row->GetGameObject().AddComponent<ZandorSDKSlim::UI::ToggleButton>();
  toggle->SetReferences();
  return toggle;
}

ZandorSDKSlim::UI::ToggleButton* SettingsRow(const char* i_Name, Transform* i_Card, float i_Y, const vec4& i_Top,
                                              const vec4& i_Bottom,
                                              const std::function<void(RectTransform*)>& i_Icon) {
  // The row stretches across the card less 120 units, so on the 900-unit card it is 780 wide. i_Y
  // is the distance of its centre from the card's top edge, hence the negative values callers
  // pass.
  RectTransform* row = Rect(i_Name, i_Card, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, i_Y}, {-120.f, 140.f});
  RectTransform* badge = Rect("Icon", row, {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.f}, {120.f, 120.f});
  Paint(badge, Disc(i_Top, i_Bottom, true));
  i_Icon(Fill("Glyph", badge, 26.f));
  // The title starts 150 from the left and is 380 narrower than the row: 400 units, ending at 550,
  // which is 20 short of where the switch begins at 570. It must exist before MakeSwitch, which
  // sets the toggle's references.
  RectTransform* title = Rect("Title", row, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.5f}, {150.f, 0.f}, {-380.f, 0.f});
  // The text is left empty here, because SettingsPanel::Awake gives the toggle its wording
  // together with its state and callback.
  Label(title, "", 62.f, Palette::Ink, engine::eTextAnchor::MiddleLeft);
  return MakeSwitch(row);
}

void BuildSettings(Transform* i_Registry) {
  GameObject* root = nullptr;
  MenuScreenBaseV2* screen = MakeScreen(k_SettingsScreenName, i_Registry, k_SettingsOrder, root);
  // A level that starts (a tap through) closes it too.
  screen->m_HideEvents.push_back(eTypeEvent::Start);
  Transform* layer = &root->GetTransform();
  // The close action holds an engine::Ref instead of a raw pointer and checks it on each tap, so
  // it does nothing once the screen can no longer be reached. The dim, the DONE button and the
  // cross share it.
  engine::Ref<MenuScreenBaseV2> self(screen);
  auto close = [self] {
    if (MenuScreenBaseV2* s = self.Get()) s->CloseTryAnim();
  };

  // Tapping the dim outside the card closes, as the cross does.
  RectTransform* dim = Fill("Dim", layer);
  Paint(dim, nullptr, k_Dim, true);
  dim->GetGameObject().AddComponent<engine::Button>()->OnClick.Add(close);

  RectTransform* card = Card("Card", layer, {0.f, 40.f}, {900.f, 860.f});
  Paint(Fill("Catch", card), nullptr, Palette::Clear, true);  // taps on the card stay on it
  Ribbon(card, "SETTINGS", Palette::BlueTop, Palette::BlueBottom);
  auto* panel = card->GetGameObject().AddComponent<SettingsPanel>();
  // The rows are 170 apart and 140 high, which leaves 30 between them. SettingsPanel::Awake skips
  // a toggle that is null, so these three references have to be set before the panel wakes; the
  // activation batch in BuildShellScreens spans this wiring.
  panel->MusicToggle = SettingsRow("MusicRow", card, -200.f, Palette::OrangeTop, Palette::OrangeBottom, MusicIcon);
  panel->EffectsToggle = SettingsRow("SoundRow", card, -370.f, Palette::GreenTop, Palette::GreenBottom, SpeakerIcon);
  panel->HapticsToggle = SettingsRow("VibrationRow", card, -540.f, Palette::BlueTop, Palette::BlueBottom,
                                     [](RectTransform* i_Icon) { PhoneIcon(i_Icon, true); });

  ExtendedButton* done = MakeButton("DoneButton", card, {0.f, -330.f}, {520.f, 150.f}, "DONE",
                                    {Palette::GreenTop, Palette::GreenBottom, 72.f});
  done->OnClick.Add(close);
  RectTransform* cross = Rect("CloseButton", card, {1.f, 1.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-20.f, -20.f}, {110.f, 110.f});
  // The cross is two identical upright bars turned 45 degrees either way about the icon's centre.
  // RoundButton already adds the click sound, so only the close action is added to it.
  RoundButton(cross, Palette::RedTop, Palette::RedBottom, [](RectTransform* i_Icon) {
    for (const float angle : {45.f, -45.f}) {
      RectTransform* bar = Centered("Bar", i_Icon, {0.f, 0.f}, {14.f, 62.f});
      bar->SetLocalEulerAngles({0.f, 0.f, angle});
      Paint(bar, Sprite::RoundedRect(7.f), Palette::White);
    }
  })->OnClick.Add(close);
}

// ---- Pause ------------------------------------------------------------------------------------

void BuildPause(Transform* i_Registry, FightPause& i_Pause) {
  GameObject* root = nullptr;
  MakeScreen(k_PauseScreenName, i_Registry, k_PauseOrder, root);
  Transform* layer = &root->GetTransform();
  // FightPause sits on the registry object and not on this screen. The tap handler therefore keeps
  // its own reference to it and checks it before resuming.
  engine::Ref<FightPause> pause(&i_Pause);
  auto resume = [pause] {
    if (FightPause* p = pause.Get()) p->Resume();
  };

  // The whole screen is the resume button.
  Paint(Fill("Dim", layer), nullptr, k_Dim);
  ExtendedButton* surface = TouchSurface("TapToResume", layer);
  surface->OnClick.Add(resume);
  AddClickSound(*surface);

  RectTransform* card = Card("Card", layer, {0.f, 80.f}, {820.f, 700.f});
  Ribbon(card, "PAUSED", Palette::OrangeTop, Palette::OrangeBottom);
  RectTransform* badge = Centered("Badge", card, {0.f, 40.f}, {260.f, 260.f});
  Paint(badge, Disc(Palette::BlueTop, Palette::BlueBottom, true));
  // The pause mark: 50-unit bars centred at -40 and 40 cover -65 to -15 and 15 to 65, with a gap
  // of 30 between them.
  for (const float x : {-40.f, 40.f})
    Paint(Centered("Bar", badge, {x, 0.f}, {50.f, 130.f}), Sprite::RoundedRect(14.f), Palette::White);
  Label(Centered("Hint", card, {0.f, -180.f}, {740.f, 70.f}), "The fight waits for you", 44.f, Palette::InkSoft);

  RectTransform* words = Rect("TapToResumeText", layer, {0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, 420.f},
                              {920.f, 130.f});
  engine::Text* text = Label(words, "TAP TO RESUME", 84.f, Palette::White, engine::eTextAnchor::MiddleCenter, 7.f);
  // Time stands still under this screen: its motion runs on unscaled time.
  auto* blink = words->GetGameObject().AddComponent<ZandorSDKSlim::Animation::TextBlinker>();
  blink->Text = text;
  blink->Initial = Palette::White;
  blink->Final = {1.f, 0.86f, 0.35f, 1.f};
  // One leg from white to gold takes 0.6 s and Yoyo runs it back again, so a full blink lasts 1.2
  // s. Breathe below is given the same 0.6 to keep the size and the colour in step.
  blink->Duration = 0.6f;
  blink->Ease = engine::eEase::InOutSine;
  blink->LoopCount = -1;
  blink->LoopType = engine::eLoopType::Yoyo;
  blink->UpdateFrameIndependant = true;
  blink->PlayOnEnable = true;
  Breathe(*words, 1.06f, 0.6f)->UpdateFrameIndependant = true;
}

// ---- Rate us ----------------------------------------------------------------------------------

std::shared_ptr<ZandorSDKSlim::RateUsPopupSchema> RateUsLook() {
  // The schema is shared because the popup holds it twice, as SelectedSchema and as the single
  // entry of Schemas. Both stars have the same shape, so swapping one for the other changes the
  // colour and shadow but not the outline.
  auto schema = std::make_shared<ZandorSDKSlim::RateUsPopupSchema>();
  auto on = Sprite::Star(5, 0.5f);
  on->HasGradient = true;
  on->GradientTop = Palette::GoldTop;
  on->GradientBottom = Palette::GoldBottom;
  on->HasShadow = true;
  on->ShadowColor = {0.f, 0.f, 0.f, 0.3f};
  on->ShadowOffset = {0.f, -6.f};
  on->ShadowSoftness = 10.f;
  auto off = Sprite::Star(5, 0.5f);
  off->HasGradient = true;
  off->GradientTop = {0.86f, 0.88f, 0.94f, 1.f};
  off->GradientBottom = {0.70f, 0.73f, 0.82f, 1.f};
  schema->StarOn = on;
  schema->StarOff = off;
  schema->TitleTextColor = Palette::White;
  schema->YesButtonTextColor = Palette::White;
  return schema;
}

void BuildRateUs(Transform* i_Parent) {
  GameObject* holder = GameObject::Create("RateUsPopup", i_Parent);
  // The holder is switched off before the popup component is added, so the popup cannot become
  // active while its fields are still empty. It is switched on again below, once the fields are
  // filled.
  holder->SetActive(false);
  auto* popup = holder->AddComponent<ZandorSDKSlim::RateUsPopUp>();
  GameObject* canvasObject = MakeCanvas("RateUsCanvas", &holder->GetTransform(), k_RateUsOrder);
  popup->CanvasRoot = canvasObject->GetComponent<engine::Canvas>();
  popup->SelectedSchema = RateUsLook();
  popup->Schemas = {popup->SelectedSchema};
  Transform* layer = &canvasObject->GetTransform();
  Paint(Fill("Dim", layer), nullptr, k_Dim, true);

  RectTransform* card = Card("Card", layer, {0.f, 40.f}, {920.f, 1000.f});
  popup->PanelBg = card->GetGameObject().GetComponent<Image>();
  Ribbon(card, "RATE US", Palette::GoldTop, Palette::GoldBottom);
  popup->TitleText = Label(Centered("Title", card, {0.f, 250.f}, {800.f, 100.f}), "Enjoying Saw Arena?", 70.f,
                           Palette::Ink);
  Label(Centered("Message", card, {0.f, 170.f}, {800.f, 60.f}), "Tap a star to rate the game", 40.f,
        Palette::InkSoft);

  RectTransform* stars = Centered("Stars", card, {0.f, 30.f}, {820.f, 160.f});
  for (int i = 0; i < 5; ++i) {
    // The five stars split the 820-unit strip into slots of 164, with each centre half a slot in:
    // 82, 246, 410, 574 and 738. At 150 wide they stand 14 apart.
    RectTransform* star = Rect("Star", stars, {0.f, 0.5f}, {0.f, 0.5f}, {0.5f, 0.5f}, {82.f + 164.f * i, 0.f},
                               {150.f, 150.f});
    Image* image = Paint(star, popup->SelectedSchema->StarOff, Palette::White, true);
    auto* button = star->GetGameObject().AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    AddClickSound(*button);
    // Image and button are added in the same pass, so an index means the same star in both lists.
    popup->Stars.emplace_back(image);
    popup->StarsButtons.emplace_back(button);
  }

  ExtendedButton* yes = MakeButton("YesButton", card, {0.f, -170.f}, {600.f, 160.f}, "RATE",
                                   {Palette::GreenTop, Palette::GreenBottom, 76.f});
  popup->ButtonYes = yes;
  // The lookup goes by child name, so Face and Label have to stay the names MakeButton gives its
  // parts. A rename in the kit must be followed here, since the results are used directly.
  popup->YesButtonBg = yes->GetTransform().FindDeepChild("Face")->GetGameObject().GetComponent<Image>();
  // Despite its name, this field takes the Text component. The colour itself is the schema's field
  // of the same name.
  popup->YesButtonTextColor = yes->GetTransform().FindDeepChild("Label")->GetGameObject().GetComponent<engine::Text>();
  // Yes is disabled until a star is tapped: its look says so.
  ZandorSDKSlim::UI::ExtendedButton* later = MakeButton("LaterButton", card, {-200.f, -370.f}, {360.f, 130.f},
                                                        "LATER", {Palette::BlueTop, Palette::BlueBottom, 60.f});
  ZandorSDKSlim::UI::ExtendedButton* no = MakeButton("NoButton", card, {200.f, -370.f}, {360.f, 130.f}, "NO",
                                                     {Palette::GreyTop, Palette::GreyBottom, 60.f});
  popup->ButtonLater = later;
  popup->ButtonNo = no;
  // The canvas goes off before the holder goes on. In the other order the popup would be visible
  // from the start; this way its component is active while nothing is drawn.
  canvasObject->SetActive(false);
  holder->SetActive(true);

  // The managers root's holder hands the popup to the analytics hub; the scene may still be
  // waking, so it is looked up rather than asked for.
  engine::World& world = engine::World::Current();
  auto* interaction = world.FindObjectOfType<ZandorSDKSlim::InteractionManager>(true);
  // With no InteractionManager in the world, one is added to the holder, so the popup always ends
  // up registered with one.
  if (!interaction) interaction = holder->AddComponent<ZandorSDKSlim::InteractionManager>();
  interaction->RateUsPopup = popup;
}

}  // namespace

engine::GameObject* BuildShellScreens(engine::Transform* i_Parent) {
  engine::World& world = engine::World::Current();
  // The batch spans the whole construction, because the builders add components first and fill in
  // their fields afterwards. It must be closed by EndActivationBatch on the way out.
  world.BeginActivationBatch();
  GameObject* registry = GameObject::Create("MenuScreens", i_Parent);
  // FightPause comes first because BuildPause needs it for the resume action.
  auto* pause = registry->AddComponent<FightPause>();
  BuildSettings(&registry->GetTransform());
  BuildPause(&registry->GetTransform(), *pause);
  // The reference component is added after both screens are in place below the registry. The
  // rate-us popup is built under i_Parent instead, so it is not among the registry's children.
  registry->AddComponent<ZandorSDKSlim::MenuManagerV1::MenuScreensRefs>();
  BuildRateUs(i_Parent);
  world.EndActivationBatch();
  return registry;
}

void BuildSettingsButton(engine::Transform* i_StartScreenLayer) {
  RectTransform* gear = Rect("SettingsButton", i_StartScreenLayer, {0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f},
                             {k_SideMargin, -(k_SafeTop + k_TopBarHeight + 24.f)}, {124.f, 124.f});
  // This must follow the placement above, because the follower takes the gear's present y as its
  // rest position. A band of 60 units then puts the gear 60 lower.
  KeepBelowSafeTop(*gear);
  RoundButton(gear, Palette::GreyTop, Palette::GreyBottom, [](RectTransform* i_Icon) {
    GearIcon(i_Icon, Palette::GreyBottom);
  })->OnClick.Add([] {
    using ZandorSDKSlim::MenuManagerV1::MenuManagerBase;
    // The manager is looked up at the moment of the tap, so the gear can be built before one
    // exists; a tap without a manager does nothing. The name has to be the one BuildSettings gave
    // its screen.
    if (MenuManagerBase* menus = MenuManagerBase::Instance()) menus->OpenMenuScreen(k_SettingsScreenName);
  });
}
