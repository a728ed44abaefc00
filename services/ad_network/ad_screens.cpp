/*
 * Builds the ad network's own screens on one canvas and refreshes them from the snapshot passed to
 * Sync. Awake builds four hidden panels and must have run before Sync, which only switches them on
 * and off and sets their texts, colours and positions. Motion is computed from the network clock,
 * with no animation state kept here. m_ShownImpression, 0 for no ad, ties the buttons to the ad on
 * screen; taps go to the network through CloseAd and ClickAd, and their effect returns in a later
 * snapshot.
 */
#include "services/ad_network/ad_screens.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace services {

namespace {
using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Sprite;
using engine::Text;
using engine::Transform;
using glm::vec2;
using glm::vec4;

// Above every canvas of the game.
constexpr int k_SortingOrder = 32000;
// Sizes and positions below are in units of this portrait canvas, which the scaler fits to the
// real screen.
constexpr vec2 k_Reference{1080.0f, 1920.0f};
// The game the studio promotes in its own ads.
constexpr const char* k_PromotedGame = "BLADE RALLY";

namespace Palette {
// Red, green, blue and alpha from 0 to 1; an alpha of 0.92 lets a little of the game show through.
constexpr vec4 Shade{0.02f, 0.03f, 0.08f, 0.92f};
constexpr vec4 Black{0.0f, 0.0f, 0.0f, 1.0f};
constexpr vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr vec4 Ink{0.08f, 0.10f, 0.22f, 1.0f};
constexpr vec4 SkyTop{0.36f, 0.72f, 1.0f, 1.0f};
constexpr vec4 SkyBottom{0.98f, 0.80f, 0.52f, 1.0f};
constexpr vec4 Saw{0.93f, 0.27f, 0.30f, 1.0f};
constexpr vec4 Steel{0.82f, 0.85f, 0.90f, 1.0f};
constexpr vec4 Green{0.16f, 0.74f, 0.36f, 1.0f};
constexpr vec4 Gold{1.0f, 0.82f, 0.16f, 1.0f};
constexpr vec4 Ground{0.28f, 0.22f, 0.36f, 1.0f};
constexpr vec4 Panel{0.05f, 0.06f, 0.12f, 0.86f};
}  // namespace Palette

// With both anchors at one point, i_Size is the size itself. With anchors apart it is added to the
// span between them: 0 to 1 across a card 860 wide with -100 gives 760.
RectTransform* Rect(const char* i_Name, Transform* i_Parent, vec2 i_AnchorMin, vec2 i_AnchorMax, vec2 i_Position,
                    vec2 i_Size, vec2 i_Pivot = {0.5f, 0.5f}) {
  GameObject* object = GameObject::CreateWith<RectTransform>(i_Name, i_Parent);
  // The cast holds because CreateWith made the object with a RectTransform as its transform.
  auto* rect = static_cast<RectTransform*>(&object->GetTransform());
  rect->SetAnchors(i_AnchorMin, i_AnchorMax);
  rect->SetPivot(i_Pivot);
  rect->SetSizeDelta(i_Size);
  rect->SetAnchoredPosition(i_Position);
  return rect;
}

// Anchors at opposite corners and no extra size make the child cover its parent exactly.
RectTransform* Fill(const char* i_Name, Transform* i_Parent) {
  return Rect(i_Name, i_Parent, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
}

RectTransform* Centered(const char* i_Name, Transform* i_Parent, vec2 i_Position, vec2 i_Size) {
  return Rect(i_Name, i_Parent, {0.5f, 0.5f}, {0.5f, 0.5f}, i_Position, i_Size);
}

// Touches pass by unless i_Raycast is set, so decoration does not get in the way of the buttons;
// screen backgrounds set it to keep touches from the game.
Image* Paint(RectTransform* i_Rect, std::shared_ptr<Sprite> i_Sprite, const vec4& i_Color, bool i_Raycast = false) {
  auto* image = i_Rect->GetGameObject().AddComponent<Image>();
  image->SetSprite(std::move(i_Sprite));
  image->SetColor(i_Color);
  image->SetRaycastTarget(i_Raycast);
  return image;
}

std::shared_ptr<Sprite> Gradient(float i_Radius, const vec4& i_Top, const vec4& i_Bottom) {
  auto sprite = Sprite::RoundedRect(i_Radius);
  sprite->HasGradient = true;
  sprite->GradientTop = i_Top;
  sprite->GradientBottom = i_Bottom;
  return sprite;
}

Text* Label(RectTransform* i_Rect, const std::string& i_Value, float i_Size, const vec4& i_Color,
            engine::eTextAnchor i_Alignment = engine::eTextAnchor::MiddleCenter) {
  auto* text = i_Rect->GetGameObject().AddComponent<Text>();
  text->SetText(i_Value);
  text->SetFontSize(i_Size);
  text->SetBold(true);
  text->SetColor(i_Color);
  text->SetAlignment(i_Alignment);
  text->SetRaycastTarget(false);
  // Text that does not fit may shrink to half its size: a label of 110 goes down to 55 at most.
  text->SetBestFit(true, i_Size * 0.5f, i_Size);
  return text;
}

// A saw blade: a many-pointed star with a steel hub, turning about its centre.
RectTransform* Blade(const char* i_Name, Transform* i_Parent, vec2 i_Position, float i_Size) {
  RectTransform* blade = Centered(i_Name, i_Parent, i_Position, {i_Size, i_Size});
  Paint(blade, Sprite::Star(14, 0.78f), Palette::Saw);
  // Children of the blade, so they move and turn with it. Their sizes are shares of i_Size: a
  // blade of 200 has a hub of 84 and an axle of 28.
  Paint(Centered("Hub", blade, {0.0f, 0.0f}, {i_Size * 0.42f, i_Size * 0.42f}), Sprite::Circle(), Palette::Steel);
  Paint(Centered("Axle", blade, {0.0f, 0.0f}, {i_Size * 0.14f, i_Size * 0.14f}), Sprite::Circle(), Palette::Ink);
  return blade;
}

Button* RoundButton(const char* i_Name, Transform* i_Parent, vec2 i_AnchorMin, vec2 i_AnchorMax, vec2 i_Position,
                    float i_Size, const vec4& i_Color, const std::string& i_Label, engine::Ref<Text>* o_Label = nullptr) {
  RectTransform* rect = Rect(i_Name, i_Parent, i_AnchorMin, i_AnchorMax, i_Position, {i_Size, i_Size});
  auto disc = Sprite::Circle();
  disc->BorderWidth = 4.0f;
  disc->FillInside = true;
  disc->BorderColor = Palette::White;
  // The disc takes the touch and the label does not, so a tap on the letter still reaches the
  // button.
  Paint(rect, disc, i_Color, true);
  Text* text = Label(Fill("Label", rect), i_Label, i_Size * 0.5f, Palette::White);
  if (o_Label) *o_Label = text;
  return rect->GetGameObject().AddComponent<Button>();
}

// Measured on the snapshot's clock, so the pictures stand still whenever that clock does.
double Elapsed(const AdNetwork::StateView& i_State, const AdNetwork::Presentation& i_Shown) {
  return std::max(0.0, i_State.Clock - i_Shown.StartTime);
}
}  // namespace

namespace {
// Every live AdScreens of every world, oldest first. Find is asked every frame, mostly when no
// ad is up: a walk of every object's components there cost the headless game most of its time.
std::vector<AdScreens*>& LiveScreens() {
  // Created on first use. The pointers are not owned: the constructor adds them and the destructor
  // removes them. There is no lock, so screens must be made, looked up and destroyed on one
  // thread.
  static std::vector<AdScreens*> s_Live;
  return s_Live;
}
}  // namespace

AdScreens::AdScreens() { LiveScreens().push_back(this); }

AdScreens::~AdScreens() { std::erase(LiveScreens(), this); }

AdScreens* AdScreens::Find() {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return nullptr;
  for (AdScreens* screens : LiveScreens()) {
    const GameObject& object = screens->GetGameObject();
    // Screens marked for destruction stay in the list until their destructor runs. They are passed
    // over here, so AdNetworkSystem makes new ones when something has to be drawn.
    if (&object.GetWorld() == world && !screens->IsDestroying() && !object.IsDestroying()) return screens;
  }
  return nullptr;
}

void AdScreens::Awake() {
  GameObject* canvasObject = GameObject::CreateWith<RectTransform>("AdNetworkCanvas", &GetTransform());
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(k_SortingOrder);
  auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::CanvasScaler::eScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution(k_Reference);
  // Halfway between fitting the width and fitting the height.
  scaler->SetMatchWidthOrHeight(0.5f);
  auto& root = static_cast<RectTransform&>(canvasObject->GetTransform());
  // Drawn in this order: the banner under a full-screen ad, the debugger over everything.
  BuildBanner(root);
  BuildInterstitial(root);
  BuildRewarded(root);
  BuildDebugger(root);
}

void AdScreens::BuildInterstitial(RectTransform& i_Root) {
  RectTransform* screen = Fill("Interstitial", &i_Root);
  m_InterstitialRoot = &screen->GetGameObject();
  Paint(screen, Sprite::RoundedRect(0.0f), Palette::Shade, true);  // the touch blocker

  RectTransform* card = Centered("Card", screen, {0.0f, 0.0f}, {860.0f, 1320.0f});
  auto cardLook = Gradient(56.0f, Palette::SkyTop, Palette::SkyBottom);
  cardLook->HasShadow = true;
  Paint(card, cardLook, Palette::White);
  Label(Rect("Badge", card, {0.0f, 1.0f}, {0.0f, 1.0f}, {70.0f, -50.0f}, {90.0f, 50.0f}), "Ad", 34.0f, Palette::Ink);
  Label(Rect("Title", card, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -220.0f}, {-100.0f, 150.0f}), k_PromotedGame, 110.0f,
        Palette::White);
  Label(Rect("Tagline", card, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -330.0f}, {-120.0f, 70.0f}),
        "Race. Slice. Win.", 56.0f, Palette::Ink);
  Paint(Rect("Track", card, {0.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, -180.0f}, {-120.0f, 90.0f}),
        Sprite::RoundedRect(45.0f), Palette::Ground);
  m_InterstitialBlade = Blade("Blade", card, {0.0f, 40.0f}, 420.0f);

  RectTransform* play = Rect("Play", card, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 170.0f}, {520.0f, 150.0f});
  Paint(play, Sprite::RoundedRect(75.0f), Palette::Green, true);
  Label(Fill("Label", play), "PLAY FREE", 64.0f, Palette::White);
  m_InterstitialPlay = play->GetGameObject().AddComponent<Button>();
  // The id is read at the moment of the tap, so this one button serves each interstitial in turn;
  // with no ad shown, the id is 0 and the tap is dropped.
  m_InterstitialPlay->OnClick.Add([this] {
    if (m_Network && m_ShownImpression) m_Network->ClickAd(m_ShownImpression);
  });

  m_InterstitialClose = RoundButton("Close", card, {1.0f, 1.0f}, {1.0f, 1.0f}, {-80.0f, -80.0f}, 100.0f,
                                    Palette::Ink, "X");
  m_InterstitialClose->OnClick.Add([this] { Close(); });
  // Takes the same corner and size as the close button; SyncFullScreen shows one or the other.
  RectTransform* countdown = Rect("Countdown", card, {1.0f, 1.0f}, {1.0f, 1.0f}, {-80.0f, -80.0f}, {100.0f, 100.0f});
  Paint(countdown, Sprite::Ring(8.0f), vec4(Palette::Ink.r, Palette::Ink.g, Palette::Ink.b, 0.5f));
  // The label is a child of the ring, so SyncFullScreen hides both by switching off the label's
  // parent.
  m_InterstitialCountdown = Label(Fill("Seconds", countdown), "", 50.0f, Palette::Ink);
  // Hidden after everything is built, until SyncFullScreen finds an interstitial to show.
  m_InterstitialRoot->SetActive(false);
}

