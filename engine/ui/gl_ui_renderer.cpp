/*
 * Draws interface meshes with one shader, one index buffer shared by every canvas and a texture
 * copy of the glyph atlas. A frame is BeginFrame, then DrawCanvas for each canvas in drawing
 * order, then EndFrame; the drawing relies on the shader and blend state set at the start. Each
 * canvas key keeps its own vertex buffer, so an unchanged canvas is redrawn without an upload. GL
 * names are remembered with the context generation they were made in and are deleted only while
 * that generation is current.
 */
#include "engine/ui/gl_ui_renderer.h"

#include "engine/render/gl/gl_context.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/ui/font.h"

#include <cstddef>
#include <vector>

namespace engine {

namespace {

// Maps screen pixels to clip space with the origin at the bottom left: on a 1080 pixel wide
// screen, x 0 becomes -1, 540 becomes 0 and 1080 becomes 1. The flat outputs are not interpolated,
// so the vertices of a quad must agree on them, while the first colour can form a gradient. The
// locations must match the attribute setup in DrawCanvas.
const char* const k_VertexShader = R"(
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec2 a_Local;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec4 a_Color2;
layout(location = 5) in vec4 a_Shape;
layout(location = 6) in vec4 a_Style;
layout(location = 7) in vec4 a_Fill;
layout(location = 8) in vec4 a_Clip;
uniform vec2 u_Screen;
out vec2 v_Uv;
out vec2 v_Local;
out vec4 v_Color;
flat out vec4 v_Color2;
flat out vec4 v_Shape;
flat out vec4 v_Style;
flat out vec4 v_Fill;
flat out vec4 v_Clip;
void main() {
  v_Uv = a_Uv;
  v_Local = a_Local;
  v_Color = a_Color;
  v_Color2 = a_Color2;
  v_Shape = a_Shape;
  v_Style = a_Style;
  v_Fill = a_Fill;
  v_Clip = a_Clip;
  gl_Position = vec4(a_Position / u_Screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Every look is a signed distance (negative inside) turned into coverage over about one pixel,
// so edges are smooth at any scale without multisampling.
const char* const k_FragmentShader = R"(
uniform sampler2D u_Texture;
in vec2 v_Uv;
in vec2 v_Local;
in vec4 v_Color;
flat in vec4 v_Color2;
flat in vec4 v_Shape;
flat in vec4 v_Style;
flat in vec4 v_Fill;
flat in vec4 v_Clip;
out vec4 o_Color;

const float PI = 3.14159265;

float sdBox(vec2 p, vec2 halfSize, float radius) {
  vec2 q = abs(p) - halfSize + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

float sdSegment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a;
  vec2 ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h);
}

// A star with n points of outer radius r and inner radius ratio * r, one point up.
float sdStar(vec2 p, float r, float n, float ratio) {
  float an = PI / n;
  float a = mod(atan(p.x, p.y) + an, 2.0 * an) - an;
  vec2 q = length(p) * vec2(cos(a), abs(sin(a)));
  vec2 tip = vec2(r, 0.0);
  vec2 valley = ratio * r * vec2(cos(an), sin(an));
  vec2 e = valley - tip;
  vec2 w = q - tip;
  float h = clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
  float d = length(w - e * h);
  return (e.x * w.y - e.y * w.x) > 0.0 ? -d : d;
}

// An arrow pointing +x filling the half size: a shaft and a triangular head.
float sdArrow(vec2 p, vec2 halfSize, float thickness) {
  float headLength = min(halfSize.x * 1.2, halfSize.y * 1.8);
  float baseX = halfSize.x - headLength;
  float shaft = sdBox(p - vec2((baseX - halfSize.x) * 0.5 + 0.5, 0.0),
                      vec2((baseX + halfSize.x) * 0.5 + 0.5, halfSize.y * thickness), 0.0);
  vec2 tip = vec2(halfSize.x, 0.0);
  vec2 top = vec2(baseX, halfSize.y);
  vec2 n1 = normalize(vec2(top.y - tip.y, tip.x - top.x));
  float d1 = dot(p - tip, n1);
  float d2 = dot(p - tip, vec2(n1.x, -n1.y));
  float head = max(max(d1, d2), baseX - p.x);
  return min(shaft, head);
}

float sdChevron(vec2 p, vec2 halfSize, float thickness) {
  float r = halfSize.y * thickness * 0.5;
  vec2 a = vec2(-halfSize.x + r, halfSize.y - r);
  vec2 b = vec2(halfSize.x - r, 0.0);
  vec2 c = vec2(-halfSize.x + r, -halfSize.y + r);
  return min(sdSegment(p, a, b), sdSegment(p, b, c)) - r;
}

float coverage(float d, float edge) { return 1.0 - smoothstep(-edge, edge, d); }

float fillMask(vec2 p, float unitsPerPixel) {
  float method = v_Fill.x;
  if (method < 0.5) return 1.0;
  float amount = v_Fill.y;
  if (amount >= 1.0) return 1.0;
  float origin = v_Fill.z;
  vec2 halfSize = v_Shape.xy;
  float sd;
  if (method < 1.5) {
    float x = origin < 0.5 ? p.x + halfSize.x : halfSize.x - p.x;
    sd = x - amount * 2.0 * halfSize.x;
  } else if (method < 2.5) {
    float y = origin < 0.5 ? p.y + halfSize.y : halfSize.y - p.y;
    sd = y - amount * 2.0 * halfSize.y;
  } else {
    float start = origin < 0.5 ? -0.5 * PI : origin < 1.5 ? 0.0 : origin < 2.5 ? 0.5 * PI : PI;
    float angle = atan(p.y, p.x);
    float t = v_Fill.w > 0.5 ? start - angle : angle - start;
    t = mod(t, 2.0 * PI);
    float limit = amount * 2.0 * PI;
    float r = length(p);
    sd = t <= limit ? -min(t, limit - t) * r : min(t - limit, 2.0 * PI - t) * r;
  }
  return clamp(0.5 - sd / unitsPerPixel, 0.0, 1.0);
}

void main() {
  if (gl_FragCoord.x < v_Clip.x || gl_FragCoord.y < v_Clip.y || gl_FragCoord.x > v_Clip.z || gl_FragCoord.y > v_Clip.w)
    discard;
  int kind = int(v_Style.x + 0.5);
  vec2 p = v_Local;
  float unitsPerPixel = max(0.5 * (length(dFdx(p)) + length(dFdy(p))), 1e-5);
  float edge = max(v_Style.w, 0.5 * unitsPerPixel);
  vec4 color;
  if (kind == 5) {
    float field = texture(u_Texture, v_Uv).r;
    float w = max(fwidth(field) * 0.5, 1e-4);
    float fill = smoothstep(0.5 - w, 0.5 + w, field);
    vec4 result = v_Color * fill;
    if (v_Style.y > 0.0) {
      float outlineEdge = 0.5 - v_Style.y;
      float outline = smoothstep(outlineEdge - w, outlineEdge + w, field);
      result += v_Color2 * outline * (1.0 - result.a);
    }
    color = result;
  } else if (kind == 4) {
    vec4 texel = texture(u_Texture, v_Uv);
    if (v_Style.z > 0.5) texel.rgb *= texel.a;
    color = texel * v_Color;
    if (v_Shape.z > 0.0) color *= coverage(sdBox(p, v_Shape.xy, v_Shape.z), edge);
  } else {
    float d;
    if (kind == 1) d = sdStar(p, min(v_Shape.x, v_Shape.y), v_Style.y, v_Style.z);
    else if (kind == 2) d = sdArrow(p, v_Shape.xy, v_Style.y);
    else if (kind == 3) d = sdChevron(p, v_Shape.xy, v_Style.y);
    else d = sdBox(p, v_Shape.xy, v_Shape.z);
    float outer = coverage(d, edge);
    float border = v_Shape.w;
    if (kind == 0 && border > 0.0) {
      float inner = coverage(d + border, edge);
      if (v_Style.z > 0.5) color = v_Color * max(outer - inner, 0.0);
      else color = mix(v_Color2, v_Color, inner) * outer;
    } else {
      color = v_Color * outer;
    }
  }
  color *= fillMask(p, unitsPerPixel);
  if (color.a <= 0.0) discard;
  o_Color = color;
}
)";

}  // namespace

// Needs a current GL context, since the shader and texture are created here. The atlas texture has
// one 8-bit channel, and its linear filter lets the shader read distances between texels, which
// keeps enlarged glyph edges smooth.
GlUiRenderer::GlUiRenderer()
    : m_Shader("ui", k_VertexShader, k_FragmentShader),
      m_Atlas(gl::GlTextureDesc{GlyphAtlas::k_Size, GlyphAtlas::k_Size, gl::eTextureFormat::R8, gl::eTextureFilter::Linear,
                                gl::eTextureWrap::Clamp, false},
              nullptr),
      m_Generation(gl::ContextGeneration()) {
  // Start from a blank atlas; glyphs already made are uploaded on the first frame.
  const std::vector<unsigned char> blank(static_cast<size_t>(GlyphAtlas::k_Size) * GlyphAtlas::k_Size, 0);
  // The texture was created without pixel data, so its contents are undefined until this write.
  m_Atlas.Update(0, 0, GlyphAtlas::k_Size, GlyphAtlas::k_Size, blank.data());
  const GlyphAtlas& atlas = GlyphAtlas::Instance();
  // The atlas has no pixel buffer before its first reservation, and then the blank upload is
  // enough.
  if (!atlas.Pixels().empty()) m_Atlas.Update(0, 0, GlyphAtlas::k_Size, GlyphAtlas::k_Size, atlas.Pixels().data());
  // Everything up to this version has just been sent, so UploadAtlas has nothing to do until
  // another glyph is written.
  m_AtlasVersion = atlas.Version();
}

GlUiRenderer::~GlUiRenderer() {
  for (auto& [key, buffers] : m_Canvases) Release(buffers);
  // After a context change the old number could name an unrelated buffer in the new context, so it
  // is simply dropped.
  if (m_Indices && m_Generation == gl::ContextGeneration()) glDeleteBuffers(1, &m_Indices);
}

// Deletes the canvas's GL objects if their context is still current and resets the record in
// either case, so the names cannot be deleted twice.
void GlUiRenderer::Release(CanvasBuffers& io_Buffers) {
  if (io_Buffers.Generation == gl::ContextGeneration()) {
    if (io_Buffers.Vbo) glDeleteBuffers(1, &io_Buffers.Vbo);
    if (io_Buffers.Vao) glDeleteVertexArrays(1, &io_Buffers.Vao);
  }
  io_Buffers = {};
}

void GlUiRenderer::ForgetCanvas(uint64_t i_Key) {
  auto it = m_Canvases.find(i_Key);
  // A canvas that was never drawn has no record, so forgetting it does nothing.
  if (it == m_Canvases.end()) return;
  Release(it->second);
  m_Canvases.erase(it);
}

// Makes the shared index buffer large enough for i_Quads. Since every quad uses the same index
// pattern, one buffer serves all canvases, and it only ever grows.
void GlUiRenderer::EnsureIndices(size_t i_Quads) {
  if (i_Quads <= m_IndexQuads && m_Indices) return;
  // Capacity doubles from at least 1024, so repeated growth is rare: a first request for 1500
  // quads allocates 2048, which is 12288 indices.
  size_t quads = std::max<size_t>(1024, m_IndexQuads);
  while (quads < i_Quads) quads *= 2;
  std::vector<uint32_t> indices(quads * 6);
  for (size_t q = 0; q < quads; ++q) {
    const auto base = static_cast<uint32_t>(q * 4);
    // Two triangles share the diagonal from corner 0 to corner 2, so the four vertices must follow
    // the quad's outline. Quad 1 gets 4, 5, 6, 6, 7, 4.
    const uint32_t pattern[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
    std::copy(pattern, pattern + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  if (!m_Indices) glGenBuffers(1, &m_Indices);
  // The element buffer binding belongs to a vertex array; bind through a scratch one-off.
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices);
  // The storage is replaced under the same buffer name, with the complete pattern written again
  // from quad 0.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  m_IndexQuads = quads;
  // Every canvas's vertex array must see the new buffer.
  for (auto& [key, buffers] : m_Canvases) {
    // This includes the canvas now being drawn: if its vertex array was set up before any index
    // buffer existed, this is where it gets one.
    glBindVertexArray(buffers.Vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices);
  }
  glBindVertexArray(0);
}

void GlUiRenderer::UploadAtlas() {
  GlyphAtlas& atlas = GlyphAtlas::Instance();
  // Several canvases can be drawn in a frame, and those after the first usually find the atlas
  // already up to date.
  if (atlas.Version() == m_AtlasVersion) return;
  m_AtlasVersion = atlas.Version();
  // Whole rows are sent because they lie contiguously in memory: a dirty range of 42 to 82 uploads
  // 40 rows, starting at byte 42 * 2048 = 86016.
  const int first = atlas.DirtyMinRow(), last = atlas.DirtyMaxRow();
  if (last > first)
    m_Atlas.Update(0, first, GlyphAtlas::k_Size, last - first,
                   atlas.Pixels().data() + static_cast<size_t>(first) * GlyphAtlas::k_Size);
  // The range is emptied only after the upload has read it; later glyphs then start a new one.
  atlas.ClearDirty();
}

void GlUiRenderer::BeginFrame(glm::ivec2 i_ScreenPixels) {
  m_Screen = i_ScreenPixels;
  m_DrawCalls = 0;
  // These three switches are saved so that EndFrame can put them back after the interface is
  // drawn.
  m_HadDepthTest = glIsEnabled(GL_DEPTH_TEST);
  m_HadCull = glIsEnabled(GL_CULL_FACE);
  m_HadBlend = glIsEnabled(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The shader outputs premultiplied colour, scaling all four channels by coverage, so the source
  // factor is one. Half-covered white is (0.5, 0.5, 0.5, 0.5); multiplying by alpha again would
  // darken the edge to 0.25.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, m_Screen.x, m_Screen.y);
  m_Shader.Use();
  m_Shader.Set("u_Screen", glm::vec2(m_Screen));
  // Texture unit 0 is the one DrawCanvas activates before binding.
  m_Shader.Set("u_Texture", 0);
}

// Draws one canvas from its cached buffers, uploading vertices only when i_Changed is set or the
// buffers are new. The caller must therefore pass true whenever the mesh differs from the last one
// drawn under this key.
void GlUiRenderer::DrawCanvas(uint64_t i_Key, const UiMeshBuilder& i_Mesh, bool i_Changed) {
  // Glyphs are made while quads are built, so the atlas is current only now.
  UploadAtlas();
  // An unknown key creates an empty record here, whose zero Vao leads into the setup below.
  CanvasBuffers& buffers = m_Canvases[i_Key];
  if (!buffers.Vao) {
    buffers.Generation = gl::ContextGeneration();
    glGenVertexArrays(1, &buffers.Vao);
    glGenBuffers(1, &buffers.Vbo);
    glBindVertexArray(buffers.Vao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this binding has
    // to come before the attributes are described.
    glBindBuffer(GL_ARRAY_BUFFER, buffers.Vbo);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    auto attrib = [&](GLuint i_Index, GLint i_Count, GLenum i_Type, GLboolean i_Normalised, size_t i_Offset) {
      glEnableVertexAttribArray(i_Index);
      glVertexAttribPointer(i_Index, i_Count, i_Type, i_Normalised, stride, reinterpret_cast<const void*>(i_Offset));
    };
    attrib(0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, Position));
    attrib(1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, Uv));
    attrib(2, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, Local));
    // Colours are stored as bytes and normalised on reading, so 255 reaches the shader as 1.0 and
    // 51 as 0.2.
    attrib(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, Color));
    attrib(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, Color2));
    attrib(5, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, Shape));
    attrib(6, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, Style));
    attrib(7, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, Fill));
    attrib(8, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, Clip));
    // The vertex array remembers this binding, so drawing later needs only the vertex array bound.
    if (m_Indices) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices);
    // The new buffer is empty, so the vertices must be sent even if the caller reports no change.
    i_Changed = true;
  }
  const size_t quads = i_Mesh.QuadCount();
  // Leaving early is fine for an empty mesh: old vertices may remain in the buffer, but no batch
  // draws them.
  if (quads == 0) return;
  EnsureIndices(quads);
  glBindVertexArray(buffers.Vao);
  if (i_Changed) {
    const size_t bytes = i_Mesh.Vertices().size() * sizeof(UiVertex);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.Vbo);
    if (bytes > buffers.Capacity) {
      // Half as much again is reserved, so a mesh of 4000 bytes gets 6000 and can grow to that
      // size without a new allocation.
      buffers.Capacity = bytes + bytes / 2;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffers.Capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), i_Mesh.Vertices().data());
  }
  GLuint bound = 0;
  // Depth testing is off, so batch order alone decides what covers what and must be kept.
  for (const UiBatch& batch : i_Mesh.Batches()) {
    if (batch.QuadCount == 0) continue;
    // The atlas is the default for batches that name neither an external nor an engine texture.
    GLuint texture = m_Atlas.Id();
    if (batch.Texture.Kind == UiTexture::eKind::External) texture = batch.Texture.Id;
    // An engine texture is uploaded on first use; a render texture not drawn yet shows nothing.
    if (batch.Texture.Kind == UiTexture::eKind::Engine) {
      texture = batch.Texture.Source ? gl::TextureName(*batch.Texture.Source) : 0;
      if (texture == 0) continue;
    }
    // Consecutive batches with the same texture skip the bind. The tracking variable starts again
    // at 0 for each canvas, so a binding left by earlier code is not relied on.
    if (texture != bound || m_DrawCalls == 0) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, texture);
      bound = texture;
    }
    // The last argument is a byte offset into the index buffer: a batch of 3 quads starting at
    // quad 10 draws 18 indices from byte 10 * 6 * 4 = 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.QuadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(batch.FirstQuad) * 6 * sizeof(uint32_t)));
    // Counts over all canvases of the frame, since only BeginFrame resets it.
    ++m_DrawCalls;
  }
  // Unbinding keeps later element buffer bindings from being recorded in this canvas's vertex
  // array.
  glBindVertexArray(0);
}

// Undoes the switches BeginFrame changed: depth test and culling were turned off, so they are
// enabled again if they had been on, while blending was turned on and is disabled if it had been
// off.
void GlUiRenderer::EndFrame() {
  if (m_HadDepthTest) glEnable(GL_DEPTH_TEST);
  if (m_HadCull) glEnable(GL_CULL_FACE);
  if (!m_HadBlend) glDisable(GL_BLEND);
  // The blend function is not saved but set to ordinary, non-premultiplied alpha, so code that
  // needs another one after the interface must set it. The viewport and shader also stay as the
  // interface left them.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine
