/*
 * Turns a string with simple markup into positioned glyph quads. Setters raise a version number;
 * Parse, CurrentLayout and PopulateMesh then work lazily, going from string to runs, from runs to
 * lines and pen positions, and from those to quads. The runs and the layout are mutable caches
 * filled from const methods, each remembering the version it was built for. BreakLines and
 * AdvanceOf read the runs directly, so Parse has to come before them.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr uint32_t k_NewLine = '\n';
constexpr uint32_t k_Space = ' ';

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(std::string_view i_Value, glm::vec4& o_Color) {
  // o_Color is written only on success, so a failed parse leaves the caller's value alone.
  if (i_Value.size() != 7 && i_Value.size() != 9) return false;
  if (i_Value[0] != '#') return false;
  float c[4] = {1, 1, 1, 1};
  // Each step reads two digits after the '#'. "#FF8000" gives 255/255 = 1, 128/255 = 0.502 and 0;
  // with no fourth pair, alpha keeps its initial 1.
  for (size_t k = 0; k + 1 < i_Value.size(); k += 2) {
    const int hi = HexDigit(i_Value[k + 1]), lo = HexDigit(i_Value[k + 2]);
    if (hi < 0 || lo < 0) return false;
    c[k / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  o_Color = {c[0], c[1], c[2], c[3]};
  return true;
}

// Share of the line's free width that goes to its left: 0 is flush left, 1 flush right.
float AlignX(eTextAnchor a) {
  switch (a) {
    case eTextAnchor::UpperLeft: case eTextAnchor::MiddleLeft: case eTextAnchor::LowerLeft: return 0.0f;
    case eTextAnchor::UpperCenter: case eTextAnchor::MiddleCenter: case eTextAnchor::LowerCenter: return 0.5f;
    default: return 1.0f;
  }
}
float AlignY(eTextAnchor a) {  // 1 top, 0.5 middle, 0 bottom
  switch (a) {
    case eTextAnchor::UpperLeft: case eTextAnchor::UpperCenter: case eTextAnchor::UpperRight: return 1.0f;
    case eTextAnchor::MiddleLeft: case eTextAnchor::MiddleCenter: case eTextAnchor::MiddleRight: return 0.5f;
    default: return 0.0f;
  }
}

}  // namespace

Text::Text() : m_Font(Font::Default()), m_BoldFont(Font::DefaultBold()) {}

// Invalidates the parsed runs and the layout together. A setter that skipped this would leave the
// old text on screen.
void Text::Changed() {
  ++m_Version;
  SetDirty();
}

void Text::SetText(std::string i_Text) {
  // Setting the same text again costs no new parse or layout.
  if (i_Text == m_Text) return;
  m_Text = std::move(i_Text);
  Changed();
}
void Text::SetFontSize(float i_Size) {
  m_FontSize = std::max(0.0f, i_Size);
  Changed();
}
void Text::SetAlignment(eTextAnchor i_Alignment) {
  m_Alignment = i_Alignment;
  Changed();
}
void Text::SetBold(bool i_Bold) {
  m_Bold = i_Bold;
  Changed();
}
void Text::SetRichText(bool i_Rich) {
  m_RichText = i_Rich;
  Changed();
}
void Text::SetLineSpacing(float i_Spacing) {
  m_LineSpacing = i_Spacing;
  Changed();
}
void Text::SetHorizontalOverflow(eHorizontalOverflow i_Overflow) {
  m_HorizontalOverflow = i_Overflow;
  Changed();
}
void Text::SetVerticalOverflow(eVerticalOverflow i_Overflow) {
  m_VerticalOverflow = i_Overflow;
  Changed();
}
void Text::SetBestFit(bool i_BestFit, float i_MinSize, float i_MaxSize) {
  m_BestFit = i_BestFit;
  // At least 1, so that the best-fit search never tries a size of zero.
  m_MinSize = std::max(1.0f, i_MinSize);
  m_MaxSize = i_MaxSize;
  Changed();
}
void Text::SetOutlineColor(const glm::vec4& i_Color) {
  m_OutlineColor = i_Color;
  Changed();
}
void Text::SetOutlineWidth(float i_Width) {
  m_OutlineWidth = std::max(0.0f, i_Width);
  Changed();
}
void Text::SetShadow(bool i_Enabled, const glm::vec4& i_Color, glm::vec2 i_Offset) {
  m_HasShadow = i_Enabled;
  m_ShadowColor = i_Color;
  m_ShadowOffset = i_Offset;
  Changed();
}
void Text::SetFont(std::shared_ptr<Font> i_Regular, std::shared_ptr<Font> i_Bold) {
  m_Font = std::move(i_Regular);
  m_BoldFont = std::move(i_Bold);
  Changed();
}

// Falls back to the regular font when no bold one is set, so bold text still shows. The result is
// null only when the font chosen this way is missing.
Font* Text::FontFor(bool i_Bold) const {
  if (i_Bold && m_BoldFont) return m_BoldFont.get();
  return m_Font.get();
}

void Text::Parse() const {
  // The parsed version starts at 0 and m_Version at 1, so the first call always parses.
  if (m_ParsedVersion == m_Version) return;
  m_ParsedVersion = m_Version;
  m_Runs.clear();
  std::vector<uint32_t> cps;
  std::vector<glm::vec4> colors;
  // A depth rather than a flag, so nested bold tags end only at the outermost closing one.
  int boldDepth = 0;
  auto emit = [&](std::string_view i_Chunk) {
    cps.clear();
    DecodeUtf8(i_Chunk, cps);
    for (uint32_t cp : cps) {
      // Carriage returns are dropped so that "\r\n" counts as one line break; a tab becomes a
      // single space.
      if (cp == '\r') continue;
      if (cp == '\t') cp = k_Space;
      m_Runs.push_back({cp, m_Bold || boldDepth > 0, !colors.empty(), colors.empty() ? glm::vec4(1.0f) : colors.back()});
    }
  };
  const std::string_view text = m_Text;
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = m_RichText ? text.find('<', i) : std::string_view::npos;
    if (open == std::string_view::npos) {
      emit(text.substr(i));
      break;
    }
    emit(text.substr(i, open - i));
    const size_t close = text.find('>', open);
    // A '<' that is never closed is plain text, along with everything after it.
    if (close == std::string_view::npos) {
      emit(text.substr(open));
      break;
    }
    const std::string_view tag = text.substr(open + 1, close - open - 1);
    glm::vec4 color;
    if (tag == "b") {
      ++boldDepth;
    } else if (tag == "/b") {
      // Clamped so that a stray closing tag cannot cancel a later opening one.
      boldDepth = std::max(0, boldDepth - 1);
    } else if (tag.starts_with("color=") && ParseHexColor(tag.substr(6), color)) {
      colors.push_back(color);
    } else if (tag == "/color") {
      // Popping returns to the enclosing colour, or to the text's own colour once the stack is
      // empty.
      if (!colors.empty()) colors.pop_back();
    } else {
      emit(text.substr(open, close - open + 1));  // not a tag of ours: shown as written
    }
    i = close + 1;
  }
}

float Text::AdvanceOf(size_t i_Index, float i_Size) const {
  const Run& r = m_Runs[i_Index];
  Font* font = FontFor(r.Bold);
  if (!font) return 0.0f;
  float advance = font->Advance(r.Codepoint, i_Size);
  // Kerning is looked up within one font, so it applies only between neighbours of the same
  // weight.
  if (i_Index + 1 < m_Runs.size() && m_Runs[i_Index + 1].Bold == r.Bold) {
    const uint32_t next = m_Runs[i_Index + 1].Codepoint;
    if (next != k_NewLine) advance += font->Kerning(r.Codepoint, next, i_Size);
  }
  return advance;
}

// Splits the runs into half-open spans. A width of 0 or less turns wrapping off, but newlines
// still split. No runs give no lines, while a trailing newline gives an extra empty one: "a\n" is
// two lines.
void Text::BreakLines(float i_Size, float i_MaxWidth, std::vector<LineSpan>& o_Lines, bool* o_BrokeWord) const {
  o_Lines.clear();
  if (o_BrokeWord) *o_BrokeWord = false;
  const size_t n = m_Runs.size();
  if (n == 0) return;
  const bool wrap = i_MaxWidth > 0.0f;
  constexpr float k_Slack = 1e-3f;
  auto widthOf = [&](size_t b, size_t e) {
    while (e > b && m_Runs[e - 1].Codepoint == k_Space) --e;  // trailing spaces take no room
    float w = 0.0f;
    for (size_t k = b; k < e; ++k) w += AdvanceOf(k, i_Size);
    // The last glyph's kerning toward a glyph on the next line does not count.
    if (e > b && e < n && m_Runs[e].Codepoint != k_NewLine && m_Runs[e].Bold == m_Runs[e - 1].Bold)
      if (Font* f = FontFor(m_Runs[e - 1].Bold)) w -= f->Kerning(m_Runs[e - 1].Codepoint, m_Runs[e].Codepoint, i_Size);
    return w;
  };
  size_t i = 0;
  for (;;) {
    const size_t start = i;
    float x = 0.0f;
    size_t lastSpace = SIZE_MAX;
    size_t end = n, next = n;
    bool newline = false, wrapped = false;
    for (size_t j = start; j < n; ++j) {
      const uint32_t cp = m_Runs[j].Codepoint;
      if (cp == k_NewLine) {
        end = j;
        next = j + 1;
        newline = true;
        break;
      }
      const float advance = AdvanceOf(j, i_Size);
      // Spaces never cause a wrap, and j > start keeps at least one glyph on each line, so the
      // loop advances even in a tiny width. The slack absorbs rounding errors.
      if (wrap && cp != k_Space && j > start && x + advance > i_MaxWidth + k_Slack) {
        wrapped = true;
        // Prefer the last space and drop it. With advances of 10 and a width of 45, "aa bbb"
        // overflows at the second b (40 + 10), so the lines are "aa" and "bbb".
        if (lastSpace != SIZE_MAX) {
          end = lastSpace;
          next = lastSpace + 1;
        } else {
          end = j;  // one word wider than the line: break inside it
          next = j;
          if (o_BrokeWord) *o_BrokeWord = true;
        }
        break;
      }
      if (cp == k_Space) lastSpace = j;
      x += advance;
    }
    // Measured again rather than taken from x, which may include trailing spaces or part of a word
    // that moved to the next line.
    o_Lines.push_back({start, end, widthOf(start, end)});
    if (!newline && !wrapped) break;
    i = next;
    // After an explicit newline, leading spaces are kept as indentation.
    if (wrapped) {
      // Spaces at a wrap do not start the next line.
      while (i < n && m_Runs[i].Codepoint == k_Space) ++i;
      if (i >= n) break;
    }
  }
}

float Text::BlockHeight(int i_Lines, float i_Size) const {
  // Uses the regular font's metrics even for bold runs, so line positions do not depend on weight.
  const Font* font = FontFor(false);
  if (!font || i_Lines <= 0) return 0.0f;
  // Line spacing acts only between lines. With ascent 30, descent -10, line height 44 and spacing
  // 1, three lines take 40 + 2 * 44 = 128.
  return font->Ascent(i_Size) - font->Descent(i_Size) + static_cast<float>(i_Lines - 1) * font->LineHeight(i_Size) * m_LineSpacing;
}

void Text::BuildLayout(Layout& o_Layout, glm::vec2 i_RectSize) const {
  Parse();
  o_Layout = Layout{};
  const Font* font = FontFor(false);
  if (!font || m_Runs.empty()) {
    o_Layout.Size = m_FontSize;
    return;
  }
  std::vector<LineSpan> lines;
  // BreakLines reads 0 as "no wrapping", so a rectangle of zero width gets a tiny positive width
  // instead.
  const float wrapWidth = m_HorizontalOverflow == eHorizontalOverflow::Wrap ? std::max(i_RectSize.x, 1e-3f) : 0.0f;
  float size = m_FontSize;
  if (m_BestFit) {
    // Largest whole size that fits; every size below a fitting one fits too.
    int lo = static_cast<int>(std::floor(m_MinSize));
    int hi = static_cast<int>(std::floor(m_MaxSize > 0.0f ? m_MaxSize : m_FontSize));
    if (hi < lo) hi = lo;
    auto fits = [&](int s) {
      bool brokeWord = false;
      BreakLines(static_cast<float>(s), wrapWidth, lines, &brokeWord);
      if (brokeWord) return false;  // a size that splits a word does not fit
      float widest = 0.0f;
      for (const LineSpan& l : lines) widest = std::max(widest, l.Width);
      return widest <= i_RectSize.x + 1e-3f && BlockHeight(static_cast<int>(lines.size()), static_cast<float>(s)) <= i_RectSize.y + 1e-3f;
    };
    // Binary search, starting from the minimum as the answer in case nothing fits. From 10 to 40
    // with 27 the largest fit, it tries 25, 33, 29, 27 and 28 and keeps 27.
    int best = lo;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (fits(mid)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = static_cast<float>(best);
  }
  // The search used lines as scratch space and may have ended on a size that failed, so the lines
  // are broken again at the chosen size.
  BreakLines(size, wrapWidth, lines);
  size_t shown = lines.size();
  if (m_VerticalOverflow == eVerticalOverflow::Truncate) {
    // The first line always shows; later lines only when they fit entirely.
    while (shown > 1 && BlockHeight(static_cast<int>(shown), size) > i_RectSize.y + 1e-3f) --shown;
  }
  o_Layout.Size = size;
  o_Layout.Lines = static_cast<int>(shown);
  o_Layout.Height = BlockHeight(o_Layout.Lines, size);
  for (size_t l = 0; l < shown; ++l) o_Layout.MaxLineWidth = std::max(o_Layout.MaxLineWidth, lines[l].Width);

  // Placement relative to the rectangle's lower-left corner; PopulateMesh shifts by Rect().Min.
  const float lineAdvance = font->LineHeight(size) * m_LineSpacing;
  const float ax = AlignX(m_Alignment), ay = AlignY(m_Alignment);
  // Top edge of the block, measured up from the rectangle's bottom. For a height of 200 and a
  // block of 84, upper gives 200, middle 100 + 42 = 142 and lower 84.
  const float top = i_RectSize.y * ay + o_Layout.Height * (1.0f - ay);
  float baseline = top - font->Ascent(size);
  for (size_t l = 0; l < shown; ++l) {
    const LineSpan& line = lines[l];
    // Negative when an unwrapped line is wider than the rectangle: centred text then spills out on
    // both sides, right-aligned text on the left.
    float x = (i_RectSize.x - line.Width) * ax;
    for (size_t k = line.Begin; k < line.End; ++k) {
      const Run& r = m_Runs[k];
      // Spaces produce no glyph but still move the pen below.
      if (r.Codepoint != k_Space) o_Layout.Glyphs.push_back({r.Codepoint, r.Bold, r.HasColor, r.Color, {x, baseline}});
      x += AdvanceOf(k, size);
    }
    baseline -= lineAdvance;
  }
}

const Text::Layout& Text::CurrentLayout() const {
  const RectTransform* rect = GetRectTransform();
  const glm::vec2 size = rect ? rect->Size() : glm::vec2(0.0f);
  // The rectangle's size is part of the key because resizing does not raise m_Version. The
  // returned reference shows new contents after the next rebuild.
  if (m_LayoutVersion != m_Version || m_LayoutRectSize != size) {
    BuildLayout(m_Layout, size);
    m_LayoutVersion = m_Version;
    m_LayoutRectSize = size;
  }
  return m_Layout;
}

float Text::PreferredWidth() const {
  Parse();
  std::vector<LineSpan> lines;
  // Width 0 turns wrapping off, so only newlines end a line. Uses local lines and leaves the
  // cached layout untouched.
  BreakLines(m_FontSize, 0.0f, lines);
  float widest = 0.0f;
  for (const LineSpan& l : lines) widest = std::max(widest, l.Width);
  return widest;
}

float Text::PreferredHeight() const {
  Parse();
  std::vector<LineSpan> lines;
  const RectTransform* rect = GetRectTransform();
  const bool wrap = m_HorizontalOverflow == eHorizontalOverflow::Wrap;
  BreakLines(m_FontSize, wrap && rect ? std::max(rect->Size().x, 1e-3f) : 0.0f, lines);
  // Counts every line, including those that truncation would hide.
  return BlockHeight(static_cast<int>(lines.size()), m_FontSize);
}

int Text::LineCount() const { return CurrentLayout().Lines; }
float Text::ResolvedFontSize() const { return CurrentLayout().Size; }

void Text::PopulateMesh(UiMeshBuilder& io_Builder) const {
  const RectTransform* rect = GetRectTransform();
  if (!rect) return;
  const Layout& layout = CurrentLayout();
  if (layout.Glyphs.empty()) return;
  // Glyph pens start at the rectangle's lower-left corner; this moves them into pivot-relative
  // local space.
  const glm::vec2 origin = rect->Rect().Min;
  const float k = layout.Size / Font::k_SdfEmSize;  // canvas units per atlas pixel
  // A font size of 0 is allowed, and the outline width below is divided by k.
  if (k <= 0.0f) return;
  const glm::vec4 base = DrawColor();
  const glm::vec4 tint = TintColor();
  // Outline width as a distance-field value, limited by the field's margin.
  const float outline = m_OutlineWidth > 0.0f && m_OutlineColor.a > 0.0f
                            ? std::min(m_OutlineWidth / k * Font::k_SdfValuePerPixel, 0.45f)
                            : 0.0f;

  auto emit = [&](glm::vec2 i_Offset, bool i_Shadow) {
    for (const PlacedGlyph& g : layout.Glyphs) {
      Font* font = FontFor(g.Bold);
      if (!font) continue;
      const Font::Glyph& glyph = font->GetGlyph(g.Codepoint);
      if (!glyph.Visible) continue;
      UiQuad q;
      q.Kind = eUiShapeKind::Glyph;
      q.Texture = {UiTexture::eKind::FontAtlas, 0};
      // The glyph's offset leads from the pen to its top-left corner; the quad then extends right
      // and down.
      const glm::vec2 topLeft = origin + i_Offset + g.Pen + glyph.Offset * k;
      q.Min = {topLeft.x, topLeft.y - glyph.Size.y * k};
      q.Max = {topLeft.x + glyph.Size.x * k, topLeft.y};
      // Atlas rows run top-down; the quad's Min is its bottom.
      q.UvMin = {glyph.UvMin.x, glyph.UvMax.y};
      q.UvMax = {glyph.UvMax.x, glyph.UvMin.y};
      // A tag's colour replaces the base colour but is still tinted and takes the base alpha, so
      // coloured words fade with the rest.
      glm::vec4 color = g.HasColor ? g.Color * tint * glm::vec4(1, 1, 1, base.a) : base;
      if (i_Shadow) color = m_ShadowColor * glm::vec4(1, 1, 1, base.a);
      q.ColorBottom = q.ColorTop = color;
      // In the shadow pass the outline takes the shadow's colour too, so the shadow is one flat
      // silhouette of the outlined text.
      q.Color2 = i_Shadow ? color : m_OutlineColor * tint * glm::vec4(1, 1, 1, base.a);
      q.StyleA = outline;
      q.ShapeCenter = q.Min;
      io_Builder.AddQuad(q);
    }
  };
  // Added before the text so that the text lies over it.
  if (m_HasShadow && m_ShadowColor.a > 0.0f) emit(m_ShadowOffset, true);
  emit(glm::vec2(0.0f), false);
}

}  // namespace engine
