/*
 * Builds the slot machine's interface in code and wires it into the components that run it.
 * BuildSlotMachineScreen is the entry: in one activation batch it makes the canvas, the cabinet
 * with reels and lever, the controls, the prize windows and the start screen's button. The helpers
 * hand over their results by filling fields of the panel, its controllers and the windows. The
 * slot machine manager must exist first, since it supplies the prizes and receives the canvas and
 * panel. The finished screen is left inactive.
 */
#include "game/ui/slot_machine_screen.h"

#include "game/models/prize_studio.h"
#include "game/ui/slot_lever.h"
#include "game/ui/safe_area.h"
#include "game/ui/ui_kit.h"
#include "game/ui/ui_manager.h"

#include "sdk/slot_machine/one_more_controller.h"
#include "sdk/slot_machine/slot_light.h"
#include "sdk/slot_machine/slot_line.h"
#include "sdk/slot_machine/slot_machine_buttons.h"
#include "sdk/slot_machine/slot_machine_manager.h"
#include "sdk/slot_machine/slot_machine_panel.h"
#include "sdk/slot_machine/slot_prize_window.h"
#include "sdk/slot_machine/sprite_lerp_anim.h"
#include "sdk/shop/item_selector.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/ui/animators.h"
#include "sdk/ui/extended_button.h"
#include "sdk/ui/menu_animator.h"
#include "sdk/ui/simple_rotator.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace ui_kit;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Sprite;
using glm::vec2;
using glm::vec4;
using ZandorSDKSlim::Animation::MenuAnimator;
using ZandorSDKSlim::UI::ExtendedButton;
namespace SM = ZandorSDKSlim::Assets::SlotMachine;

// The reels' geometry: a pitch of 150 makes pictures 165 apart, so a window 470 tall shows one
// picture whole and a part of each neighbour. unit: canvas units.
constexpr float k_Pitch = 150.f;
// A picture's size before the reel line scales it, and also the size asked of the studio for the
// prize pictures. In a reel 216 wide it leaves 23 free on each side.
constexpr float k_PictureSize = 170.f;
constexpr vec2 k_ReelSize{216.f, 470.f};
// The distance between the centres of two reels, not the space between them: with reels 216 wide
// it leaves 16. Three reels span 2 * 232 + 216 = 680, which fits the 730 wide window.
constexpr float k_ReelGap = 232.f;

namespace Look {
// The Top and Bottom pairs are the two ends of vertical gradients. The cabinet pair also paints
// the machine's button on the start screen, so a change here recolours both.
constexpr vec4 CabinetTop{0.93f, 0.22f, 0.27f, 1.f};
constexpr vec4 CabinetBottom{0.56f, 0.07f, 0.16f, 1.f};
constexpr vec4 Window{0.16f, 0.05f, 0.17f, 1.f};
constexpr vec4 BulbOff{0.55f, 0.33f, 0.10f, 1.f};
constexpr vec4 BulbOn{1.f, 0.95f, 0.55f, 1.f};
constexpr vec4 NightTop{0.20f, 0.07f, 0.36f, 1.f};
constexpr vec4 NightBottom{0.05f, 0.04f, 0.16f, 1.f};
constexpr vec4 Metal{0.78f, 0.80f, 0.86f, 1.f};
constexpr vec4 MetalDark{0.42f, 0.45f, 0.52f, 1.f};
}  // namespace Look

// While the machine shows, its own counter is the slot machine's coin counter (the coin window
// flies its coins there); the in-game counter takes the part back when it closes.
class MachineCoinCounter : public engine::Component {
 public:
  // The machine's own parts. They must be set before the component is first enabled, because
  // OnEnable passes them to the manager as they are.
  engine::Ref<RectTransform> Target;
  engine::Ref<engine::Text> Text;
  engine::Ref<ZandorSDKSlim::Animation::Scaler> Pulse;

  // Saves the manager's present targets before overwriting them, so that OnDisable can put back
  // exactly those. Saving and restoring must alternate: a second save without a restore would
  // store the machine's own parts as the ones to return.
  void OnEnable() override {
    SM::SlotMachineManager* manager = SM::SlotMachineManager::Instance();
    if (!manager) return;
    m_Target = manager->CoinUITargetTransform;
    m_Text = manager->CoinText;
    m_Pulse = manager->CoinTextScaler;
    manager->CoinUITargetTransform = Target;
    manager->CoinText = Text;
    manager->CoinTextScaler = Pulse;
    // The label is filled with the balance on each opening; otherwise it would still show its
    // initial "0" or the amount from the last visit until something else wrote to it.
    if (engine::Text* text = Text.Get()) text->SetText(std::to_string(ZandorSDKSlim::Shop::ShopManager::PlayerMoney()));
  }
  void OnDisable() override {
    // When the world is torn down the manager can be gone before this component, so its existence
    // is checked before it is fetched.
    if (SM::SlotMachineManager::IsInstanceNull()) return;
    SM::SlotMachineManager* manager = SM::SlotMachineManager::Instance();
    manager->CoinUITargetTransform = m_Target;
    manager->CoinText = m_Text;
    manager->CoinTextScaler = m_Pulse;
  }

 private:
  // What the manager pointed to before this screen took over. The values matter between OnEnable
  // and OnDisable.
  engine::Ref<RectTransform> m_Target;
  engine::Ref<engine::Text> m_Text;
  engine::Ref<ZandorSDKSlim::Animation::Scaler> m_Pulse;
};

// Grows the object with a slight overshoot and shrinks it again on hiding. Showing starts by
// itself when the object is enabled, so activating it is enough; the delay applies to showing
// alone. The animator is returned for callers that need to hold it, as the spin button does.
MenuAnimator* ScaleInOut(engine::Transform& i_Target, float i_Show = 0.32f, float i_Hide = 0.2f, float i_Delay = 0.f) {
  auto* animator = i_Target.GetGameObject().AddComponent<MenuAnimator>();
  animator->m_ShowAnimationOnEnable = true;
  animator->m_ShowAnimation.Type = MenuAnimator::AnimationData::eType::Scale;
  animator->m_ShowAnimation.Time = i_Show;
  animator->m_ShowAnimation.Delay = i_Delay;
  animator->m_ShowAnimation.Ease = engine::eEase::OutBack;
  animator->m_HideAnimation.Type = MenuAnimator::AnimationData::eType::Scale;
  animator->m_HideAnimation.Time = i_Hide;
  animator->m_HideAnimation.Ease = engine::eEase::InBack;
  return animator;
}

