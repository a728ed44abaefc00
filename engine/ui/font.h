#pragma once
// TrueType fonts for the interface, read with stb_truetype. Glyphs are stored once, as signed
// distance fields, in one shared atlas, so a text stays sharp at any size and every text of
// every font shares a texture (no texture switch between texts).
//
// Font sizes are em sizes in canvas units. Glyph distance fields are made on first drawing
// (never when nothing is drawn, so headless worlds only read metrics).
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// The shared glyph atlas: one channel, distance 0.5 on the outline. Main thread only.
class GlyphAtlas {
 public:
  static constexpr int k_Size = 2048;
  static GlyphAtlas& Instance();

  // Reserves a w×h cell; false when the atlas is full.
  bool Allocate(int i_Width, int i_Height, glm::ivec2& o_Position);
  void Write(glm::ivec2 i_Position, int i_Width, int i_Height, const unsigned char* i_Pixels);

  const std::vector<unsigned char>& Pixels() const { return m_Pixels; }
  // Bumped on every write; the renderer uploads rows [DirtyMinRow, DirtyMaxRow) then clears.
  uint64_t Version() const { return m_Version; }
  int DirtyMinRow() const { return m_DirtyMin; }
  int DirtyMaxRow() const { return m_DirtyMax; }
  void ClearDirty() { m_DirtyMin = k_Size, m_DirtyMax = 0; }

 private:
  std::vector<unsigned char> m_Pixels;
  int m_ShelfX = 1, m_ShelfY = 1, m_ShelfHeight = 0;
  int m_DirtyMin = k_Size, m_DirtyMax = 0;
  uint64_t m_Version = 0;
};

class Font {
 public:
  // The em size glyph fields are made at, and their margin. Unit: atlas pixels.
  static constexpr float k_SdfEmSize = 48.0f;
  static constexpr int k_SdfPadding = 8;
  // Distance-field value change per atlas pixel (0.5 on the outline, 0 at k_SdfPadding out).
  static constexpr float k_SdfValuePerPixel = (128.0f / k_SdfPadding) / 255.0f;

  struct Glyph {
    bool Visible = false;     // false for spaces and glyphs that did not fit the atlas
    glm::vec2 UvMin{0.0f};    // texture coordinates of the top-left and bottom-right texels
    glm::vec2 UvMax{0.0f};
    glm::vec2 Offset{0.0f};   // top-left corner from the pen on the baseline, y up (atlas pixels)
    glm::vec2 Size{0.0f};     // atlas pixels
  };

  // Null (and an error logged naming the file) when the file is missing or not a font.
  static std::shared_ptr<Font> Load(const std::string& i_Path);
  // DejaVu Sans and DejaVu Sans Bold from fonts-dejavu-core; null if not installed.
  static const std::shared_ptr<Font>& Default();
  static const std::shared_ptr<Font>& DefaultBold();
  static constexpr const char* k_DefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* k_DefaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  ~Font();
  const std::string& Path() const { return m_Path; }

  // Metrics at an em size. Unit: the size's unit.
  float Ascent(float i_Size) const { return m_Ascent * i_Size; }
  float Descent(float i_Size) const { return m_Descent * i_Size; }  // negative: below the baseline
  float LineHeight(float i_Size) const { return (m_Ascent - m_Descent + m_LineGap) * i_Size; }
  float Advance(uint32_t i_Codepoint, float i_Size) const;
  float Kerning(uint32_t i_Left, uint32_t i_Right, float i_Size) const;
  // Width of one line of plain text (no tags, no line breaks).
  float MeasureWidth(std::string_view i_Utf8, float i_Size) const;

  // The glyph's field in the atlas, made on first request.
  const Glyph& GetGlyph(uint32_t i_Codepoint);

 private:
  Font() = default;
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
  std::string m_Path;
  float m_Ascent = 0.8f, m_Descent = -0.2f, m_LineGap = 0.0f;  // per em
  mutable std::unordered_map<uint32_t, float> m_Advances;     // per em
  std::unordered_map<uint32_t, Glyph> m_Glyphs;
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
void DecodeUtf8(std::string_view i_Utf8, std::vector<uint32_t>& o_Codepoints);

}  // namespace engine
