/*
 * Checks text from font metrics up to finished glyph quads. Expected widths are measured with the
 * same default fonts that the text component draws with, so the tests compare layout against the
 * font instead of against fixed pixel numbers. Layout questions such as line count, preferred size
 * and fitted size are asked of the component directly. Only the alignment test builds a mesh, to
 * see where the glyphs land and which colours they carry.
 */
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

class TextTest : public UiTest {
 protected:
  Text* MakeText(const std::string& i_Value, glm::vec2 i_Size, float i_FontSize = 40.0f) {
    // The canvas is made on first use, so tests that only question a font create none. Later calls
    // add to the same canvas.
    if (!m_Canvas) m_Canvas = MakeCanvas();
    // Zero anchors and pivot put the rectangle's lower left corner at (100, 100), the origin that
    // the alignment checks count from.
    RectTransform* rect = MakeRect("text", m_Canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, i_Size);
    auto* text = rect->GetGameObject().AddComponent<Text>();
    text->SetFontSize(i_FontSize);
    text->SetText(i_Value);
    return text;
  }
  // Quads of one element as its canvas builds them, in canvas order.
  UiMeshBuilder Build() {
    UiMeshBuilder mesh;
    // m_Canvas is null until MakeText has run, so a test must call that before Build.
    Ui().BuildCanvas(*m_Canvas, mesh);
    return mesh;
  }
  Canvas* m_Canvas = nullptr;
};

TEST_F(TextTest, TheDefaultFontIsInstalled) {
  ASSERT_NE(Font::Default(), nullptr) << "fonts-dejavu-core: " << Font::k_DefaultPath;
  ASSERT_NE(Font::DefaultBold(), nullptr);
  EXPECT_GT(Font::Default()->Ascent(100), 80.0f);
  // Descent is negative because it lies below the baseline; a line's height is therefore ascent
  // minus descent.
  EXPECT_LT(Font::Default()->Descent(100), 0.0f);
}

TEST_F(TextTest, MeasurementGrowsWithLengthAndSizeAndBoldIsWider) {
  const Font& font = *Font::Default();
  const float one = font.MeasureWidth("8", 100);
  EXPECT_NEAR(font.MeasureWidth("88", 100), 2 * one, 0.01f) << "digits have one advance";
  EXPECT_NEAR(font.MeasureWidth("8", 50), one / 2, 0.01f) << "widths scale with the size";
  EXPECT_GT(Font::DefaultBold()->MeasureWidth("Level 12", 40), font.MeasureWidth("Level 12", 40));
  EXPECT_EQ(font.MeasureWidth("", 40), 0.0f);

  Text* text = MakeText("Level 12", {1000, 100});
  EXPECT_NEAR(text->PreferredWidth(), font.MeasureWidth("Level 12", 40), 0.01f);
  EXPECT_NEAR(text->PreferredHeight(), font.Ascent(40) - font.Descent(40), 0.01f);
  text->SetText("<b>Level</b> <color=#FF0000>12</color>");
  // The space stands outside the bold tag, so it is measured with the regular font together with
  // "12".
  EXPECT_NEAR(text->PreferredWidth(), Font::DefaultBold()->MeasureWidth("Level", 40) + font.MeasureWidth(" 12", 40), 0.5f)
      << "tags take no room";
}

