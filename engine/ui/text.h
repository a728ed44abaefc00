#pragma once
// A text of the interface: one font size, 9-way alignment, wrapping, best fit, an outline and a
// drop shadow, drawn from signed-distance glyphs (sharp at any size).
// Rich text (on by default): <color=#RRGGBB> or <color=#RRGGBBAA> … </color> and <b> … </b>;
// anything else between angle brackets is shown as written.
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class eTextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
 public:
  enum class eHorizontalOverflow { Wrap, Overflow };
  enum class eVerticalOverflow { Truncate, Overflow };

  Text();

  const std::string& GetText() const { return m_Text; }
  void SetText(std::string i_Text);
  // Em size. Unit: canvas units.
  float FontSize() const { return m_FontSize; }
  void SetFontSize(float i_Size);
  eTextAnchor Alignment() const { return m_Alignment; }
  void SetAlignment(eTextAnchor i_Alignment);
  bool Bold() const { return m_Bold; }
  void SetBold(bool i_Bold);
  bool RichText() const { return m_RichText; }
  void SetRichText(bool i_Rich);
  // Line advance as a multiple of the font's line height.
  float LineSpacing() const { return m_LineSpacing; }
  void SetLineSpacing(float i_Spacing);
  eHorizontalOverflow HorizontalOverflow() const { return m_HorizontalOverflow; }
  void SetHorizontalOverflow(eHorizontalOverflow i_Overflow);
  eVerticalOverflow VerticalOverflow() const { return m_VerticalOverflow; }
  void SetVerticalOverflow(eVerticalOverflow i_Overflow);
  // Best fit: the largest whole size in [min, max] at which the text fits its rectangle.
  bool BestFit() const { return m_BestFit; }
  void SetBestFit(bool i_BestFit, float i_MinSize = 10.0f, float i_MaxSize = 0.0f /* 0: FontSize() */);

  // Outline around every glyph; width 0 means none. Unit: canvas units.
  const glm::vec4& OutlineColor() const { return m_OutlineColor; }
  void SetOutlineColor(const glm::vec4& i_Color);
  float OutlineWidth() const { return m_OutlineWidth; }
  void SetOutlineWidth(float i_Width);
  // A copy of the text drawn behind it, offset (canvas units).
  bool HasShadow() const { return m_HasShadow; }
  void SetShadow(bool i_Enabled, const glm::vec4& i_Color = {0, 0, 0, 0.5f}, glm::vec2 i_Offset = {3.0f, -3.0f});

  void SetFont(std::shared_ptr<Font> i_Regular, std::shared_ptr<Font> i_Bold = nullptr);
  const std::shared_ptr<Font>& GetFont() const { return m_Font; }

  // Measurement, at FontSize() (no best fit): the widest line with no wrapping, and the height
  // of the text wrapped to the rectangle's width. Unit: canvas units.
  float PreferredWidth() const;
  float PreferredHeight() const;
  // After layout in the current rectangle.
  int LineCount() const;
  float ResolvedFontSize() const;

  void PopulateMesh(UiMeshBuilder& io_Builder) const override;

 private:
  struct Run {
    uint32_t Codepoint;
    bool Bold;
    bool HasColor;
    glm::vec4 Color;
  };
  struct PlacedGlyph {
    uint32_t Codepoint;
    bool Bold;
    bool HasColor;
    glm::vec4 Color;
    glm::vec2 Pen;  // on the baseline, local space
  };
  struct Layout {
    float Size = 0.0f;
    int Lines = 0;
    float MaxLineWidth = 0.0f;
    float Height = 0.0f;
    std::vector<PlacedGlyph> Glyphs;
  };
  struct LineSpan {
    size_t Begin, End;
    float Width;
  };

  void Changed();
  void Parse() const;
  Font* FontFor(bool i_Bold) const;
  float AdvanceOf(size_t i_Index, float i_Size) const;
  void BreakLines(float i_Size, float i_MaxWidth, std::vector<LineSpan>& o_Lines, bool* o_BrokeWord = nullptr) const;
  float BlockHeight(int i_Lines, float i_Size) const;
  const Layout& CurrentLayout() const;
  void BuildLayout(Layout& o_Layout, glm::vec2 i_RectSize) const;

  std::string m_Text;
  float m_FontSize = 40.0f;
  eTextAnchor m_Alignment = eTextAnchor::UpperLeft;
  bool m_Bold = false;
  bool m_RichText = true;
  float m_LineSpacing = 1.0f;
  eHorizontalOverflow m_HorizontalOverflow = eHorizontalOverflow::Wrap;
  eVerticalOverflow m_VerticalOverflow = eVerticalOverflow::Truncate;
  bool m_BestFit = false;
  float m_MinSize = 10.0f, m_MaxSize = 0.0f;
  glm::vec4 m_OutlineColor{0, 0, 0, 1};
  float m_OutlineWidth = 0.0f;
  bool m_HasShadow = false;
  glm::vec4 m_ShadowColor{0, 0, 0, 0.5f};
  glm::vec2 m_ShadowOffset{3.0f, -3.0f};
  std::shared_ptr<Font> m_Font;
  std::shared_ptr<Font> m_BoldFont;

  uint64_t m_Version = 1;
  mutable uint64_t m_ParsedVersion = 0;
  mutable std::vector<Run> m_Runs;
  mutable Layout m_Layout;
  mutable uint64_t m_LayoutVersion = 0;
  mutable glm::vec2 m_LayoutRectSize{-1.0f};
};

}  // namespace engine