// The fading counterpart of ScaleInOut: it also shows on enable, but uses one time for both
// directions and leaves the easing at its default.
MenuAnimator* FadeInOut(engine::Transform& i_Target, float i_Time = 0.25f) {
  auto* animator = i_Target.GetGameObject().AddComponent<MenuAnimator>();
  animator->m_ShowAnimationOnEnable = true;
  animator->m_ShowAnimation.Type = MenuAnimator::AnimationData::eType::Fade;
  animator->m_ShowAnimation.Time = i_Time;
  animator->m_HideAnimation.Type = MenuAnimator::AnimationData::eType::Fade;
  animator->m_HideAnimation.Time = i_Time;
  return animator;
}

// A bulb: a dim glass always there, and its glow that blinks.
void Bulb(engine::Transform* i_Parent, vec2 i_At, float i_Size) {
  RectTransform* socket = Centered("Bulb", i_Parent, i_At, {i_Size, i_Size});
  Paint(socket, Disc(Look::BulbOff, ui_kit::Darker(Look::BulbOff, 0.7f)));
  // A negative inset makes the glow larger than its socket. For a bulb of 40 it reaches 14 past
  // each edge, 68 across, while the core below stays 4 inside the socket.
  RectTransform* glow = Fill("Glow", socket, -i_Size * 0.35f);
  Image* halo = Paint(glow, Sprite::Circle(), {1.f, 0.85f, 0.3f, 0.35f});
  RectTransform* core = Fill("Core", socket, 4.f);
  Image* light = Paint(core, Disc(Look::BulbOn, {1.f, 0.78f, 0.2f, 1.f}));
  // The halo and the core blink together: the halo is a child effect of the core's light.
  auto* blink = core->GetGameObject().AddComponent<SM::SlotLight>();
  blink->m_Image = light;
  blink->m_DelayToShow = {0.12f, 0.45f};
  blink->m_TimeShow = {0.12f, 0.35f};
  blink->m_TimeFade = 0.1f;
  blink->TimeScale = SM::SlotMachinePanelBase::k_SlotLightTimeScaleNormal;
  // The halo gets a light component of its own, with longer ranges than the core: a delay of 0.2
  // to 0.6 against 0.12 to 0.45. Each therefore has its own timing values to tune.
  auto* haloBlink = glow->GetGameObject().AddComponent<SM::SlotLight>();
  haloBlink->m_Image = halo;
  haloBlink->m_DelayToShow = {0.2f, 0.6f};
  haloBlink->m_TimeShow = {0.2f, 0.5f};
  haloBlink->m_TimeFade = 0.1f;
  haloBlink->TimeScale = SM::SlotMachinePanelBase::k_SlotLightTimeScaleNormal;
}

// Bulbs spaced along the edge of a rectangle centred at i_Centre.
void BulbFrame(engine::Transform* i_Parent, vec2 i_Centre, vec2 i_Size, int i_Across, int i_Down, float i_Bulb) {
  const vec2 half = i_Size * 0.5f;
  // The top and bottom rows include the corners. With 9 across and a width of 790 the step is
  // 98.75, running from -395 to 395. i_Across must be at least 2, because the step divides by
  // i_Across - 1.
  for (int i = 0; i < i_Across; ++i) {
    const float x = -half.x + i_Size.x * static_cast<float>(i) / static_cast<float>(i_Across - 1);
    Bulb(i_Parent, i_Centre + vec2(x, half.y), i_Bulb);
    Bulb(i_Parent, i_Centre + vec2(x, -half.y), i_Bulb);
  }
  // The columns leave out the first and last index, since the rows already placed the corner
  // bulbs. With 9 down each side gets seven; with 2 down, as on the crown, the loop does not run
  // at all.
  for (int i = 1; i < i_Down - 1; ++i) {
    const float y = -half.y + i_Size.y * static_cast<float>(i) / static_cast<float>(i_Down - 1);
    Bulb(i_Parent, i_Centre + vec2(-half.x, y), i_Bulb);
    Bulb(i_Parent, i_Centre + vec2(half.x, y), i_Bulb);
  }
}

// One picture of a reel: its image, the prize it shows, and the win pulse.
GameObject* BuildReelPicture(engine::Transform* i_Parent) {
  RectTransform* rect = Centered("Picture", i_Parent, {0.f, 0.f}, {k_PictureSize, k_PictureSize});
  Paint(rect, nullptr);
  auto* pulse = rect->GetGameObject().AddComponent<ZandorSDKSlim::Animation::Scaler>();
  pulse->FinalScale = {1.16f, 1.16f, 1.f};
  pulse->Duration = 0.28f;
  pulse->Ease = engine::eEase::InOutSine;
  // -1 repeats until stopped. In a yoyo each loop is one direction, so swelling and returning
  // takes two loops, 0.56 seconds.
  pulse->LoopCount = -1;
  pulse->LoopType = engine::eLoopType::Yoyo;
  rect->GetGameObject().AddComponent<SM::SlotPrizeIcon>();
  return &rect->GetGameObject();
}