void AdScreens::BuildRewarded(RectTransform& i_Root) {
  RectTransform* screen = Fill("RewardedVideo", &i_Root);
  m_RewardedRoot = &screen->GetGameObject();
  Paint(screen, Sprite::RoundedRect(0.0f), Palette::Black, true);  // the touch blocker

  // Covers the height from 22% to 78%, leaving black bands above and below for the timer, the
  // close button and the progress bar.
  RectTransform* video = Rect("Video", screen, {0.0f, 0.22f}, {1.0f, 0.78f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  Paint(video, Gradient(0.0f, Palette::SkyTop, Palette::SkyBottom), Palette::White);
  m_RewardedVideoTap = video->GetGameObject().AddComponent<Button>();
  m_RewardedVideoTap->OnClick.Add([this] {
    if (m_Network && m_ShownImpression) m_Network->ClickAd(m_ShownImpression);
  });
  Paint(Rect("Ground", video, {0.0f, 0.0f}, {1.0f, 0.3f}, {0.0f, 0.0f}, {0.0f, 0.0f}), Sprite::RoundedRect(0.0f),
        Palette::Ground);
  // Lane marks that scroll past: the picture moves even when the rider holds still.
  RectTransform* stripes = Rect("Stripes", video, {0.0f, 0.15f}, {0.0f, 0.15f}, {0.0f, 0.0f}, {2400.0f, 24.0f},
                                {0.0f, 0.5f});
  // Twelve marks centred from 100 to 2300, 200 apart. That spacing has to match the wrap length
  // SyncFullScreen uses for the scroll, or the marks would visibly jump.
  for (int i = 0; i < 12; ++i)
    Paint(Rect("Stripe", stripes, {0.0f, 0.5f}, {0.0f, 0.5f}, {100.0f + 200.0f * static_cast<float>(i), 0.0f},
               {110.0f, 24.0f}),
          Sprite::RoundedRect(12.0f), Palette::Gold);
  m_RewardedStripes = stripes;
  // Anchored at 0.3 of the video's height, the top edge of the ground.
  RectTransform* rider = Rect("Rider", video, {0.0f, 0.3f}, {0.0f, 0.3f}, {200.0f, 120.0f}, {150.0f, 150.0f});
  Paint(rider, Sprite::Circle(), Palette::Green);
  m_RewardedRider = rider;
  // A child of the rider, so it travels along and needs only its own turning.
  m_RewardedBlade = Blade("Blade", rider, {150.0f, -30.0f}, 200.0f);
  Label(Rect("Title", video, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -110.0f}, {-80.0f, 140.0f}), k_PromotedGame, 100.0f,
        Palette::White);

  // The pivot at the top edge hangs the bar just below the video, whose lower edge is at the same
  // 0.22.
  RectTransform* bar = Rect("Progress", screen, {0.0f, 0.22f}, {1.0f, 0.22f}, {0.0f, 0.0f}, {0.0f, 18.0f},
                            {0.5f, 1.0f});
  Paint(bar, Sprite::RoundedRect(0.0f), vec4(1.0f, 1.0f, 1.0f, 0.25f));
  // SyncFullScreen sets the filled share, from 0 to 1, growing from the left.
  m_RewardedProgress = Paint(Fill("Fill", bar), Sprite::RoundedRect(0.0f), Palette::Gold);
  m_RewardedProgress->SetType(Image::eType::Filled);
  m_RewardedProgress->SetFillMethod(Image::eFillMethod::Horizontal);
  m_RewardedProgress->SetFillOrigin(Image::k_OriginLeft);

  m_RewardedTimer = Label(Rect("Timer", screen, {0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -70.0f}, {700.0f, 90.0f}, {0.0f, 1.0f}),
                          "", 60.0f, Palette::White, engine::eTextAnchor::MiddleLeft);
  m_RewardedClose = RoundButton("Close", screen, {1.0f, 1.0f}, {1.0f, 1.0f}, {-90.0f, -115.0f}, 110.0f,
                                vec4(1.0f, 1.0f, 1.0f, 0.2f), "X", &m_RewardedCloseLabel);
  m_RewardedClose->OnClick.Add([this] { Close(); });
  m_RewardedRoot->SetActive(false);
}

void AdScreens::BuildBanner(RectTransform& i_Root) {
  // Anchor and pivot at the bottom centre rest the strip on the lower edge of the canvas.
  RectTransform* strip = Rect("Banner", &i_Root, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {720.0f, 112.0f},
                              {0.5f, 0.0f});
  m_BannerRoot = &strip->GetGameObject();
  // Kept because the game chooses this colour; SyncBanner copies it from the snapshot.
  m_BannerBackground = Paint(strip, Sprite::RoundedRect(0.0f), Palette::White, true);
  Blade("Icon", strip, {-300.0f, 0.0f}, 88.0f);
  Label(Rect("Text", strip, {0.0f, 0.0f}, {1.0f, 1.0f}, {30.0f, 0.0f}, {-180.0f, -20.0f}),
        std::string(k_PromotedGame) + ": play free", 38.0f, Palette::Ink);
  Label(Rect("Badge", strip, {1.0f, 1.0f}, {1.0f, 1.0f}, {-30.0f, -22.0f}, {50.0f, 36.0f}), "Ad", 26.0f, Palette::Ink);
  m_BannerRoot->SetActive(false);
}

void AdScreens::BuildDebugger(RectTransform& i_Root) {
  RectTransform* panel = Rect("MediationDebugger", &i_Root, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -40.0f},
                              {-60.0f, 860.0f}, {0.5f, 1.0f});
  m_DebuggerRoot = &panel->GetGameObject();
  Paint(panel, Sprite::RoundedRect(24.0f), Palette::Panel, true);
  Text* text = Label(Rect("Lines", panel, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-60.0f, -60.0f}), "", 30.0f,
                     Palette::White, engine::eTextAnchor::UpperLeft);
  // Undoes what Label set: the list grows and shrinks, and its font size should not change with
  // it.
  text->SetBestFit(false);
  text->SetBold(false);
  m_DebuggerText = text;
  // The whole panel is the button, so a tap anywhere on it closes the debugger.
  m_DebuggerClose = panel->GetGameObject().AddComponent<Button>();
  m_DebuggerClose->OnClick.Add([this] {
    // Only changes the network's flag; the panel disappears at the next Sync.
    if (m_Network) m_Network->HideMediationDebugger();
  });
  m_DebuggerRoot->SetActive(false);
}