TEST_F(TextTest, LongTextWrapsAtSpacesAndTruncatesToTheRectangle) {
  // One spare unit keeps rounding from pushing "to" onto the next line.
  const float lineWidth = Font::Default()->MeasureWidth("Tap to", 40) + 1.0f;
  Text* text = MakeText("Tap to start the level", {lineWidth, 1000});
  EXPECT_EQ(text->LineCount(), 4);  // "Tap to" / "start" / "the" / "level" or similar
  EXPECT_GT(text->PreferredHeight(), 3 * Font::Default()->LineHeight(40));
  // "Tap to" fits this width, so the second line can come only from the newline.
  text->SetText("Tap\nto");
  EXPECT_EQ(text->LineCount(), 2) << "explicit breaks";
  text->SetText("Tap to start the level");
  text->SetHorizontalOverflow(Text::eHorizontalOverflow::Overflow);
  EXPECT_EQ(text->LineCount(), 1);
  // Wrapping has to be back on before the height shrinks: with overflow the text is already one
  // line, and the check below would prove nothing.
  text->SetHorizontalOverflow(Text::eHorizontalOverflow::Wrap);
  // A height of 60 has room for one line at size 40 but not for two.
  static_cast<RectTransform&>(text->GetTransform()).SetSizeDelta({lineWidth, 60});
  EXPECT_EQ(text->LineCount(), 1) << "only lines that fit show";
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
  Text* text = MakeText("12345", {300, 400}, 400.0f);
  text->SetBestFit(true, 10, 400);
  const float size = text->ResolvedFontSize();
  const Font& font = *Font::Default();
  // These two checks bracket the result: the chosen size fits the width of 300 and the next whole
  // size does not.
  EXPECT_LE(font.MeasureWidth("12345", size), 300.0f);
  EXPECT_GT(font.MeasureWidth("12345", size + 1), 300.0f) << "one size up would not fit";
  EXPECT_EQ(text->LineCount(), 1);
}

TEST_F(TextTest, AlignmentPlacesGlyphsInTheRectangleAndRichTextColoursThem) {
  Text* text = MakeText("<color=#FF0000>A</color>B", {600, 200}, 50.0f);
  text->SetColor({0, 0, 1, 1});
  text->SetOutlineWidth(3.0f);
  text->SetAlignment(eTextAnchor::MiddleCenter);
  UiMeshBuilder mesh = Build();
  // Tags produce no quads, so A owns vertices 0 to 3 and B starts at vertex 4.
  ASSERT_EQ(mesh.QuadCount(), 2u);
  const auto& v = mesh.Vertices();
  EXPECT_EQ(v[0].Color, UiMeshBuilder::PackPremultiplied({1, 0, 0, 1})) << "tagged glyph";
  EXPECT_EQ(v[4].Color, UiMeshBuilder::PackPremultiplied({0, 0, 1, 1})) << "untagged glyph keeps the text colour";
  EXPECT_GT(v[0].Style.y, 0.0f) << "outline width reaches the shader";
  // Centred: the glyph block's middle is near the rectangle's middle (100 + 300, 100 + 100).
  float minX = 1e9f, maxX = -1e9f;
  for (const UiVertex& x : v) minX = std::min(minX, x.Position.x), maxX = std::max(maxX, x.Position.x);
  EXPECT_NEAR((minX + maxX) / 2, 400.0f, 6.0f);

  text->SetAlignment(eTextAnchor::LowerRight);
  mesh = Build();
  maxX = -1e9f;
  for (const UiVertex& x : mesh.Vertices()) maxX = std::max(maxX, x.Position.x);
  // The rectangle starts at 100 and is 600 wide, so its right edge is at 700.
  EXPECT_NEAR(maxX, 700.0f, 8.0f) << "right edge (field margin included)";
}

TEST_F(TextTest, UnknownTagsAndBrokenUtf8AreShownNotDropped) {
  Text* text = MakeText("a<i>b", {2000, 100});
  // The font measures the string literally, so equal widths mean that the unknown tag was laid out
  // as ordinary characters.
  EXPECT_NEAR(text->PreferredWidth(), Font::Default()->MeasureWidth("a<i>b", 40), 0.5f);
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xff
  // escape.
  text->SetText("a\xff" "b");
  // The bytes EF BF BD encode U+FFFD, the replacement character: one bad byte shows as one such
  // character.
  EXPECT_NEAR(text->PreferredWidth(), Font::Default()->MeasureWidth("a\xef\xbf\xbd" "b", 40), 0.5f);
}

}  // namespace
}  // namespace engine::testing