// Siblings draw in creation order, and this function depends on it: in each reel the icons come
// before the two shades, and in the window the pay line, markers and glass come after the reels
// they must cover.
void BuildReels(engine::Transform* i_Body, const std::vector<engine::SpritePtr>& i_Pictures) {
  RectTransform* window = Centered("ReelWindow", i_Body, {0.f, 60.f}, {730.f, 520.f});
  auto frame = Rounded(40.f, ui_kit::Darker(Look::Window, 1.4f), Look::Window);
  frame->BorderWidth = 12.f;
  frame->FillInside = true;
  frame->BorderColor = Palette::GoldBottom;
  Paint(window, frame);
  for (int k = 0; k < 3; ++k) {
    // k - 1 centres the three reels on the window, at x = -232, 0 and 232.
    RectTransform* reel = Centered(("Reel" + std::to_string(k)).c_str(), window, {(k - 1) * k_ReelGap, 0.f}, k_ReelSize);
    Paint(reel, Rounded(18.f, {1.f, 1.f, 1.f, 1.f}, {0.90f, 0.90f, 0.95f, 1.f}));
    // Each reel clips its own children, so pictures waiting above or below the opening stay
    // unseen.
    reel->GetGameObject().AddComponent<engine::RectMask>();
    auto* line = reel->GetGameObject().AddComponent<SM::SlotLine>();
    line->m_Index = k;
    // The start point lies 5.5 pitches, 825 units, above the reel's centre. The reel's half height
    // is 235, so this is well inside the masked part.
    line->m_PositionStart = Centered("PositionStart", reel, {0.f, k_Pitch * 5.5f}, {1.f, 1.f});
    line->m_Icons = Fill("Icons", reel);
    line->m_DeltaPosition = k_Pitch;
    // The template is a builder function instead of a ready object: it takes a parent and returns
    // a new picture with its pulse and prize icon attached.
    line->m_SlotPrizeIconTemplate = BuildReelPicture;
    line->m_PrizeSprites = i_Pictures;
    line->m_MotionBlur = true;
    line->m_Scale.m_IsWork = true;
    line->m_Scale.m_Scale = 0.55f;
    // The scaling range runs from 60 to 250 units. The reel's edge is 235 from its centre, so the
    // range ends just outside the visible part, and a neighbour one pitch away, at 150, falls
    // within it.
    line->m_Scale.m_PositionScaleStart = 60.f;
    line->m_Scale.m_PositionScaleFinish = 250.f;
    // The drum darkens towards its top and bottom.
    RectTransform* top = Rect("ShadeTop", reel, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {0.f, 150.f});
    Paint(top, Rounded(0.f, {0.10f, 0.02f, 0.12f, 0.75f}, {0.10f, 0.02f, 0.12f, 0.f}));
    RectTransform* bottom = Rect("ShadeBottom", reel, {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {0.f, 150.f});
    // Rounded takes the top colour first, so the dark end comes first in the upper shade and last
    // here. Swapped, the shades would darken the side towards the middle and leave the reel's
    // edges bright.
    Paint(bottom, Rounded(0.f, {0.10f, 0.02f, 0.12f, 0.f}, {0.10f, 0.02f, 0.12f, 0.75f}));
  }
  // The pay line and its two markers, and the glass.
  Paint(Centered("PayLine", window, {0.f, 0.f}, {720.f, 6.f}), Sprite::RoundedRect(3.f), {1.f, 0.25f, 0.3f, 0.55f});
  // The markers point inwards, so the left one is a right arrow. At 383 from the centre and 46
  // wide they cover 360 to 406, straddling the window's edge at 365.
  for (const float side : {-1.f, 1.f}) {
    auto arrow = Sprite::Arrow(side < 0 ? Sprite::eDirection::Right : Sprite::eDirection::Left, 0.0f);
    Paint(Centered("Marker", window, {side * 383.f, 0.f}, {46.f, 60.f}), arrow, Palette::GoldTop);
  }
  // The anchors span the window's upper half, and the negative sizes shrink that area: 730 - 40
  // gives 690 wide and 260 - 24 gives 236 tall, starting 14 below the top edge.
  RectTransform* glass = Rect("Glass", window, {0.f, 0.5f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -14.f}, {-40.f, -24.f});
  Paint(glass, Rounded(28.f, {1.f, 1.f, 1.f, 0.16f}, {1.f, 1.f, 1.f, 0.02f}));
}

void BuildLever(engine::Transform* i_Body, SM::SlotMachinePanelBase& i_Panel) {
  RectTransform* mount = Centered("LeverMount", i_Body, {450.f, 10.f}, {100.f, 200.f});
  Paint(mount, Rounded(40.f, Look::Metal, Look::MetalDark, true));
  RectTransform* lever = Centered("Lever", mount, {0.f, 20.f}, {10.f, 10.f});
  auto* control = lever->GetGameObject().AddComponent<SlotLever>();
  // The pivot at the rod's foot is the point about which SlotLever scales it, so a negative height
  // folds the rod down through the socket. A pivot at its middle would flip it in place.
  RectTransform* rod = Rect("Rod", lever, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.f}, {0.f, 0.f}, {30.f, 300.f});
  Paint(rod, Rounded(15.f, Look::Metal, Look::MetalDark));
  Paint(Centered("Socket", lever, {0.f, 0.f}, {80.f, 80.f}), Disc(Look::MetalDark, {0.2f, 0.22f, 0.28f, 1.f}, true));
  // The knob is a child of the lever and not of the rod; under the rod it would be squashed and
  // mirrored by the rod's scale. SlotLever moves it separately to keep it at the rod's tip.
  RectTransform* knob = Centered("Knob", lever, {0.f, 300.f}, {110.f, 110.f});
  auto ball = Disc(Palette::RedTop, Palette::RedBottom, true);
  ball->BorderWidth = 5.f;
  ball->FillInside = true;
  ball->BorderColor = {1.f, 1.f, 1.f, 0.5f};
  Paint(knob, ball);
  Paint(Part("Shine", knob, {0.22f, 0.55f}, {0.52f, 0.85f}), Sprite::Circle(), {1.f, 1.f, 1.f, 0.55f});
  // The glove that grabs the knob.
  RectTransform* hand = Centered("Hand", knob, {34.f, 18.f}, {120.f, 110.f});
  // One group fades the palm, fingers and thumb together. It starts at 0 because SlotLever's pull
  // fades it in and out again.
  auto* handGroup = hand->GetGameObject().AddComponent<engine::CanvasGroup>();
  handGroup->SetAlpha(0.f);
  auto glove = Sprite::RoundedRect(40.f, 5.f);
  glove->FillInside = true;
  glove->BorderColor = {0.55f, 0.58f, 0.7f, 1.f};
  glove->HasShadow = true;
  glove->ShadowColor = {0.f, 0.f, 0.05f, 0.35f};
  Paint(Centered("Palm", hand, {10.f, 0.f}, {96.f, 84.f}), glove, Palette::White);
  // The three fingers sit at y = 26, 0 and -26. They are 30 tall, so neighbours overlap by 4 and
  // leave no gap between them.
  for (int f = 0; f < 3; ++f) {
    auto finger = Sprite::RoundedRect(16.f, 4.f);
    finger->FillInside = true;
    finger->BorderColor = {0.55f, 0.58f, 0.7f, 1.f};
    Paint(Centered("Finger", hand, {-40.f, 26.f - 26.f * f}, {56.f, 30.f}), finger, Palette::White);
  }
  auto thumb = Sprite::RoundedRect(16.f, 4.f);
  thumb->FillInside = true;
  thumb->BorderColor = {0.55f, 0.58f, 0.7f, 1.f};
  RectTransform* thumbRect = Centered("Thumb", hand, {0.f, 46.f}, {30.f, 56.f});
  thumbRect->SetLocalEulerAngles({0.f, 0.f, 30.f});
  Paint(thumbRect, thumb, Palette::White);
  control->Rod = rod;
  control->Knob = knob;
  control->Hand = handGroup;
  control->KnobTop = 300.f;
  // The rod is 300 tall and ends at -0.75 of its height, so its tip stops at -225. This replaces
  // the default of -200; if the rod's height changes, both knob heights must follow.
  control->KnobBottom = -225.f;
  // Setup comes last because it poses the lever at once from the parts and heights assigned above.
  // The animator it returns is what the panel uses to pull the lever.
  i_Panel.m_HandAnimator = control->Setup();
}

