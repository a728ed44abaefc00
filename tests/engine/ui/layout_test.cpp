/*
 * Checks where rectangles land on screen against values worked out by hand, in pixels with the
 * origin at the bottom left and y upwards. The canvas scale is tested first as a pure function,
 * then a table of anchor settings is run on two screen heights at scale 1, where units equal
 * pixels. The remaining tests change something after the layout exists, such as screen size,
 * parent size, position, parent, scale or rotation, and read the rectangles again. Apart from the
 * screen resize, they read results without running a frame in between.
 */
#include "tests/engine/ui/ui_fixture.h"

#include <cmath>

namespace engine::testing {
namespace {

// A hundredth of a pixel: room for float rounding, far below a visible shift.
constexpr float k_Eps = 0.01f;

// The edges are compared one by one with non-fatal checks, so a failure shows which edge is off
// and the remaining table cases still run.
void ExpectRect(const UiRect& i_Actual, const UiRect& i_Expected, const std::string& i_What) {
  EXPECT_NEAR(i_Actual.Min.x, i_Expected.Min.x, k_Eps) << i_What;
  EXPECT_NEAR(i_Actual.Min.y, i_Expected.Min.y, k_Eps) << i_What;
  EXPECT_NEAR(i_Actual.Max.x, i_Expected.Max.x, k_Eps) << i_What;
  EXPECT_NEAR(i_Actual.Max.y, i_Expected.Max.y, k_Eps) << i_What;
}

// The scale is (width / 1080)^(1 − match) × (height / 1920)^match. For 540×1920 at match 0.5 that
// is 0.5^0.5 × 1^0.5, about 0.707, where a plain average of the two ratios would give 0.75.
TEST(CanvasScalerTest, MatchBlendsWidthAndHeightLogarithmically) {
  const glm::vec2 reference{1080, 1920};
  struct Case {
    glm::vec2 Screen;
    float Match;
    float Expected;
  };
  const Case cases[] = {
      {{1080, 1920}, 0.0f, 1.0f},
      {{1080, 1920}, 1.0f, 1.0f},
      {{1080, 2340}, 0.0f, 1.0f},
      {{1080, 2340}, 1.0f, 2340.0f / 1920.0f},
      {{1080, 2340}, 0.5f, std::sqrt(2340.0f / 1920.0f)},
      {{540, 1920}, 0.5f, std::sqrt(0.5f)},             // half as wide: 2^(−0.5)
      {{2160, 1920}, 0.5f, std::sqrt(2.0f)},            // twice as wide, as tall: √2
      {{720, 1280}, 0.25f, 720.0f / 1080.0f},           // same aspect: every match agrees
      {{1080, 1920}, 7.0f, 1.0f},                       // out of range clamps
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CanvasScaler::ScaleForScreen(c.Screen, reference, c.Match), c.Expected, 1e-5f)
        << c.Screen.x << "x" << c.Screen.y << " match " << c.Match;
}

struct LayoutCase {
  const char* Name;
  // Position places the pivot relative to the anchors, and SizeDelta is added to the distance
  // between them. For "top-left, centre pivot" at height 1920 the anchor is (0, 1920), the pivot
  // lands on (100, 1820), and a size of 100 gives x 50 to 150 and y 1770 to 1870. For "full
  // stretch with margins" the width is 1080 − 40 = 1040, centred on 540, so x runs from 20 to
  // 1060.
  glm::vec2 AnchorMin, AnchorMax, Pivot, Position, SizeDelta;
  UiRect Expected1920;  // screen pixels at 1080×1920
  UiRect Expected2340;  // at 1080×2340, match 0 (scale 1: the canvas is 1080×2340 units)
};

// Hand-computed: a canvas of 1080 units wide; heights 1920 and 2340.
const LayoutCase k_Layouts[] = {
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
     {{440, 910}, {640, 1010}}, {{440, 1120}, {640, 1220}}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50},
     {{20, 30}, {120, 80}}, {{20, 30}, {120, 80}}},
    {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {300, 120},
     {{770, 1780}, {1070, 1900}}, {{770, 2200}, {1070, 2320}}},
    {"top-left, centre pivot", {0, 1}, {0, 1}, {0.5f, 0.5f}, {100, -100}, {100, 100},
     {{50, 1770}, {150, 1870}}, {{50, 2190}, {150, 2290}}},
    {"full stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60},
     {{20, 30}, {1060, 1890}}, {{20, 30}, {1060, 2310}}},
    {"top band stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150},
     {{0, 1770}, {1080, 1920}}, {{0, 2190}, {1080, 2340}}},
    {"bottom half", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0},
     {{0, 0}, {1080, 960}}, {{0, 0}, {1080, 1170}}},
};

