// The banner's height rule, the help manager's view of it, the strip behind it and the
// interface elements that keep above it.
#include "sdk/ads/ads_banner_bg_panel.h"
#include "sdk/ads/ads_manager_base.h"
#include "sdk/ads/banner_help_manager.h"
#include "sdk/ads/banner_size.h"
#include "sdk/ads/keep_above_banner.h"
#include "tests/sdk/core/sdk_fixture.h"

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

namespace {

using namespace ZandorSDKSlim;

TEST(BannerHeight, FollowsTheScreenDensityAndHeight) {
  // Dpi and Height describe the screen, with Height in pixels. Expected is the strip's height in
  // whole pixels.
  struct Case {
    float Dpi;
    int Height;
    int Expected;
  };
  // Scale is Dpi / 160, and Height / scale picks the base: up to 400 gives 32, up to 720 gives 50,
  // above that 90. The result is base × scale, so 480 dpi and 2340 px give scale 3, 780 units, and
  // 90 × 3 = 270. The rows at 400, 401, 720 and 721 pin both edges.
  const Case cases[] = {
      {320.f, 1920, 180},  // scale 2, a tall screen: 90 × 2
      {160.f, 600, 50},    {160.f, 400, 32}, {160.f, 401, 50}, {160.f, 720, 50}, {160.f, 721, 90},
      {480.f, 2340, 270},
      {40.f, 200, 22},     // 22.5: halves go to the even neighbour
      {120.f, 600, 68},    // 67.5
      {0.f, 1920, 0},      // an unknown density shows no strip rather than dividing by it
      {320.f, 0, 0},       {-160.f, 600, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(BannerHeightPixels(c.Dpi, c.Height), c.Expected) << c.Dpi << " dpi, " << c.Height;
}

// Tests raise the ads manager's static events themselves, so no network or ads manager object is
// needed. Help and the canvas are created anew for each test.
class BannerTest : public ZandorSDKSlim::testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // At 320 dpi and 1920 px high the banner is 180 px, the number that the expected sizes below
    // are worked from.
    engine::Screen::SetSize(1080, 1920, 320.f);
    Help = engine::GameObject::Create("BannerHelp")->AddComponent<BannerHelpManager>();
    CanvasObject = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    Canvas = CanvasObject->AddComponent<engine::Canvas>();
    World->Frames(1);
  }
  // The banner is hidden first, while the listeners still exist, because its state is reached
  // through static members that outlive the test.
  void TearDown() override {
    HideBanner();
    engine::Screen::Reset();
    SdkTest::TearDown();
  }
  // What the network does for a shown banner: the global record first, then the manager's event.
  static void ShowBanner() {
    AdsManagerBase::BannerEventsGlobal.OnShown();
    AdsManagerBase::OnBannerShown.Raise();
  }
  static void HideBanner() {
    AdsManagerBase::BannerEventsGlobal.OnHidden();
    AdsManagerBase::OnBannerHidden.Raise();
  }
  // Raises the failure on the global record alone, with no hidden event after it, so listeners
  // have to take the banner away on the failure itself.
  static void FailBanner() { AdsManagerBase::BannerEventsGlobal.OnFailed(IAdNetworkError(100, "banner_android")); }
  engine::RectTransform& CanvasRect() const { return Canvas->GetRectTransform(); }

  BannerHelpManager* Help = nullptr;
  engine::GameObject* CanvasObject = nullptr;
  engine::Canvas* Canvas = nullptr;
};

// The size is the pixel height divided by the canvas scale: 180 px at scale 0.5 is 360 units.
TEST_F(BannerTest, BannerSizeIsInTheCanvasUnitsWhileOneShows) {
  EXPECT_EQ(Help->GetBannerSize(CanvasRect()), 0.f);
  ShowBanner();
  EXPECT_TRUE(Help->IsHaveBanner());
  CanvasRect().SetLocalScale({0.5f, 0.5f, 1.f});
  EXPECT_FLOAT_EQ(Help->GetBannerSize(CanvasRect()), 360.f);
  // A zero scale cannot be divided by; the answer must be 0 rather than infinity.
  CanvasRect().SetLocalScale({0.f, 0.f, 1.f});
  EXPECT_EQ(Help->GetBannerSize(CanvasRect()), 0.f) << "a collapsed canvas";
  // The scale is restored before hiding, so that the last zero comes from the missing banner and
  // not from the collapsed canvas.
  CanvasRect().SetLocalScale({1.f, 1.f, 1.f});
  HideBanner();
  EXPECT_EQ(Help->GetBannerSize(CanvasRect()), 0.f);
}

TEST_F(BannerTest, FailedLoadLeavesNoBannerOnScreen) {
  ShowBanner();  // the network reports Shown at once, before the load is known to fail
  FailBanner();
  EXPECT_FALSE(Help->IsHaveBanner());
  EXPECT_EQ(Help->GetBannerSize(CanvasRect()), 0.f);
}

// Follows the strip through show, rotation, failure and hide, counting its update notices so that
// needless resizes are caught too.
TEST_F(BannerTest, StripShowsSizedBehindTheBannerAndFollowsTheScreen) {
  engine::GameObject* panelObject = engine::GameObject::CreateWith<engine::RectTransform>("Panel", &CanvasObject->GetTransform());
  engine::GameObject* strip = engine::GameObject::CreateWith<engine::RectTransform>("Strip", &panelObject->GetTransform());
  auto& stripRect = static_cast<engine::RectTransform&>(strip->GetTransform());
  // Both anchors lie on the bottom edge, so the height is the size delta's y alone. It starts at
  // 10, which no expected height equals.
  stripRect.SetAnchors({0.f, 0.f}, {1.f, 0.f});
  stripRect.SetSizeDelta({0.f, 10.f});
  auto* image = strip->AddComponent<engine::Image>();
  panelObject->SetActive(false);
  auto* panel = panelObject->AddComponent<AdsBannerBgPanel>();
  panel->BannerBgPanelImage = image;
  panelObject->SetActive(true);
  int updates = 0;
  // The listener list is static and the lambda refers to a local counter, so the connection is
  // scoped to end with the test.
  engine::ScopedConnection listen(AdsBannerBgPanel::StateUpdatedListeners, [&](AdsBannerBgPanel&) { ++updates; });
  World->Frames(1);
  EXPECT_FALSE(strip->ActiveSelf()) << "hidden until a banner shows";
  EXPECT_EQ(panel->GetHeight(), 0.f);

  ShowBanner();
  EXPECT_TRUE(strip->ActiveSelf());
  EXPECT_FLOAT_EQ(stripRect.Size().y, 180.f);
  // ShowBanner raises two events, yet the strip must report a single update.
  EXPECT_EQ(updates, 1);

  EXPECT_GT(panel->GetHeight(), 0.f);

  // Turned to landscape: resized once, at the first frame with the new size (1080 px high at
  // scale 2 is between 800 and 1440: the middle base, 50 × 2).
  engine::Screen::SetSize(1920, 1080, 320.f);
  World->Frames(1);
  EXPECT_FLOAT_EQ(stripRect.Size().y, 100.f);
  EXPECT_EQ(updates, 2);
  // Three frames at an unchanged size must add no update: the strip compares with the last size
  // instead of resizing each frame.
  World->Frames(3);
  EXPECT_EQ(updates, 2);
  engine::Screen::SetSize(1080, 1920, 320.f);
  World->Frames(1);
  EXPECT_FLOAT_EQ(stripRect.Size().y, 180.f);

  // A failed load takes the strip away again; so does a hide.
  FailBanner();
  EXPECT_FALSE(strip->ActiveSelf());
  EXPECT_FALSE(panel->IsBannerShown());
  EXPECT_EQ(panel->GetHeight(), 0.f);
  ShowBanner();
  HideBanner();
  EXPECT_FALSE(strip->ActiveSelf());
}

// Covers the two layouts that need different handling: an element anchored to a point is moved up,
// while a stretched one has its bottom edge raised.
TEST_F(BannerTest, KeptElementsRiseWhileTheBannerShowsAndComeBack) {
  auto make = [&](const char* i_Name, glm::vec2 i_AnchorMin, glm::vec2 i_AnchorMax) {
    engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>(i_Name, &CanvasObject->GetTransform());
    auto& rect = static_cast<engine::RectTransform&>(object->GetTransform());
    rect.SetAnchors(i_AnchorMin, i_AnchorMax);
    // With equal anchors the size delta is the size itself, 200 × 100. With stretched anchors it
    // is the difference from the parent's size, so zero fills the canvas.
    rect.SetSizeDelta(i_AnchorMin == i_AnchorMax ? glm::vec2(200.f, 100.f) : glm::vec2(0.f, 0.f));
    rect.SetAnchoredPosition(i_AnchorMin == i_AnchorMax ? glm::vec2(0.f, 300.f) : glm::vec2(0.f, 0.f));
    object->AddComponent<KeepAboveBanner>();
    return &rect;
  };
  engine::RectTransform* button = make("Button", {0.5f, 0.f}, {0.5f, 0.f});
  engine::RectTransform* surface = make("Surface", {0.f, 0.f}, {1.f, 1.f});
  // Half scale makes the 180 px banner 360 canvas units, so a rise given in pixels by mistake
  // would show.
  CanvasRect().SetLocalScale({0.5f, 0.5f, 1.f});
  World->Frames(1);
  ShowBanner();
  World->Frames(1);
  EXPECT_FLOAT_EQ(button->AnchoredPosition().y, 300.f + 360.f);
  // The bottom edge rises by 360 while the top offset stays at 0, so the surface shrinks to fit
  // above the banner instead of sliding off the top.
  EXPECT_FLOAT_EQ(surface->OffsetMin().y, 360.f);
  EXPECT_FLOAT_EQ(surface->OffsetMax().y, 0.f);
  World->Frames(2);
  EXPECT_FLOAT_EQ(button->AnchoredPosition().y, 660.f) << "raised once, not every frame";
  HideBanner();
  World->Frames(1);
  // The rise is undone exactly, back to the authored 300, so repeated banners do not make the
  // element drift.
  EXPECT_FLOAT_EQ(button->AnchoredPosition().y, 300.f);
  EXPECT_FLOAT_EQ(surface->OffsetMin().y, 0.f);
  CanvasRect().SetLocalScale({1.f, 1.f, 1.f});
}

}  // namespace
