/*
 * Loads TrueType files, measures text and turns glyphs into distance fields packed in one shared
 * atlas. Metrics are kept per em and multiplied by the requested size, so one cache entry serves
 * every size. GetGlyph renders a field on first request, reserves a cell with Allocate, fills it
 * with Write and caches the result. DecodeUtf8 supplies the code points for measuring.
 */
#include "engine/ui/font.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

// The one place stb_truetype is compiled; static so no other copy can clash with it.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine {

GlyphAtlas& GlyphAtlas::Instance() {
  static GlyphAtlas s_Atlas;
  return s_Atlas;
}

bool GlyphAtlas::Allocate(int i_Width, int i_Height, glm::ivec2& o_Position) {
  // The pixel buffer is made on the first reservation, so Pixels() is empty until then.
  if (m_Pixels.empty()) m_Pixels.assign(static_cast<size_t>(k_Size) * k_Size, 0);
  constexpr int k_Gap = 1;
  // The 2 covers the one-pixel margin at the start and the gap after the cell.
  if (i_Width + 2 > k_Size || i_Height + 2 > k_Size) return false;
  // Cells fill shelves from left to right. When a row is full, the next starts below its tallest
  // cell: a shelf at y 1 with height 40 is followed by one at 42.
  if (m_ShelfX + i_Width + k_Gap > k_Size) {
    m_ShelfY += m_ShelfHeight + k_Gap;
    m_ShelfX = 1;
    m_ShelfHeight = 0;
  }
  if (m_ShelfY + i_Height + k_Gap > k_Size) return false;
  o_Position = {m_ShelfX, m_ShelfY};
  m_ShelfX += i_Width + k_Gap;
  m_ShelfHeight = std::max(m_ShelfHeight, i_Height);
  return true;
}

// The cell must come from a successful Allocate, because the copy has no bounds check. Source rows
// are tightly packed, while atlas rows are k_Size bytes apart.
void GlyphAtlas::Write(glm::ivec2 i_Position, int i_Width, int i_Height, const unsigned char* i_Pixels) {
  for (int y = 0; y < i_Height; ++y)
    std::memcpy(&m_Pixels[static_cast<size_t>(i_Position.y + y) * k_Size + i_Position.x], i_Pixels + static_cast<size_t>(y) * i_Width,
                static_cast<size_t>(i_Width));
  m_DirtyMin = std::min(m_DirtyMin, i_Position.y);
  m_DirtyMax = std::max(m_DirtyMax, i_Position.y + i_Height);
  ++m_Version;
}

struct Font::Impl {
  // Info keeps pointers into these bytes, so they must live as long as it does and must not be
  // reallocated.
  std::vector<unsigned char> Data;
  stbtt_fontinfo Info{};
  float EmScale = 1.0f;  // font units → em
};

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& i_Path) {
  std::ifstream file(i_Path, std::ios::binary);
  if (!file) {
    Log::Error("Font '{}': cannot open the file", i_Path);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->Data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // An empty file gets -1, the same value stb_truetype returns for data it does not recognise, so
  // one test handles both.
  const int offset = impl->Data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->Data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->Info, impl->Data.data(), offset)) {
    Log::Error("Font '{}': not a TrueType font ({} bytes)", i_Path, impl->Data.size());
    return nullptr;
  }
  // The constructor is private, which rules out std::make_shared.
  auto font = std::shared_ptr<Font>(new Font());
  font->m_Path = i_Path;
  // Scaling to an em of one pixel gives per-em values: in a font with 2048 units per em, an
  // advance of 1024 becomes 0.5, or 10 at size 20.
  impl->EmScale = stbtt_ScaleForMappingEmToPixels(&impl->Info, 1.0f);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&impl->Info, &ascent, &descent, &lineGap);
  font->m_Ascent = static_cast<float>(ascent) * impl->EmScale;
  font->m_Descent = static_cast<float>(descent) * impl->EmScale;
  font->m_LineGap = static_cast<float>(lineGap) * impl->EmScale;
  font->m_Impl = std::move(impl);
  return font;
}

const std::shared_ptr<Font>& Font::Default() {
  // Loading is tried once per run; a null from a failed load is kept as well.
  static const std::shared_ptr<Font> s_Font = Load(k_DefaultPath);
  return s_Font;
}

const std::shared_ptr<Font>& Font::DefaultBold() {
  static const std::shared_ptr<Font> s_Font = Load(k_DefaultBoldPath);
  return s_Font;
}

