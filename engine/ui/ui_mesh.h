#pragma once
// The vertex data the interface is drawn from: quads whose look (rounded box, star, arrow,
// texture, glyph) is evaluated per pixel by one shader, so shapes stay crisp at any size and a
// whole canvas goes out in one draw call per texture change.
#include "engine/ui/rect_transform.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// What a quad's pixels show. Values are shared with the shader.
enum class eUiShapeKind : int {
  Box = 0,      // rounded rectangle (radius 0: plain); circles and rings are boxes too
  Star = 1,     // Style.y points, Style.z inner radius ratio
  Arrow = 2,    // pointing +x in shape space; Style.y shaft thickness ratio
  Chevron = 3,  // pointing +x in shape space; Style.y stroke thickness ratio
  Texture = 4,  // RGBA sample times colour; rounded by Shape.z when above 0
  Glyph = 5,    // signed-distance glyph from the font atlas; Color2 outline, Style.y its width
};

class Texture;

// Which texture a quad samples.
struct UiTexture {
  enum class eKind : uint8_t { None, FontAtlas, External, Engine };
  eKind Kind = eKind::None;
  uint32_t Id = 0;                   // GL texture name for External
  const Texture* Source = nullptr;   // for Engine: resolved to its GL texture when drawn
  bool operator==(const UiTexture&) const = default;
};

struct UiVertex {
  glm::vec2 Position;  // unit: pixels, origin bottom left
  glm::vec2 Uv;
  glm::vec2 Local;     // shape space: canvas units from the shape centre
  uint32_t Color;      // premultiplied RGBA8
  uint32_t Color2;     // premultiplied RGBA8: border or outline
  glm::vec4 Shape;     // half width, half height, corner radius, border width (canvas units)
  glm::vec4 Style;     // kind, a, b, edge softness (canvas units; 0: one pixel of smoothing)
  glm::vec4 Fill;      // method (0 none, 1 horizontal, 2 vertical, 3 radial), amount, origin, clockwise
  glm::vec4 Clip;      // visible screen rectangle: min x, min y, max x, max y (pixels)
};

// One quad in an element's local space (canvas units relative to its pivot).
struct UiQuad {
  glm::vec2 Min{0.0f}, Max{0.0f};
  glm::vec2 UvMin{0.0f}, UvMax{1.0f};
  glm::vec4 ColorBottom{1.0f}, ColorTop{1.0f};  // straight alpha
  glm::vec4 Color2{0.0f};
  // The shape's centre and frame in local space; Local of each corner is its offset from it,
  // turned by ShapeRotation (quarter turns, for arrows).
  glm::vec2 ShapeCenter{0.0f};
  int ShapeRotation = 0;
  glm::vec4 Shape{0.0f};
  eUiShapeKind Kind = eUiShapeKind::Box;
  float StyleA = 0.0f, StyleB = 0.0f, Softness = 0.0f;
  glm::vec4 Fill{0.0f};
  UiTexture Texture;
};

struct UiBatch {
  UiTexture Texture;
  uint32_t FirstQuad = 0;
  uint32_t QuadCount = 0;
};

// Collects the quads of one canvas in drawing order.
class UiMeshBuilder {
 public:
  // Set by the canvas walk before each element.
  glm::mat4 Matrix{1.0f};       // element local → screen pixels
  float Alpha = 1.0f;           // canvas-group alpha
  UiRect Clip{{-1e9f, -1e9f}, {1e9f, 1e9f}};

  void Clear() {
    m_Vertices.clear();
    m_Batches.clear();
  }
  void AddQuad(const UiQuad& i_Quad);
  const std::vector<UiVertex>& Vertices() const { return m_Vertices; }
  const std::vector<UiBatch>& Batches() const { return m_Batches; }
  size_t QuadCount() const { return m_Vertices.size() / 4; }

  static uint32_t PackPremultiplied(const glm::vec4& i_Color);

 private:
  std::vector<UiVertex> m_Vertices;
  std::vector<UiBatch> m_Batches;
};

}  // namespace engine