void AdScreens::Sync(AdNetwork& i_Network, const AdNetwork::StateView& i_State) {
  // Not owned. The buttons use it between syncs, so the network must live as long as they can be
  // tapped.
  m_Network = &i_Network;
  SyncFullScreen(i_Network, i_State);
  SyncBanner(i_State);
  SyncDebugger(i_State);
}

void AdScreens::SyncFullScreen(AdNetwork& i_Network, const AdNetwork::StateView& i_State) {
  // Only the oldest ad is drawn. Another one waits until this one has left the list, but its time
  // runs from its own StartTime all the while.
  const AdNetwork::Presentation* shown = i_State.Presentations.empty() ? nullptr : &i_State.Presentations.front();
  // Resets the per-ad state when a different ad comes up. A closing ad keeps its id until the
  // network removes it, so m_Closing holds until then.
  if (!shown || shown->ImpressionId != m_ShownImpression) {
    m_ShownImpression = shown ? shown->ImpressionId : 0;
    m_ShownFormat = shown ? shown->Format : eAdFormat::Interstitial;
    m_VideoComplete = false;
    m_Closing = false;
    m_InterstitialRoot->SetActive(shown && shown->Format == eAdFormat::Interstitial);
    m_RewardedRoot->SetActive(shown && shown->Format == eAdFormat::Rewarded);
  }
  if (!shown) return;
  const AdNetworkSettings& settings = i_Network.Settings();
  const float elapsed = static_cast<float>(Elapsed(i_State, *shown));

  if (shown->Format == eAdFormat::Interstitial) {
    const float wait = settings.InterstitialCloseDelaySeconds - elapsed;
    // Without the m_Closing test, a sync before the ad has gone would bring back the button that
    // Close has just hidden.
    m_InterstitialClose->GetGameObject().SetActive(wait <= 0.0f && !m_Closing);
    m_InterstitialCountdown->GetTransform().Parent()->GetGameObject().SetActive(wait > 0.0f);
    // Rounded up: with a delay of 2 s and 0.7 s elapsed, 1.3 s remain and "2" is shown. The count
    // never shows 0, as the close button takes over then.
    if (wait > 0.0f) m_InterstitialCountdown->SetText(fmt::format("{}", static_cast<int>(std::ceil(wait))));
    // 120 degrees a second, one turn in three seconds. The angle comes from the elapsed time, so
    // the frame rate does not affect it.
    m_InterstitialBlade->SetLocalEulerAngles({0.0f, 0.0f, -elapsed * 120.0f});
    return;
  }

  m_VideoComplete = shown->VideoCompleted;
  const float length = settings.RewardedVideoSeconds;
  const float progress = std::clamp(elapsed / length, 0.0f, 1.0f);
  // The network's flag, not the elapsed time, decides that the video is complete.
  m_RewardedProgress->SetFillAmount(m_VideoComplete ? 1.0f : progress);
  // Of 5 s, 3.2 s elapsed leave 1.8, shown as 2. The minimum of 1 avoids "0 s" when the time is up
  // but the snapshot does not yet mark the video as completed.
  const int left = std::max(1, static_cast<int>(std::ceil(length - elapsed)));
  m_RewardedTimer->SetText(m_VideoComplete ? std::string("Reward granted") : fmt::format("Reward in {} s", left));
  // With a skip delay of 1 s and a video of 5 s, the ad can be closed from 1 s on, but earns the
  // reward only once completed.
  const bool canClose = (m_VideoComplete || elapsed >= settings.RewardedSkipDelaySeconds) && !m_Closing;
  m_RewardedClose->GetGameObject().SetActive(canClose);
  // Faint white means closing now forfeits the reward; green means it has been earned.
  if (Image* look = m_RewardedClose->GetComponent<Image>())
    look->SetColor(m_VideoComplete ? Palette::Green : vec4(1.0f, 1.0f, 1.0f, 0.2f));
  // The moving picture: the rider rolls across and back while the ground scrolls under it.
  const float sweep = 0.5f - 0.5f * std::cos(elapsed * 0.9f);
  // The sweep runs from 0 to 1 and back, so x goes from 160 to 800 and returns in about 7 s (2π /
  // 0.9). The sine adds a bounce of 18 units around a height of 120.
  m_RewardedRider->SetAnchoredPosition({160.0f + sweep * 640.0f, 120.0f + 18.0f * std::sin(elapsed * 7.0f)});
  m_RewardedBlade->SetLocalEulerAngles({0.0f, 0.0f, -elapsed * 360.0f});
  // Scrolls left at 420 units a second and wraps every 200, one mark's spacing, so the jump back
  // cannot be seen: after 1 s the offset is -20.
  m_RewardedStripes->SetAnchoredPosition({-std::fmod(elapsed * 420.0f, 200.0f), 0.0f});
}