void BuildCabinet(engine::Transform* i_Body, SM::SlotMachinePanelBase& i_Panel,
                  const std::vector<engine::SpritePtr>& i_Pictures) {
  // The crown behind the cabinet's top, then the cabinet.
  RectTransform* crown = Centered("Crown", i_Body, {-40.f, 470.f}, {660.f, 260.f});
  auto crownSprite = Rounded(120.f, Palette::GoldTop, Palette::GoldBottom, true);
  crownSprite->BorderWidth = 10.f;
  crownSprite->FillInside = true;
  crownSprite->BorderColor = Palette::GoldEdge;
  Paint(crown, crownSprite);
  // The cabinet's top edge is at 20 + 450 = 470, which is the crown's centre, so just the crown's
  // upper half stays visible. The word sits 50 above the centre to stay within it.
  Label(Centered("Jackpot", crown, {0.f, 50.f}, {460.f, 66.f}), "JACKPOT", 54.f, Palette::White,
        engine::eTextAnchor::MiddleCenter, 5.f);

  // Shifted 40 to the left to make room for the lever: the right edge is at -40 + 430 = 390 and
  // the lever's mount begins at 400.
  RectTransform* cabinet = Centered("Cabinet", i_Body, {-40.f, 20.f}, {860.f, 900.f});
  auto body = Rounded(70.f, Look::CabinetTop, Look::CabinetBottom);
  body->HasShadow = true;
  body->ShadowColor = {0.f, 0.f, 0.05f, 0.5f};
  body->ShadowOffset = {0.f, -24.f};
  body->ShadowSoftness = 40.f;
  body->BorderWidth = 14.f;
  body->FillInside = true;
  body->BorderColor = Palette::GoldBottom;
  Paint(cabinet, body);
  Paint(Rect("Sheen", cabinet, {0.f, 0.55f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -18.f}, {-60.f, -30.f}),
        Rounded(54.f, {1.f, 1.f, 1.f, 0.14f}, {1.f, 1.f, 1.f, 0.f}));

  // The jackpot plate above the reels.
  RectTransform* plate = Centered("JackpotPlate", cabinet, {0.f, 370.f}, {540.f, 92.f});
  auto plateSprite = Rounded(60.f, {0.12f, 0.04f, 0.14f, 1.f}, {0.22f, 0.06f, 0.22f, 1.f});
  plateSprite->BorderWidth = 6.f;
  plateSprite->FillInside = true;
  plateSprite->BorderColor = Palette::GoldTop;
  Paint(plate, plateSprite);
  Coin(Centered("Coin", plate, {-185.f, 0.f}, {70.f, 70.f}));
  i_Panel.PrizeText = Label(Centered("PrizeText", plate, {40.f, 2.f}, {380.f, 84.f}), "0", 72.f, Palette::Gold,
                            engine::eTextAnchor::MiddleCenter, 6.f);

  BuildReels(cabinet, i_Pictures);

  // The lower panel: a plate of sevens and the coin tray.
  RectTransform* sevens = Centered("Sevens", cabinet, {0.f, -260.f}, {420.f, 96.f});
  Paint(sevens, Rounded(48.f, Palette::GoldTop, Palette::GoldBottom));
  Label(Fill("Text", sevens, 6.f), "7  7  7", 76.f, Palette::RedBottom, engine::eTextAnchor::MiddleCenter, 4.f);
  RectTransform* tray = Centered("Tray", cabinet, {0.f, -370.f}, {620.f, 70.f});
  Paint(tray, Rounded(35.f, {0.08f, 0.02f, 0.08f, 1.f}, {0.25f, 0.06f, 0.12f, 1.f}));

  // The bulbs' centres lie 35 in from the cabinet's sides and 27 from its top and bottom, so bulbs
  // 40 wide stay inside its outline.
  BulbFrame(cabinet, {0.f, 0.f}, {790.f, 846.f}, 9, 9, 40.f);
  // As children of the crown these bulbs draw together with it, behind the cabinet, even though
  // they are built after the cabinet.
  BulbFrame(crown, {0.f, 0.f}, {560.f, 204.f}, 7, 2, 34.f);
  BuildLever(i_Body, i_Panel);
}