float Font::Advance(uint32_t i_Codepoint, float i_Size) const {
  auto it = m_Advances.find(i_Codepoint);
  if (it == m_Advances.end()) {
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&m_Impl->Info, static_cast<int>(i_Codepoint), &advance, &lsb);
    it = m_Advances.emplace(i_Codepoint, static_cast<float>(advance) * m_Impl->EmScale).first;
  }
  return it->second * i_Size;
}

float Font::Kerning(uint32_t i_Left, uint32_t i_Right, float i_Size) const {
  const int kern = stbtt_GetCodepointKernAdvance(&m_Impl->Info, static_cast<int>(i_Left), static_cast<int>(i_Right));
  return static_cast<float>(kern) * m_Impl->EmScale * i_Size;
}

float Font::MeasureWidth(std::string_view i_Utf8, float i_Size) const {
  std::vector<uint32_t> cps;
  DecodeUtf8(i_Utf8, cps);
  float width = 0.0f;
  for (size_t i = 0; i < cps.size(); ++i) {
    width += Advance(cps[i], i_Size);
    // Kerning belongs to a pair, so the last code point adds only its advance.
    if (i + 1 < cps.size()) width += Kerning(cps[i], cps[i + 1], i_Size);
  }
  return width;
}

const Font::Glyph& Font::GetGlyph(uint32_t i_Codepoint) {
  auto it = m_Glyphs.find(i_Codepoint);
  if (it != m_Glyphs.end()) return it->second;
  Glyph glyph;
  const int index = stbtt_FindGlyphIndex(&m_Impl->Info, static_cast<int>(i_Codepoint));
  int w = 0, h = 0, xoff = 0, yoff = 0;
  // The outline is stored as 128 and each pixel changes the value by 128 / 8 = 16, so 4 pixels
  // outside reads 64 and 8 pixels outside reads 0.
  unsigned char* sdf = stbtt_GetGlyphSDF(&m_Impl->Info, m_Impl->EmScale * k_SdfEmSize, index, k_SdfPadding, 128,
                                         128.0f / k_SdfPadding, &w, &h, &xoff, &yoff);
  // Glyphs without an outline, such as a space, produce no field and stay invisible.
  if (sdf && w > 0 && h > 0) {
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    glm::ivec2 at;
    if (atlas.Allocate(w, h, at)) {
      atlas.Write(at, w, h, sdf);
      const float size = static_cast<float>(GlyphAtlas::k_Size);
      glyph.Visible = true;
      glyph.UvMin = glm::vec2(at) / size;
      glyph.UvMax = glm::vec2(at + glm::ivec2(w, h)) / size;
      // stb_truetype measures y downwards, so the sign is flipped: a yoff of -40 puts the top 40
      // pixels above the baseline.
      glyph.Offset = {static_cast<float>(xoff), static_cast<float>(-yoff)};
      glyph.Size = {static_cast<float>(w), static_cast<float>(h)};
    } else {
      Log::Warning("Glyph atlas full: U+{:04X} of '{}' is not drawn", i_Codepoint, m_Path);
    }
  }
  if (sdf) stbtt_FreeSDF(sdf, nullptr);
  // Invisible results are cached too, so a full atlas is reported once per glyph. The returned
  // reference stays valid as the map grows, because its elements do not move.
  return m_Glyphs.emplace(i_Codepoint, glyph).first->second;
}

// Appends to the output without clearing it.
void DecodeUtf8(std::string_view i_Utf8, std::vector<uint32_t>& o_Codepoints) {
  constexpr uint32_t k_Replacement = 0xFFFD;
  size_t i = 0;
  const size_t n = i_Utf8.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(i_Utf8[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      o_Codepoints.push_back(k_Replacement);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      // The bounds test comes first, so a sequence cut off at the end of the text is never read
      // past.
      if (i + k >= n || (static_cast<unsigned char>(i_Utf8[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
      // sign.
      cp = (cp << 6) | (static_cast<unsigned char>(i_Utf8[i + k]) & 0x3F);
    }
    if (!ok) {
      o_Codepoints.push_back(k_Replacement);
      // Only the lead byte is skipped, so E2 followed by 'A' gives U+FFFD and then a normal 'A'.
      ++i;
      continue;
    }
    o_Codepoints.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
}

}  // namespace engine