void AdScreens::SyncBanner(const AdNetwork::StateView& i_State) {
  // Both flags are needed: a banner shown before its load is answered appears once it has been
  // filled.
  const bool visible = i_State.Banner && i_State.Banner->Loaded && i_State.Banner->Visible;
  if (m_BannerRoot->ActiveSelf() != visible) m_BannerRoot->SetActive(visible);
  // Written only on a change, so a steady banner is left untouched.
  if (visible && m_BannerBackground->Color() != i_State.Banner->BackgroundColor)
    m_BannerBackground->SetColor(i_State.Banner->BackgroundColor);
}

void AdScreens::SyncDebugger(const AdNetwork::StateView& i_State) {
  if (m_DebuggerRoot->ActiveSelf() != i_State.DebuggerVisible) m_DebuggerRoot->SetActive(i_State.DebuggerVisible);
  // A hidden debugger costs no text formatting.
  if (!i_State.DebuggerVisible) return;
  std::string lines = fmt::format("MEDIATION DEBUGGER   (clock {:.1f} s)\nSDK key: {}   initialised: {}\n", i_State.Clock,
                                  i_State.SdkKeySet ? "set" : "missing", i_State.Initialized ? "yes" : "no");
  for (const AdNetwork::UnitView& unit : i_State.Units) {
    // Ready is tested first; a unit whose load failed, or whose ad has been used, reads as empty.
    lines += fmt::format("{} {}: {}\n", unit.Format == eAdFormat::Interstitial ? "Interstitial" : "Rewarded", unit.AdUnit,
                         unit.Ready ? "ready" : (unit.Loading ? "loading" : "empty"));
  }
  if (i_State.Banner) {
    lines += fmt::format("Banner {}: {}{}  placement {}\n", i_State.Banner->AdUnit, i_State.Banner->Loaded ? "loaded" : "loading",
                         i_State.Banner->Visible ? ", shown" : "", i_State.Banner->Placement);
  }
  lines += "Last callbacks:\n";
  for (const std::string& callback : i_State.RecentCallbacks) lines += callback + "\n";
  // The clock is part of the text and is printed to 0.1 s, so even an idle network changes it
  // about ten times a second; frames in between leave the label alone.
  if (m_DebuggerText->GetText() != lines) m_DebuggerText->SetText(lines);
}