// A video icon: a rounded screen with a play mark.
void VideoIcon(RectTransform* i_Rect) {
  Paint(i_Rect, Sprite::RoundedRect(18.f), Palette::White);
  // The corners are fractions of the icon, so the mark scales with it. Their middle is 0.54
  // across, a little right of centre, which balances the triangle's heavier left side.
  Paint(Part("Play", i_Rect, {0.34f, 0.24f}, {0.74f, 0.76f}), Sprite::Arrow(Sprite::eDirection::Right, 0.f),
        Palette::BlueBottom);
}

// The spin button and the one-more offer are alternatives for the same spot at y = -640, and
// inside the offer the video and coin buttons share one place as well. The offer and the way out
// therefore start inactive, and both the panel and the offer's controller receive references to
// switch between them.
void BuildControls(engine::Transform* i_Panel, SM::SlotMachinePanelBase& i_Panel2) {
  // The spin button.
  ExtendedButton* spin = MakeButton("SpinButton", i_Panel, {0.f, -640.f}, {640.f, 200.f}, "SPIN",
                                    {Palette::GreenTop, Palette::GreenBottom, 104.f});
  auto* spinButton = spin->GetGameObject().AddComponent<SM::SpinButton>();
  spinButton->Button = spin;
  spinButton->MenuAnimator = ScaleInOut(spin->GetTransform(), 0.3f, 0.25f);
  RectTransform* free = Rect("FreeTag", &spin->GetTransform(), {1.f, 1.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-40.f, -10.f},
                             {150.f, 70.f});
  Paint(free, Rounded(35.f, Palette::RedTop, Palette::RedBottom, true));
  Label(Fill("Text", free, 6.f), "FREE", 44.f, Palette::White, engine::eTextAnchor::MiddleCenter, 4.f);
  i_Panel2.m_SpinButton = spinButton;

  // The one-more offer.
  RectTransform* offer = Centered("OneMore", i_Panel, {0.f, -640.f}, {700.f, 320.f});
  auto* controller = offer->GetGameObject().AddComponent<SM::OneMoreController>();
  ExtendedButton* video = MakeButton("OneMoreRV", offer, {0.f, 40.f}, {700.f, 200.f}, "ONE MORE SPIN",
                                     {Palette::BlueTop, Palette::BlueBottom, 60.f}, VideoIcon);
  ScaleInOut(video->GetTransform(), 0.3f, 0.2f);
  auto* ring = video->GetGameObject().AddComponent<SM::OneMoreRV>();
  ring->m_Root = &video->GetTransform();
  RectTransform* ringRect = Rect("Ring", &video->GetTransform(), {0.f, 0.5f}, {0.f, 0.5f}, {0.5f, 0.5f}, {110.f, 4.f},
                                 {150.f, 150.f});
  Image* fill = Paint(ringRect, Sprite::Ring(8.f), {1.f, 1.f, 1.f, 0.8f});
  // A radial fill starting at the top turns the ring into a dial, so progress can be shown by
  // changing the fill amount without touching its shape.
  fill->SetType(Image::eType::Filled);
  fill->SetFillMethod(Image::eFillMethod::Radial360);
  fill->SetFillOrigin(Image::k_Origin360Top);
  ring->m_Progress = fill;
  RectTransform* ready = Rect("VideoReady", &video->GetTransform(), {1.f, 1.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-30.f, -6.f},
                              {110.f, 64.f});
  RectTransform* readyTag = Fill("Tag", ready);
  Paint(readyTag, Rounded(32.f, Palette::GreenTop, Palette::GreenBottom, true));
  Label(Fill("Text", readyTag, 6.f), "AD", 40.f, Palette::White, engine::eTextAnchor::MiddleCenter, 4.f);
  auto* readiness = ready->GetGameObject().AddComponent<SM::RewardVideoController>();
  // The controller sits on the holder and gets the child tag as its root. Switching the tag off
  // then leaves the controller's own object active, which it would not if both were the same
  // object.
  readiness->m_Root = &readyTag->GetGameObject();
  controller->m_OneMoreRV = &video->GetGameObject();
  controller->m_OneMoreRVButton = video;

  ExtendedButton* coins = MakeButton("OneMoreCoins", offer, {0.f, 40.f}, {700.f, 200.f}, "ONE MORE",
                                     {Palette::OrangeTop, Palette::OrangeBottom, 80.f},
                                     [](RectTransform* i_Icon) { Coin(Fill("Coin", i_Icon)); });
  ScaleInOut(coins->GetTransform(), 0.3f, 0.2f);
  RectTransform* price = Rect("Price", &coins->GetTransform(), {1.f, 1.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-50.f, -6.f},
                              {180.f, 70.f});
  Paint(price, Rounded(35.f, Palette::GoldTop, Palette::GoldBottom, true));
  controller->m_Coins = Label(Fill("Text", price, 6.f), "$0", 44.f, Palette::Ink);
  controller->m_OneMoreCoins = &coins->GetGameObject();
  controller->m_OneMoreCoinsButton = coins;

  RectTransform* timer = CounterPill("Timer", offer, {0.5f, 0.5f}, {0.f, -120.f}, {600.f, 84.f});
  Label(Rect("Caption", timer, {0.f, 0.f}, {0.6f, 1.f}, {0.f, 0.5f}, {40.f, 0.f}, {0.f, -12.f}), "Free spin in", 40.f,
        {0.85f, 0.88f, 1.f, 1.f}, engine::eTextAnchor::MiddleLeft);
  engine::Text* timerText = Label(Rect("Time", timer, {0.6f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-20.f, 0.f}, {0.f, -12.f}),
                                  "05m:00s", 48.f, Palette::Gold, engine::eTextAnchor::MiddleCenter, 4.f);
  auto* hoursMinutes = timer->GetGameObject().AddComponent<SM::HoursMinutesTime>();
  hoursMinutes->m_Text = timerText;
  controller->m_TimerText = hoursMinutes;
  offer->GetGameObject().SetActive(false);
  i_Panel2.m_OneMoreController = controller;

  // The way out.
  RectTransform* noThanks = Centered("NoThanks", i_Panel, {0.f, -880.f}, {420.f, 90.f});
  // An image without a sprite and with zero alpha is invisible but still takes touches, so the
  // full 420 by 90 area can be pressed and not just the letters.
  Image* hit = Paint(noThanks, nullptr, {1.f, 1.f, 1.f, 0.f}, true);
  Label(Fill("Text", noThanks), "No thanks", 50.f, {0.80f, 0.82f, 0.95f, 1.f}, engine::eTextAnchor::MiddleCenter, 3.f);
  auto* noThanksButton = noThanks->GetGameObject().AddComponent<ExtendedButton>();
  noThanksButton->SetTargetGraphic(hit);
  FadeInOut(*noThanks, 0.2f);
  noThanks->GetGameObject().SetActive(false);
  i_Panel2.m_NoThanksButton = noThanksButton;
}

