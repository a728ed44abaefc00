/*
 * Turns each element quad into four vertices carrying all the shader needs, and groups consecutive
 * quads into batches that can share one texture. The caller sets Matrix, Alpha and Clip before
 * AddQuad, which copies them into the vertices, so later changes affect only later quads.
 */
#include "engine/ui/ui_mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

uint32_t UiMeshBuilder::PackPremultiplied(const glm::vec4& i_Color) {
  // Colour is multiplied by the clamped alpha before rounding, and red takes the lowest byte. For
  // example (1, 0.5, 0, 0.5) gives 128, 64, 0, 128, packed as 0x80004080.
  const float a = std::clamp(i_Color.a, 0.0f, 1.0f);
  auto channel = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return channel(i_Color.r * a) | (channel(i_Color.g * a) << 8) | (channel(i_Color.b * a) << 16) | (channel(a) << 24);
}

namespace {
glm::vec2 Turn(glm::vec2 v, int i_QuarterTurns) {
  // The double modulo brings negative turns into 0..3, so -1 becomes 3. One turn takes (1, 0) to
  // (0, -1).
  switch (((i_QuarterTurns % 4) + 4) % 4) {
    case 1: return {v.y, -v.x};
    case 2: return {-v.x, -v.y};
    case 3: return {-v.y, v.x};
    default: return v;
  }
}
}  // namespace

void UiMeshBuilder::AddQuad(const UiQuad& q) {
  if (q.ColorBottom.a * Alpha <= 0.0f && q.ColorTop.a * Alpha <= 0.0f && q.Color2.a * Alpha <= 0.0f) return;

  // Shapes need no texture, so they join any batch; a texture opens a new one only when it
  // differs from the batch's.
  if (m_Batches.empty() ||
      (q.Texture.Kind != UiTexture::eKind::None && m_Batches.back().Texture.Kind != UiTexture::eKind::None &&
       !(m_Batches.back().Texture == q.Texture))) {
    // FirstQuad is read before this quad's vertices are added, so it is the index of this quad.
    m_Batches.push_back({q.Texture, static_cast<uint32_t>(QuadCount()), 0});
  }
  UiBatch& batch = m_Batches.back();
  // A batch begun by plain shapes takes the first real texture that arrives: box, glyph, box stays
  // one batch.
  if (batch.Texture.Kind == UiTexture::eKind::None) batch.Texture = q.Texture;
  ++batch.QuadCount;

  glm::vec4 bottom = q.ColorBottom, top = q.ColorTop, second = q.Color2;
  bottom.a *= Alpha;
  top.a *= Alpha;
  second.a *= Alpha;
  const uint32_t cBottom = PackPremultiplied(bottom), cTop = PackPremultiplied(top), c2 = PackPremultiplied(second);
  const glm::vec4 style{static_cast<float>(q.Kind), q.StyleA, q.StyleB, q.Softness};
  const glm::vec4 clip{Clip.Min, Clip.Max};

  const glm::vec2 corners[4] = {{q.Min.x, q.Min.y}, {q.Min.x, q.Max.y}, {q.Max.x, q.Max.y}, {q.Max.x, q.Min.y}};
  const glm::vec2 uvs[4] = {{q.UvMin.x, q.UvMin.y}, {q.UvMin.x, q.UvMax.y}, {q.UvMax.x, q.UvMax.y}, {q.UvMax.x, q.UvMin.y}};
  for (int i = 0; i < 4; ++i) {
    UiVertex v;
    v.Position = glm::vec2(Matrix * glm::vec4(corners[i], 0.0f, 1.0f));
    v.Uv = uvs[i];
    v.Local = Turn(corners[i] - q.ShapeCenter, q.ShapeRotation);
    // Corners 1 and 2 are the two at Max.y, so the gradient runs from bottom to top.
    v.Color = (i == 1 || i == 2) ? cTop : cBottom;
    v.Color2 = c2;
    v.Shape = q.Shape;
    v.Style = style;
    v.Fill = q.Fill;
    v.Clip = clip;
    m_Vertices.push_back(v);
  }
}

}  // namespace engine