class LayoutTest : public UiTest, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  // The screen size goes in through the base constructor, so it is set before the test body makes
  // its canvas.
  LayoutTest() : UiTest(GetParam().x, GetParam().y) {}
};

TEST_P(LayoutTest, AnchoredRectanglesLandOnTheExpectedPixels) {
  Canvas* canvas = MakeCanvas();
  // The expected values are in pixels and the inputs in canvas units; the table holds just while
  // the scale is 1, so nothing below is worth running otherwise.
  ASSERT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
  for (const LayoutCase& c : k_Layouts) {
    RectTransform* rect = MakeRect(c.Name, canvas->GetTransform(), c.AnchorMin, c.AnchorMax, c.Pivot, c.Position, c.SizeDelta);
    // Any height other than 1920 is compared with the 2340 column, so a further screen size needs
    // its own column and choice here.
    ExpectRect(rect->WorldRect(), GetParam().y == 1920 ? c.Expected1920 : c.Expected2340, c.Name);
  }
}

// The height alone names each instance, so two screens of equal height would produce duplicate
// test names.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest, ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(1080, 2340)),
                         [](const auto& i_Info) { return std::to_string(i_Info.param.y); });

TEST_F(UiTest, MatchingHeightScalesEveryRectangleOnATallScreen) {
  Screen::SetSize(1080, 2340, 320.0f);
  Canvas* canvas = MakeCanvas("Canvas", 0, 1.0f);
  // s is 1.21875, which makes the canvas about 886 units wide.
  const float s = 2340.0f / 1920.0f;
  ASSERT_NEAR(canvas->ScaleFactor(), s, 1e-5f);
  // The canvas is 1080/s units wide and 1920 tall.
  EXPECT_NEAR(canvas->GetRectTransform().Size().x, 1080.0f / s, 1e-3f);
  EXPECT_NEAR(canvas->GetRectTransform().Size().y, 1920.0f, 1e-3f);
  RectTransform* corner = MakeRect("corner", canvas->GetTransform(), {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100});
  // The right edge is 10 units in from the screen edge and the left edge 110 units, each scaled:
  // 1080 − 12.19 = 1067.81 and 1080 − 134.06 = 945.94.
  ExpectRect(corner->WorldRect(), {{1080 - 110 * s, 10 * s}, {1080 - 10 * s, 110 * s}}, "bottom-right");
  // Its world position is the pivot in pixels.
  EXPECT_NEAR(corner->Position().x, 1080 - 10 * s, k_Eps);
  EXPECT_NEAR(corner->Position().y, 10 * s, k_Eps);
}

TEST_F(UiTest, AScreenResizeRelaysTheTreeAtTheNextFrame) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("panel", canvas->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Nested below the stretched panel, so the resize has to pass through two levels: the panel's
  // top moves to 2340, and this rectangle hangs 10 below it, from 2230 to 2330.
  RectTransform* top = MakeRect("top", *panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 100});
  Screen::SetSize(1080, 2340, 320.0f);
  m_World.Frames(1);
  ExpectRect(panel->WorldRect(), {{0, 0}, {1080, 2340}}, "panel");
  ExpectRect(top->WorldRect(), {{490, 2230}, {590, 2330}}, "top");
}