// A dimmed full-screen window with a card and its claim button.
RectTransform* WindowFrame(SM::SlotPrizeWindowBase& i_Window, const std::string& i_Title, const vec4& i_Top,
                           const vec4& i_Bottom, vec2 i_CardSize, const std::string& i_Claim) {
  // The children are created in draw order: dim, rays, card, claim button. The window's root has
  // no animator; the dim, card and button each carry their own and play it when the window is
  // activated.
  engine::Transform* root = &i_Window.GetTransform();
  RectTransform* dim = Fill("Dim", root);
  // Besides darkening the machine, the dim takes the touches, so the controls beneath cannot be
  // pressed while a prize is shown.
  Paint(dim, nullptr, {0.02f, 0.01f, 0.08f, 0.72f}, true);
  FadeInOut(*dim, 0.2f);
  RectTransform* rays = Centered("Rays", root, {0.f, 140.f}, {1500.f, 1500.f});
  Paint(rays, Sprite::Star(18, 0.22f), {1.f, 0.88f, 0.35f, 0.22f});
  auto* spin = rays->GetGameObject().AddComponent<ZandorSDKSlim::Animation::SimpleRotatorV2>();
  spin->Speed = 16.f;
  spin->RotationVector = {0.f, 0.f, 1.f};
  RectTransform* card = Card("Card", root, {0.f, 40.f}, i_CardSize);
  Ribbon(card, i_Title, i_Top, i_Bottom);
  ScaleInOut(*card, 0.35f, 0.2f);
  // The card is centred at 40, so its lower edge is at 40 minus half its height. For a card of 560
  // that is -240, and the button, centred at -390 and 180 tall, starts at -300. The gap is 60 for
  // any card height.
  ExtendedButton* claim = MakeButton("ClaimButton", root, {0.f, -i_CardSize.y * 0.5f - 110.f}, {620.f, 180.f}, i_Claim,
                                     {Palette::GreenTop, Palette::GreenBottom, 86.f});
  // The extra delay brings the button in after the card has begun to grow.
  ScaleInOut(claim->GetTransform(), 0.3f, 0.2f, 0.15f);
  i_Window.ClaimButton = claim;
  return card;
}

// Adds a full-screen root holding one window component. T must have a PrizeType, which marks the
// window with the kind of prize it announces.
template <class T>
T* MakeWindow(const char* i_Name, engine::Transform* i_Parent, SM::eSlotMachinePrizeType i_Type) {
  RectTransform* rect = Fill(i_Name, i_Parent);
  auto* window = rect->GetGameObject().AddComponent<T>();
  window->PrizeType = i_Type;
  return window;
}

void BuildCoinWindow(engine::Transform* i_Screens, prize_studio::Studio& i_Studio) {
  auto* window = MakeWindow<SM::SlotPrizeWindowCoins>("CoinWindow", i_Screens, SM::eSlotMachinePrizeType::Coin);
  // The 3D coins rain behind the card.
  prize_studio::CoinShower shower = i_Studio.BuildCoinShower();
  RectTransform* rain = Centered("CoinShower", &window->GetTransform(), {0.f, 250.f}, {1080.f, 1080.f});
  Paint(rain, shower.Picture);
  // The component is on the window's own object, so it is enabled and disabled together with the
  // window whose picture the camera draws.
  auto* live = window->GetGameObject().AddComponent<prize_studio::LiveCamera>();
  live->CameraObject = shower.CameraObject;
  window->m_CoinsData.Parent = shower.Parent;
  window->m_CoinsData.Coin3DTemplate = shower.Coin;
  window->m_CoinsData.Count = 26;
  window->m_CoinsData.PositionXMax = 2.8f;
  window->m_CoinsData.PositionZMax = 1.5f;
  window->m_CoinsData.Scale = 0.55f;
  window->m_CoinsData.Velocity = SM::RangeValue(0.5f, 3.f);

  RectTransform* card = WindowFrame(*window, "JACKPOT!", Palette::OrangeTop, Palette::OrangeBottom, {820.f, 560.f}, "CLAIM");
  // The card sits over the rain's lower half.
  rain->SetSiblingIndex(2);
  RectTransform* pile = Centered("Pile", card, {0.f, 40.f}, {420.f, 220.f});
  const vec2 coins[] = {{-120.f, -40.f}, {120.f, -40.f}, {0.f, -50.f}, {-60.f, 30.f}, {60.f, 30.f}, {0.f, 90.f}};
  RectTransform* spawn = nullptr;
  // Later coins draw over earlier ones, so the list goes from the bottom row to the top. The loop
  // leaves spawn at the last coin, the one at the peak, and that becomes the start point of the
  // flying coins.
  for (const vec2& at : coins) spawn = Coin(Centered("Coin", pile, at, {150.f, 150.f}));
  window->CoinUISpawnTransform = spawn;
  window->PrizeText = Label(Centered("Prize", card, {0.f, -160.f}, {700.f, 130.f}), "0", 120.f, Palette::Gold,
                            engine::eTextAnchor::MiddleCenter, 8.f);
  // A builder function again, since one flying coin is needed many times. The movement component
  // goes on the root of each coin.
  window->CoinEarnTemplate = [](engine::Transform* i_Parent) {
    RectTransform* rect = Centered("FlyingCoin", i_Parent, {0.f, 0.f}, {90.f, 90.f});
    Coin(rect);
    rect->GetGameObject().AddComponent<SM::CoinLerpAnim>();
    return &rect->GetGameObject();
  };
  // SetRefs follows once the window's fields are filled and its children exist, and the window is
  // closed after that. Fields added to this window belong above this call.
  window->SetRefs();
  window->GetGameObject().SetActive(false);
}

