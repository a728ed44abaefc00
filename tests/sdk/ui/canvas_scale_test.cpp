/*
 * Checks how a screen's aspect ratio, width divided by height, becomes the canvas scaler's
 * width-or-height match. The formula is tested alone first, then through two components that apply
 * it: one writes the match a single time at its first frame, the other writes it again when the
 * screen size changes. Each component test sets a screen size, runs frames and reads the match
 * from the shared root scaler.
 */
#include "sdk/ui/canvas_scale_updater.h"
#include "tests/sdk/ui/ui_fixture.h"

#include "engine/platform/screen.h"

namespace ZandorSDKSlim::UI {
namespace {

using testing::UiToolkitTest;

// The three bounds of the curve: the match is 0 up to k_Min, 0.5 at k_Max and 1 from k_Ipad on,
// with straight lines between. Halfway from k_Max to k_Ipad, at about 0.656, it is 0.75.
constexpr float k_Min = 0.4618227f;
constexpr float k_Max = 0.5622189f;
constexpr float k_Ipad = 0.75f;

TEST(AspectMatchTest, TallPhonesMatchWidthSixteenByNineSitsHalfWayTabletsMatchHeight) {
  struct Row {
    float Aspect;
    float Match;
  };
  const Row rows[] = {
      {0.40f, 0.f},   {k_Min, 0.f},   {(k_Min + k_Max) / 2.f, 0.25f},
      {k_Max, 0.5f},  {(k_Max + k_Ipad) / 2.f, 0.75f},
      {k_Ipad, 1.f},  {1.2f, 1.f},
  };
  for (const Row& row : rows)
    EXPECT_NEAR(AspectCanvasScalerBase::MatchForAspect(row.Aspect, k_Min, k_Max, k_Ipad), row.Match, 1e-5f)
        << "aspect " << row.Aspect;
  // A collapsed range is a step, never a division by zero.
  EXPECT_EQ(AspectCanvasScalerBase::MatchForAspect(0.4f, 0.5f, 0.5f, 0.5f), 0.f);
  // With all three bounds equal, the exact value gives the middle result, 0.5, between 0 below it
  // and 1 above it.
  EXPECT_EQ(AspectCanvasScalerBase::MatchForAspect(0.5f, 0.5f, 0.5f, 0.5f), 0.5f);
  EXPECT_EQ(AspectCanvasScalerBase::MatchForAspect(0.6f, 0.5f, 0.5f, 0.5f), 1.f);
}

TEST_F(UiToolkitTest, CanvasScaleUpdaterAppliesItsDefaultsOnceAtItsFirstFrame) {
  engine::Screen::SetSize(1080, 2340, 420.f);
  auto* updater = RootScaler->GetGameObject().AddComponent<CanvasScaleUpdater>();
  EXPECT_FLOAT_EQ(updater->m_MinAspect, k_Min);
  EXPECT_FLOAT_EQ(updater->m_MaxAspect, k_Max);
  EXPECT_FLOAT_EQ(updater->m_MaxAspectIpad, k_Ipad);
  // A value the updater would not produce here, so the 0 read later must be its own. 1080 / 2340
  // is about 0.4615, just under k_Min.
  RootScaler->SetMatchWidthOrHeight(0.7f);
  Frames(1);
  EXPECT_EQ(updater->m_CanvasScaler.Get(), RootScaler) << "takes the scaler on its object";
  EXPECT_FLOAT_EQ(RootScaler->MatchWidthOrHeight(), 0.f);
  EXPECT_EQ(updater->m_LastWidth, 1080);
  EXPECT_EQ(updater->m_LastHeight, 2340);

  // 1536 / 2048 is 0.75, which would give a match of 1 if the updater ran again.
  engine::Screen::SetSize(1536, 2048, 264.f);
  Frames(2);
  EXPECT_FLOAT_EQ(RootScaler->MatchWidthOrHeight(), 0.f) << "only once";
}

TEST_F(UiToolkitTest, DynamicCanvasScalerFollowsEveryScreenChange) {
  auto* dynamic = RootScaler->GetGameObject().AddComponent<DynamicCanvasScaler>();
  dynamic->m_CanvasScaler = RootScaler;
  dynamic->m_MinAspect = k_Min;
  dynamic->m_MaxAspect = k_Max;
  dynamic->m_MaxAspectIpad = k_Ipad;
  engine::Screen::SetSize(1536, 2048, 264.f);  // 3:4
  Frames(1);
  EXPECT_FLOAT_EQ(RootScaler->MatchWidthOrHeight(), 1.f);
  engine::Screen::SetSize(1080, 2340, 420.f);
  Frames(1);
  EXPECT_FLOAT_EQ(RootScaler->MatchWidthOrHeight(), 0.f);
  // An unchanged size leaves a match set by someone else alone.
  RootScaler->SetMatchWidthOrHeight(0.3f);
  Frames(1);
  EXPECT_FLOAT_EQ(RootScaler->MatchWidthOrHeight(), 0.3f);
}

}  // namespace
}  // namespace ZandorSDKSlim::UI