TEST_F(UiTest, ASizeChangeMovesChildrenAnchoredToTheEdges) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("panel", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
  RectTransform* badge = MakeRect("badge", *panel, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
  RectTransform* fill = MakeRect("fill", *panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  // The panel now covers (100, 100) to (700, 400). The badge keeps its corner on (700, 400), and
  // the fill is 20 smaller than the panel both ways, a margin of 10 per side.
  panel->SetSizeDelta({600, 300});
  ExpectRect(badge->WorldRect(), {{650, 350}, {700, 400}}, "badge follows the corner");
  ExpectRect(fill->WorldRect(), {{110, 110}, {690, 390}}, "stretched child follows both edges");
  // Changes the width alone; the stretched child follows at once, 200 − 20 = 180.
  panel->SetSizeWithCurrentAnchors(eRectAxis::Horizontal, 200);
  EXPECT_FLOAT_EQ(panel->Size().x, 200);
  EXPECT_FLOAT_EQ(fill->Size().x, 180);
}

TEST_F(UiTest, WritingTheWorldPositionIsReadBackAsTheAnchoredPosition) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rect = MakeRect("r", canvas->GetTransform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  // The anchor is the canvas corner and a unit is a pixel here, so the anchored position must
  // equal the world position of the pivot.
  rect->SetPosition({300, 400, 0});  // as a tween of the world position does
  EXPECT_NEAR(rect->AnchoredPosition().x, 300, k_Eps);
  EXPECT_NEAR(rect->AnchoredPosition().y, 400, k_Eps);
  // A later size change keeps that place.
  rect->SetSizeDelta({50, 50});
  EXPECT_NEAR(rect->Position().x, 300, k_Eps);
}

TEST_F(UiTest, ReparentingKeepsTheWorldPoseOrTheAnchoredValuesAsAsked) {
  Canvas* canvas = MakeCanvas();
  RectTransform* a = MakeRect("a", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {500, 500});
  RectTransform* b = MakeRect("b", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {600, 800}, {300, 300});
  RectTransform* item = MakeRect("item", *a, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {40, 40});

  // The world corner stays at 100 + 10 = 110; measured from the new parent's corner at 600 that is
  // 110 − 600 = −490.
  item->SetParent(b, true);
  EXPECT_NEAR(item->WorldRect().Min.x, 110, k_Eps);
  EXPECT_NEAR(item->AnchoredPosition().x, -490, k_Eps);

  item->SetParent(a, false);
  // The first move left −490 as the anchored value and false preserves it, so the starting
  // position is set again before the second half.
  item->SetAnchoredPosition({10, 20});
  item->SetParent(b, false);
  EXPECT_NEAR(item->AnchoredPosition().x, 10, k_Eps);
  ExpectRect(item->WorldRect(), {{610, 820}, {650, 860}}, "anchored values kept under the new parent");
}

TEST_F(UiTest, ANewRectangleIsLaidOutInItsParentBeforeAnySetter) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("panel", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400});
  // Created without the fixture's helper, so no setter has run. The panel covers 100 to 500, its
  // centre is 300, and a 100-unit square around it gives 250 to 350.
  GameObject* child = GameObject::CreateWith<RectTransform>("child", panel);
  // Default: centred anchors and pivot, 100 × 100, in a parent whose pivot is its corner.
  ExpectRect(static_cast<RectTransform&>(child->GetTransform()).WorldRect(), {{250, 250}, {350, 350}}, "child");
}

TEST_F(UiTest, ScaleAndRotationApplyAboutThePivot) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rect = MakeRect("r", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
  rect->SetLocalScale({2, 2, 1});
  ExpectRect(rect->WorldRect(), {{100, 100}, {500, 300}}, "scaled from the bottom-left pivot");
  // Scale is reset so that the rotation is checked alone.
  rect->SetLocalScale({1, 1, 1});
  // A positive angle turns counterclockwise: the 200-unit width now points up from (100, 100) and
  // the 100-unit height points left, giving x 0 to 100 and y 100 to 300.
  rect->SetLocalEulerAngles({0, 0, 90});
  ExpectRect(rect->WorldRect(), {{0, 100}, {100, 300}}, "turned a quarter about the pivot");
  EXPECT_TRUE(rect->ContainsScreenPoint({50, 250}));
  // This point was inside before the turn, so the hit test must take the rotation into account.
  EXPECT_FALSE(rect->ContainsScreenPoint({150, 150}));
}

}  // namespace
}  // namespace engine::testing