void AdScreens::Close() {
  if (!m_Network || !m_ShownImpression || m_Closing) return;
  m_Closing = true;  // one close per ad, however fast the taps come
  m_Network->CloseAd(m_ShownImpression);
  // Hidden at once, without waiting for a sync. Both buttons are switched off, so the format of
  // the ad need not be checked.
  m_InterstitialClose->GetGameObject().SetActive(false);
  m_RewardedClose->GetGameObject().SetActive(false);
}

// Null whenever a close is impossible: no ad is up, one is already closing, or the button is still
// inactive during the countdown or the skip delay.
engine::Button* AdScreens::CloseButton() const {
  if (!IsFullScreenAdShown() || m_Closing) return nullptr;
  Button* button = m_ShownFormat == eAdFormat::Interstitial ? m_InterstitialClose.Get() : m_RewardedClose.Get();
  return button && button->GetGameObject().ActiveInHierarchy() ? button : nullptr;
}

// A null root means Awake has not built the panels yet; that counts as not shown.
bool AdScreens::IsBannerShown() const { return m_BannerRoot && m_BannerRoot->ActiveSelf(); }
bool AdScreens::IsDebuggerShown() const { return m_DebuggerRoot && m_DebuggerRoot->ActiveSelf(); }
// Gives the last text written, even after the video's screen has been hidden.
std::string AdScreens::RewardTimerText() const { return m_RewardedTimer ? m_RewardedTimer->GetText() : std::string(); }

}  // namespace services