// Serves both the skin and the weapon window. T needs an ItemNameText, and the window is returned
// so that the caller can attach the selector that exists in that type alone.
template <class T>
T* BuildItemWindow(const char* i_Name, engine::Transform* i_Screens, SM::eSlotMachinePrizeType i_Type,
                   const std::string& i_Title, const prize_studio::Stand& i_Stand) {
  auto* window = MakeWindow<T>(i_Name, i_Screens, i_Type);
  RectTransform* card = WindowFrame(*window, i_Title, Palette::BlueTop, Palette::BlueBottom, {820.f, 900.f}, "AWESOME!");
  RectTransform* standBack = Centered("StandBack", card, {0.f, 40.f}, {700.f, 640.f});
  Paint(standBack, Rounded(40.f, {0.36f, 0.24f, 0.70f, 1.f}, {0.16f, 0.10f, 0.36f, 1.f}));
  Paint(Centered("Stand", standBack, {0.f, 0.f}, {640.f, 640.f}), i_Stand.Picture);
  window->ItemNameText = Label(Centered("Name", card, {0.f, -340.f}, {720.f, 100.f}), "", 72.f, Palette::Ink);
  auto* live = window->GetGameObject().template AddComponent<prize_studio::LiveCamera>();
  live->CameraObject = i_Stand.CameraObject;
  // Both item windows show the same stand through the same camera, so each must hide the other's
  // models: the skin window hides the bikes, and any other type hides the skins.
  live->Hide = i_Type == SM::eSlotMachinePrizeType::Skin ? i_Stand.Bikes : i_Stand.Skins;
  window->SetRefs();
  window->GetGameObject().SetActive(false);
  return window;
}

// The machine's button on the start screen, over the bottom row on the right, with its badge.
void BuildOpenButton(UIManager& i_Ui) {
  GameObject* canvas = i_Ui.StartScreenCanvas.Get();
  // Without a start screen there is nothing to attach the button to, so none is built; the
  // machine's own screen is not affected.
  if (!canvas) return;
  RectTransform* root = Rect("SlotMachineButton", &canvas->GetTransform(), {1.f, 0.f}, {1.f, 0.f}, {1.f, 0.f},
                             {-36.f, 560.f}, {220.f, 250.f});
  RectTransform* body = Fill("Body", root);
  auto face = Rounded(56.f, Look::CabinetTop, Look::CabinetBottom, true);
  face->BorderWidth = 8.f;
  face->FillInside = true;
  face->BorderColor = Palette::GoldBottom;
  // The face is 40 shorter than the body and raised by 20, so it covers heights 40 to 250. The
  // caption, from 6 to 96, then hangs over its lower edge.
  Image* faceImage = Paint(Rect("Face", body, {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 20.f}, {0.f, -40.f}), face,
                           Palette::White, true);
  RectTransform* windows = Centered("Windows", body, {0.f, 50.f}, {170.f, 86.f});
  Paint(windows, Sprite::RoundedRect(14.f), Look::Window);
  // A small copy of the reels: centres at -54, 0 and 54 and a width of 46 leave gaps of 8, 154 in
  // all within the 170 wide window.
  for (int k = 0; k < 3; ++k) {
    RectTransform* reel = Centered("Reel", windows, {(k - 1) * 54.f, 0.f}, {46.f, 70.f});
    Paint(reel, Sprite::RoundedRect(8.f), Palette::White);
    Label(Fill("Seven", reel), "7", 52.f, Palette::RedBottom);
  }
  Label(Rect("Caption", body, {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 6.f}, {-10.f, 90.f}), "SPIN", 64.f, Palette::Gold,
        engine::eTextAnchor::MiddleCenter, 6.f);
  auto* button = root->GetGameObject().AddComponent<ExtendedButton>();
  button->SetTargetGraphic(faceImage);
  auto* open = root->GetGameObject().AddComponent<SM::SlotMachineOpenButton>();
  open->Button = button;
  // The free-spin badge.
  RectTransform* badgeHolder = Rect("HaveSpin", root, {1.f, 1.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-16.f, -16.f}, {84.f, 84.f});
  RectTransform* badge = Fill("Badge", badgeHolder);
  auto dot = Disc(Palette::RedTop, Palette::RedBottom, true);
  dot->BorderWidth = 5.f;
  dot->FillInside = true;
  dot->BorderColor = Palette::White;
  Paint(badge, dot);
  Label(Fill("Mark", badge, 4.f), "!", 60.f, Palette::White, engine::eTextAnchor::MiddleCenter, 3.f);
  auto* pulse = badge->GetGameObject().AddComponent<ZandorSDKSlim::Animation::Scaler>();
  pulse->FinalScale = {1.15f, 1.15f, 1.f};
  pulse->Duration = 0.45f;
  pulse->Ease = engine::eEase::InOutSine;
  pulse->LoopCount = -1;
  pulse->LoopType = engine::eLoopType::Yoyo;
  pulse->PlayOnEnable = true;
  auto* haveSpin = badgeHolder->GetGameObject().AddComponent<SM::HaveSpin>();
  // As with the video tag, the component lives on the holder and controls the child, so hiding the
  // badge does not disable the component.
  haveSpin->m_Root = &badge->GetGameObject();
}

}  // namespace

