/*
 * Builds the screens around the ads: the banner strip, the cross-promotion window, the countdown
 * before an interstitial, the placeholder ads and the test panel. Each builder makes a canvas with
 * its own sorting order, lays out its parts and stores references to them in the SDK component
 * that drives that layer. BuildAdsInterface runs them inside one activation batch, so components
 * wake fully wired. Its last pass searches the whole world for bottom controls, so it must run
 * after the other interface has been built.
 */
#include "game/ui/ads_interface.h"

#include "game/ui/safe_area.h"
#include "game/ui/ui_kit.h"

#include "sdk/ads/ads_banner_bg_panel.h"
#include "sdk/ads/ads_debug_buttons.h"
#include "sdk/ads/ads_interstitial_preview.h"
#include "sdk/ads/ads_manager.h"
#include "sdk/ads/ads_screens_config.h"
#include "sdk/ads/ads_screens_dummy.h"
#include "sdk/ads/banner_help_manager.h"
#include "sdk/ads/cross_promo_vid.h"
#include "sdk/ads/keep_above_banner.h"
#include "sdk/ads/video_ad_player.h"
#include "sdk/ads/video_texture_image.h"
#include "sdk/ui/extended_button.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"

namespace {

using namespace ui_kit;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Sprite;
using engine::Transform;
using glm::vec2;
using glm::vec4;
using ZandorSDKSlim::UI::ExtendedButton;

// The nearly opaque backdrop behind the countdown and the test panel.
constexpr vec4 k_Dim{0.03f, 0.03f, 0.10f, 0.78f};
constexpr vec4 k_AdInk{0.20f, 0.22f, 0.30f, 1.f};
// Sorting of the ad layers: the cross-promotion sits over the start screen (10) and under the
// result cards (20); the strip, the countdown, the placeholders and the test panel over all.
constexpr int k_CrossPromoOrder = 15, k_BannerOrder = 90, k_CountdownOrder = 95, k_PlaceholderOrder = 100,
              k_TestPanelOrder = 110;

// A still picture for a clip not yet decoded (or undecodable): a saw on a sky gradient.
void StillPicture(RectTransform* i_Rect) {
  Paint(i_Rect, Rounded(18.f, {0.55f, 0.80f, 1.f, 1.f}, {0.25f, 0.55f, 0.95f, 1.f}));
  SawIcon(Centered("Saw", i_Rect, {0.f, 30.f}, {150.f, 150.f}), Palette::Saw);
  // Rect takes two anchors, a pivot, a position and a size. Where the anchors stretch, the size is
  // relative to the parent, so -20 here makes the caption 20 units narrower than the picture.
  Label(Rect("Caption", i_Rect, {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 40.f}, {-20.f, 60.f}), "SAW ARENA", 44.f,
        Palette::White, engine::eTextAnchor::MiddleCenter, 4.f);
}

// An image that shows a video player's frames, over its still picture.
engine::VideoPlayer* VideoScreen(RectTransform* i_Rect, bool i_Tappable, engine::Button** o_Button) {
  // The still picture is created before the video frame, so the frame is drawn over it once it has
  // something to show.
  RectTransform* still = Fill("Still", i_Rect);
  StillPicture(still);
  // Clear until a frame comes: the still picture shows through.
  RectTransform* frameRect = Fill("Video", i_Rect);
  // The last argument decides whether the image catches taps; the cross-promotion wants that, the
  // interstitial's video does not.
  Image* frame = Paint(frameRect, nullptr, Palette::Clear, i_Tappable);
  auto* player = frameRect->GetGameObject().AddComponent<engine::VideoPlayer>();
  auto* show = frameRect->GetGameObject().AddComponent<ZandorSDKSlim::VideoTextureImage>();
  show->Player = player;
  show->Target = frame;
  // A caller that passes no o_Button gets a picture without a button. Otherwise the button sits on
  // the frame itself, so the whole video is the tap area.
  if (o_Button) {
    auto* button = frameRect->GetGameObject().AddComponent<engine::Button>();
    button->SetTargetGraphic(frame);
    *o_Button = button;
  }
  return player;
}

// A plain light strip with a thin edge: the network draws the banner itself on top of it.
void BuildBannerStrip(Transform* i_Root) {
  GameObject* canvas = MakeCanvas("BannerCanvas", i_Root, k_BannerOrder);
  RectTransform* panelRect = Fill("AdsBannerBgPanel", &canvas->GetTransform());
  auto* panel = panelRect->GetGameObject().AddComponent<ZandorSDKSlim::AdsBannerBgPanel>();
  // Anchored along the bottom edge at full width, 150 units high.
  RectTransform* strip = Rect("Strip", panelRect, {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {0.f, 150.f});
  // The strip catches taps, so one that lands beside the banner does not reach a control
  // underneath.
  panel->BannerBgPanelImage = Paint(strip, nullptr, {0.97f, 0.97f, 0.98f, 1.f}, true);
  Paint(Rect("Edge", strip, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {0.f, 4.f}), nullptr, {0.80f, 0.82f, 0.88f, 1.f});
}

// Builds the promotion card with its text, video, play button and close button, then hands the
// settings to the component.
void BuildCrossPromo(Transform* i_Root, const ZandorSDKSlim::CrossPromoSettings& i_Settings) {
  GameObject* canvas = MakeCanvas("CrossPromoCanvas", i_Root, k_CrossPromoOrder);
  // On the left of the start screen, clear of its centre (where a tap starts the level), of the
  // tagline above and of the hint below, even when the banner lifts the hint.
  RectTransform* window = Rect("CrossPromoWindow", &canvas->GetTransform(), {0.f, 0.5f}, {0.f, 0.5f}, {0.5f, 0.5f},
                               {185.f, -150.f}, {330.f, 560.f});
  auto cardSprite = Rounded(40.f, Palette::CardTop, Palette::CardBottom, true);
  Paint(window, cardSprite, Palette::White, true);
  auto* promo = window->GetGameObject().AddComponent<ZandorSDKSlim::CrossPromoVid>();
  promo->m_Parent = window;
  // Shifted left and narrowed to leave room for the close button: the margins come to 28 on the
  // left and 56 on the right, while the button reaches only 38 units into the card.
  promo->m_Promotext = Label(Rect("PromoText", window, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {-14.f, -10.f}, {-84.f, 70.f}),
                             "", 26.f, Palette::Ink);
  // A 9:16 picture (216 by 384) starting 88 below the card's top and ending at 472. The play
  // button's top edge is at 477, so the two stay 5 units apart.
  RectTransform* screen = Rect("VideoScreen", window, {0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -88.f}, {216.f, 384.f});
  // VideoScreen writes through a plain pointer, so the button passes through this local before it
  // is stored in the component.
  engine::Button* videoButton = nullptr;
  promo->m_VideoPlayer = VideoScreen(screen, true, &videoButton);
  promo->m_VideoBtn = videoButton;
  promo->m_PlayBtn = MakeButton("PlayButton", window, {0.f, -232.f}, {250.f, 70.f}, "PLAY",
                                {Palette::GreenTop, Palette::GreenBottom, 40.f});
  RectTransform* closeRect = Rect("CloseButton", window, {1.f, 1.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-6.f, -6.f}, {64.f, 64.f});
  Paint(closeRect, Disc(Palette::GreyTop, Palette::GreyBottom, true), Palette::White, true);
  Label(Fill("X", closeRect), "X", 34.f, Palette::White, engine::eTextAnchor::MiddleCenter, 3.f);
  // This button is put together by hand from a disc and a letter, so its target graphic and click
  // sound are attached here.
  auto* close = closeRect->GetGameObject().AddComponent<engine::Button>();
  close->SetTargetGraphic(closeRect->GetGameObject().GetComponent<Image>());
  AddClickSound(*close);
  promo->m_CloseBtn = close;
  // Last, when the fields the settings may act on are all filled.
  promo->Apply(i_Settings);
}

void BuildCountdown(Transform* i_Root, const ZandorSDKSlim::AdsInterstitialPreviewSettings& i_Settings) {
  GameObject* canvas = MakeCanvas("InterstitialPreviewCanvas", i_Root, k_CountdownOrder);
  // The component sits on the holder and the visible part on a child, Root. Switching Root off
  // hides the countdown while the component stays active and able to bring it back; switching off
  // the holder would stop both.
  RectTransform* holder = Fill("AdsInterstitialPreview", &canvas->GetTransform());
  auto* preview = holder->GetGameObject().AddComponent<ZandorSDKSlim::AdsInterstitialPreview>();
  RectTransform* root = Fill("Root", holder);
  // Covers the whole screen and catches taps, so the game underneath gets none while the countdown
  // shows.
  Paint(root, nullptr, k_Dim, true);
  RectTransform* card = Card("Card", root, {0.f, 40.f}, {640.f, 560.f});
  Ribbon(card, "AD BREAK", Palette::OrangeTop, Palette::OrangeBottom);
  Label(Rect("Caption", card, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -110.f}, {-60.f, 70.f}), "Ad starts in", 52.f,
        Palette::Ink);
  RectTransform* ring = Centered("Ring", card, {0.f, -60.f}, {260.f, 260.f});
  Paint(ring, Disc(Palette::BlueTop, Palette::BlueBottom, true));
  Paint(Fill("Edge", ring), Sprite::Ring(10.f), {1.f, 1.f, 1.f, 0.8f});
  preview->CountText = Label(Fill("Count", ring), "3", 150.f, Palette::White, engine::eTextAnchor::MiddleCenter, 8.f);
  preview->Root = &root->GetGameObject();
  root->GetGameObject().SetActive(false);
  preview->Apply(i_Settings);
  // The ads manager comes from an earlier scene step, so it is looked up rather than passed in.
  // Without one the layer is still built but stays unconnected.
  if (auto* ads = engine::World::Current().FindObjectOfType<ZandorSDKSlim::AdsManager>(true))
    ads->SetAdsInterstitialPreview(preview);
}

// Makes the full-screen page shared by both placeholder ads: a gradient that catches taps, an AD
// badge, a title and a subtitle. The caller adds the middle part and the buttons to the returned
// rect.
RectTransform* PlaceholderScreen(const char* i_Name, Transform* i_Parent, const std::string& i_Title,
                                 const vec4& i_Top, const vec4& i_Bottom) {
  RectTransform* screen = Fill(i_Name, i_Parent);
  Paint(screen, Rounded(0.f, i_Top, i_Bottom), Palette::White, true);
  RectTransform* badge = Rect("AdBadge", screen, {0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {40.f, -k_SafeTop - 10.f}, {120.f, 64.f});
  // The starting position already allows for k_SafeTop; this call ties the badge to the safe area
  // as well, as is done for the title and the subtitle.
  KeepBelowSafeTop(*badge);
  Paint(badge, Sprite::RoundedRect(12.f), {0.98f, 0.78f, 0.20f, 1.f});
  Label(Fill("Text", badge), "AD", 40.f, k_AdInk);
  RectTransform* title = Rect("Title", screen, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -k_SafeTop - 110.f}, {-80.f, 110.f});
  KeepBelowSafeTop(*title);
  Label(title, i_Title, 64.f, Palette::White, engine::eTextAnchor::MiddleCenter, 6.f);
  RectTransform* subtitle = Rect("Subtitle", screen, {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, -k_SafeTop - 200.f}, {-80.f, 70.f});
  KeepBelowSafeTop(*subtitle);
  Label(subtitle, "Test ad: no real ad network is answering", 36.f, {1.f, 1.f, 1.f, 0.85f});
  return screen;
}

// Builds both placeholder pages on one canvas whose component receives the pages and their
// buttons. Neither page is switched off here, so their visibility is left to that component.
void BuildPlaceholders(Transform* i_Root, const ZandorSDKSlim::VideoAdSettings& i_VideoAd, const std::string& i_Url) {
  GameObject* canvas = MakeCanvas("AdsScreensDummyCanvas", i_Root, k_PlaceholderOrder);
  auto* dummy = canvas->AddComponent<ZandorSDKSlim::AdsScreensDummy>();
  Transform* layer = &canvas->GetTransform();

  RectTransform* interstitial = PlaceholderScreen("InterstitialScreen", layer, "Interstitial ad",
                                                  {0.16f, 0.18f, 0.34f, 1.f}, {0.05f, 0.06f, 0.14f, 1.f});
  // The placeholder plays the video ad fetched as base64.
  RectTransform* videoHolder = Centered("VideoAd", interstitial, {0.f, 40.f}, {540.f, 960.f});
  auto* videoAd = videoHolder->GetGameObject().AddComponent<ZandorSDKSlim::VideoAdPlayer>();
  RectTransform* videoFrame = Fill("Frame", videoHolder);
  // No button is requested and taps are off for the picture, so the page is left through the close
  // button below. The video's lower edge is at -440 and the button's top at -625, well apart.
  videoAd->VideoPlayer = VideoScreen(videoFrame, false, nullptr);
  videoAd->VideoAdUrlBase64 = i_Url;
  videoAd->PlayWhenReady = i_VideoAd.PlayWhenReady;
  ExtendedButton* close = MakeButton("InterstitialCloseButton", interstitial, {0.f, -700.f}, {560.f, 150.f}, "CLOSE",
                                     {Palette::BlueTop, Palette::BlueBottom, 64.f});
  dummy->InterstitialScreen = &interstitial->GetGameObject();
  dummy->InterstitialScreenCloseButton = close;

  RectTransform* reward = PlaceholderScreen("RewardVideoScreen", layer, "Rewarded video",
                                            {0.36f, 0.16f, 0.40f, 1.f}, {0.10f, 0.04f, 0.16f, 1.f});
  RectTransform* gift = Centered("Gift", reward, {0.f, 120.f}, {360.f, 360.f});
  Coin(gift);
  Label(Centered("Hint", reward, {0.f, -160.f}, {900.f, 90.f}), "Close to earn the reward", 48.f, Palette::White,
        engine::eTextAnchor::MiddleCenter, 4.f);
  // The two buttons stand for the two outcomes of a rewarded video, closing and failing. At 150
  // high and 180 apart they leave a gap of 30, so one is not easily hit for the other.
  ExtendedButton* rewardClose = MakeButton("RewardVideoCloseButton", reward, {0.f, -520.f}, {600.f, 150.f}, "CLOSE",
                                           {Palette::GreenTop, Palette::GreenBottom, 64.f});
  ExtendedButton* fail = MakeButton("RewardVideoFailButton", reward, {0.f, -700.f}, {600.f, 150.f}, "FAIL",
                                    {Palette::RedTop, Palette::RedBottom, 64.f});
  dummy->RewardVideoScreen = &reward->GetGameObject();
  dummy->RewardVideoScreenCloseButton = rewardClose;
  dummy->RewardVideoScreenFailButton = fail;
}

// Builds the ads test panel and the invisible corner button that belongs to it, and connects
// twelve buttons to the debug component through a table.
void BuildTestPanel(Transform* i_Root) {
  GameObject* canvas = MakeCanvas("AdsDebugCanvas", i_Root, k_TestPanelOrder);
  Transform* layer = &canvas->GetTransform();
  auto* debug = canvas->AddComponent<ZandorSDKSlim::AdsDebugButtons>();
  // The hidden target: the empty top-right corner above the top bar (under a notch or the
  // status bar), so it takes no tap meant for the interface.
  RectTransform* target = Rect("AdsTestTarget", layer, {1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {0.f, 0.f}, {160.f, k_SafeTop});
  // Fully transparent but still a tap target, which is what the button on it needs.
  Image* targetImage = Paint(target, nullptr, Palette::Clear, true);
  auto* targetButton = target->GetGameObject().AddComponent<engine::Button>();
  targetButton->SetTargetGraphic(targetImage);
  debug->HiddenTarget = targetButton;

  RectTransform* panel = Fill("AdsTestPanel", layer);
  Paint(panel, nullptr, k_Dim, true);
  RectTransform* card = Card("Card", panel, {0.f, 0.f}, {900.f, 1560.f});
  Ribbon(card, "ADS TEST PANEL", Palette::BlueTop, Palette::BlueBottom);
  // Slot points at the component's own field, so the loop below can create a button and store it
  // in the right place without a line of code for each one.
  struct Entry {
    const char* Name;
    const char* Label;
    engine::Ref<engine::Button>* Slot;
  };
  const Entry entries[] = {{"ShowBanner", "Show banner", &debug->ShowBannerButton},
                           {"FailBanner", "Fail banner", &debug->FailBannerButton},
                           {"HideBanner", "Hide banner", &debug->HideBannerButton},
                           {"DestroyBanner", "Destroy banner", &debug->DestroyBannerButton},
                           {"LoadInterstitial", "Load interstitial", &debug->LoadInterstitialButton},
                           {"ShowInterstitial", "Show interstitial", &debug->ShowInterstitialButton},
                           {"FailInterstitial", "Fail interstitial", &debug->FailInterstitialButton},
                           {"ShowRewardVideo", "Show rewarded", &debug->ShowRewardVideoButton},
                           {"FailRewardVideo", "Fail rewarded", &debug->FailRewardVideoButton},
                           {"MediationDebugger", "Mediation debugger", &debug->MediationDebuggerButton},
                           {"ToggleDummyAds", "Dummy ads: {0}", &debug->ToggleDummyAdsButton},
                           {"ClosePanel", "Close", &debug->CloseButton}};
  // Two columns of six.
  for (size_t i = 0; i < std::size(entries); ++i) {
    // Even entries go left and odd ones right, with a new row every two. Entry 3 lands at x 205, y
    // 320; the last, entry 11, at x 205, y -480. Columns 410 apart with buttons 390 wide leave a
    // gap of 20.
    const float x = i % 2 == 0 ? -205.f : 205.f;
    const float y = 520.f - static_cast<float>(i / 2) * 200.f;
    // The grey look goes by position, so Close has to stay the last entry; a button added after it
    // would turn grey in its place.
    const bool last = i + 1 == std::size(entries);
    ExtendedButton* button = MakeButton(entries[i].Name, card, {x, y}, {390.f, 150.f}, entries[i].Label,
                                        last ? ButtonLook{Palette::GreyTop, Palette::GreyBottom, 40.f}
                                             : ButtonLook{Palette::OrangeTop, Palette::OrangeBottom, 40.f});
    *entries[i].Slot = button;
    // This caption holds a {0} slot, so its text is handed over along with the button. The entry
    // is recognised by its slot's address, which keeps working if the table is reordered or
    // renamed.
    if (entries[i].Slot == &debug->ToggleDummyAdsButton) debug->ToggleDummyAdsLabel = button->GetComponentInChildren<engine::Text>(true);
  }
  debug->Panel = &panel->GetGameObject();
}

// The interface's bottom controls make room for the banner.
void KeepControlsAboveBanner() {
  // Controls are matched by exact object name and every match is taken, so renaming one without
  // updating the list silently leaves it under the banner. The component check keeps a repeated
  // build from adding a second one.
  for (const char* name : k_KeptAboveBanner)
    for (engine::RectTransform* rect : engine::World::Current().FindObjectsOfType<engine::RectTransform>(true))
      if (rect->GetGameObject().Name() == name && !rect->GetGameObject().GetComponent<ZandorSDKSlim::KeepAboveBanner>())
        rect->GetGameObject().AddComponent<ZandorSDKSlim::KeepAboveBanner>();
}

}  // namespace

engine::GameObject* BuildAdsInterface(engine::Transform* i_Parent) {
  const ZandorSDKSlim::AdsScreensConfig* config = ZandorSDKSlim::AdsScreensConfig::Instance();
  // Without the configuration nothing is created and the caller gets null.
  if (!config) return nullptr;
  // Created only if none exists yet, and before the batch opens, so it is not held back with the
  // layers.
  if (ZandorSDKSlim::BannerHelpManager::IsInstanceNull())
    engine::GameObject::Create("BannerHelpManager", i_Parent)->AddComponent<ZandorSDKSlim::BannerHelpManager>();
  engine::World& world = engine::World::Current();
  // Everything wakes once it is whole, with its references in place.
  world.BeginActivationBatch();
  GameObject* root = GameObject::Create("AdsInterface", i_Parent);
  Transform* layer = &root->GetTransform();
  BuildBannerStrip(layer);
  BuildCrossPromo(layer, config->CrossPromo);
  BuildCountdown(layer, config->InterstitialPreview);
  BuildPlaceholders(layer, config->VideoAd, config->VideoAdUrl());
  BuildTestPanel(layer);
  // Still inside the batch, but it also reaches controls outside this root. The main scene
  // therefore runs this step after the in-game interface and the shell screens.
  KeepControlsAboveBanner();
  world.EndActivationBatch();
  return root;
}