// Returns null, with nothing built, when there is no manager; otherwise it returns the inactive
// canvas. i_Ui is used beyond this call, by the two callbacks given to the panel.
engine::GameObject* BuildSlotMachineScreen(UIManager& i_Ui, engine::Transform* i_Parent) {
  engine::World& world = engine::World::Current();
  SM::SlotMachineManager* manager = SM::SlotMachineManager::Instance();
  if (!manager) return nullptr;
  engine::RenderSystem* render = world.GetSystem<engine::RenderSystem>();
  // The second argument is true when there is a render system with a real backend; in a headless
  // run it tells the studio that it cannot draw. The studio is local and ends with this function,
  // so the screen keeps just the sprites and objects it returned.
  prize_studio::Studio studio(nullptr, render && !render->Backend().IsNull());

  // This must be matched by EndActivationBatch at the end. An early return belongs above this
  // line, or the batch would stay open.
  world.BeginActivationBatch();
  GameObject* canvas = MakeCanvas("SlotMachineCanvas", i_Parent, 40);
  manager->SlotMachineParent = canvas;
  engine::Transform* layer = &canvas->GetTransform();

  RectTransform* panelRect = Fill("SlotMachinePanel", layer);
  auto* panel = panelRect->GetGameObject().AddComponent<SM::SlotMachinePanel>();
  SM::SlotMachinePanelBase& base = *panel;
  manager->SlotMachinePanel = panel;
  // The callbacks hold a Ref and ask it on each call, so they do nothing if the UI manager has
  // been destroyed in the meantime.
  engine::Ref<UIManager> ui(&i_Ui);
  base.HideInterfaceLayers = [ui] {
    if (UIManager* m = ui.Get()) m->DisableAllCanvases();
  };
  base.ShowStartScreen = [ui] {
    if (UIManager* m = ui.Get()) m->StartScreenUI();
  };

  // A night sky with slow rays behind the machine.
  Paint(Fill("Backdrop", panelRect), Rounded(0.f, Look::NightTop, Look::NightBottom), Palette::White, true);
  RectTransform* rays = Centered("Rays", panelRect, {0.f, 120.f}, {1900.f, 1900.f});
  Paint(rays, Sprite::Star(16, 0.2f), {0.75f, 0.45f, 1.f, 0.12f});
  auto* turn = rays->GetGameObject().AddComponent<ZandorSDKSlim::Animation::SimpleRotatorV2>();
  turn->Speed = 8.f;
  turn->RotationVector = {0.f, 0.f, 1.f};

  // The machine's own coin counter.
  RectTransform* money = CounterPill("MoneyPill", panelRect, {1.f, 1.f}, {-32.f, -96.f}, {320.f, 112.f});
  KeepBelowSafeTop(*money);
  RectTransform* coin = Coin(Rect("Coin", money, {0.f, 0.5f}, {0.f, 0.5f}, {0.5f, 0.5f}, {58.f, 0.f}, {92.f, 92.f}));
  auto* coinPulse = coin->GetGameObject().AddComponent<ZandorSDKSlim::Animation::Scaler>();
  coinPulse->FinalScale = {1.25f, 1.25f, 1.f};
  coinPulse->Duration = 0.08f;
  coinPulse->Ease = engine::eEase::OutQuad;
  // Two yoyo loops are one beat, up and back in 0.16 seconds. An odd count would leave the coin
  // enlarged.
  coinPulse->LoopCount = 2;
  coinPulse->LoopType = engine::eLoopType::Yoyo;
  // The component sits on the panel so that it swaps the counters whenever the panel opens or
  // closes. Its three targets have to be filled before that first happens.
  auto* counter = panelRect->GetGameObject().AddComponent<MachineCoinCounter>();
  counter->Target = coin;
  counter->Pulse = coinPulse;
  counter->Text = Label(Rect("MoneyText", money, {0.f, 0.f}, {1.f, 1.f}, {1.f, 0.5f}, {-26.f, 0.f}, {-136.f, -16.f}), "0",
                        62.f, Palette::White, engine::eTextAnchor::MiddleCenter, 5.f);
  RectTransform* title = Rect("Title", panelRect, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {-140.f, -100.f}, {-340.f, 110.f});
  KeepBelowSafeTop(*title);
  Label(title, "LUCKY SPIN", 92.f, Palette::Gold, engine::eTextAnchor::MiddleLeft, 8.f);

  // The machine, scaled to the screen's aspect, and its body.
  RectTransform* scaler = Centered("MachineScaler", panelRect, {0.f, 110.f}, {1080.f, 1240.f});
  base.m_MachineScaler = scaler;
  // The aspect scale goes on the outer object and the show and hide animation on this inner one.
  // On a single object the two would overwrite each other's scale; nested, they multiply.
  RectTransform* body = Fill("Body", scaler);
  base.SlotMachinePanel = &body->GetGameObject();
  ScaleInOut(*body, 0.35f, 0.22f);

  std::vector<engine::SpritePtr> pictures;
  // The pictures follow the order of the manager's prizes, so an index in this list means the same
  // prize in the data. All three reels get this list.
  for (const SM::PrizeData& prize : manager->GetData().Prizes) pictures.push_back(studio.PrizePicture(prize, k_PictureSize));
  BuildCabinet(body, base, pictures);
  BuildControls(panelRect, base);

  // Created after the cabinet and controls, so the prize windows cover them.
  RectTransform* screens = Fill("PrizeScreens", panelRect);
  base.ScreensParent = screens;
  BuildCoinWindow(screens, studio);
  // One stand with one camera serves both item windows, so they cannot show different prizes at
  // the same time.
  const prize_studio::Stand stand = studio.BuildStand();
  auto* skin = BuildItemWindow<SM::SlotPrizeWindowSkin>("SkinWindow", screens, SM::eSlotMachinePrizeType::Skin,
                                                        "NEW SKIN!", stand);
  // The selector is a field of this window type and not of the shared template, so it is connected
  // here after the window is returned.
  skin->Skins = stand.Skins;
  auto* weapon = BuildItemWindow<SM::SlotPrizeWindowWeapon>("WeaponWindow", screens, SM::eSlotMachinePrizeType::Weapon,
                                                            "NEW RIDE!", stand);
  weapon->BikesSelector = stand.Bikes;

  // The counter stays in sight over the windows: the coin window flies its coins into it.
  money->SetAsLastSibling();
  // Called once the cabinet, controls and windows hang under the panel and its fields are filled;
  // new parts of the panel should be added before it.
  base.SetRefs();
  // The panel and the canvas are both switched off, so opening the machine takes activating both.
  panelRect->GetGameObject().SetActive(false);
  canvas->SetActive(false);
  // This button belongs to the start screen's canvas, so it stays visible while the machine's own
  // canvas is off.
  BuildOpenButton(i_Ui);
  world.EndActivationBatch();
  return canvas;
}
