/*
 * Draws the prepared render queue of each camera with OpenGL. A frame runs BeginFrame, then
 * DrawCamera per camera, then EndFrame. DrawCamera uploads all instances, renders the shadow map,
 * clears the target, and draws opaque groups, transparent groups, trails and particles in that
 * order. Meshes and textures are copied to the GPU on first use and kept in a slot on the asset
 * until its version or the context changes. The passes share GL state, so each one relies on what
 * the previous one left behind.
 */
#include "engine/render/gl/gl_renderer.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/render/gl/gl_context.h"
#include "engine/render/gl/gl_framebuffer.h"
#include "engine/render/gl/gl_shader.h"
#include "engine/render/gl/gl_texture.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace engine::gl {

namespace {

// ---------------------------------------------------------------------------------------------
// Shaders. Bodies only: ShaderHeader() adds the version line (GLSL 3.30 core or ES 3.00).

constexpr const char* k_ColorSpace = R"(
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
)";

// Locations 0 to 3 are per vertex and match Vertex; 4 to 8 are per instance and are pointed at a
// group's slice by DrawGroups(). For a model scaled by 2 along x, the normal's x is divided by 4
// and then multiplied by 2, which gives the inverse scale of 1/2. The shadow lookup position is
// moved along the normal, to keep a surface from shadowing itself.
constexpr const char* k_LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
uniform vec4 uTextureTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadow;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Inverse-transpose of a rotation-and-scale matrix without building it: divide by scale².
  vec3 inverseScale2 = vec3(1.0 / max(dot(aModel0.xyz, aModel0.xyz), 1e-12),
                            1.0 / max(dot(aModel1.xyz, aModel1.xyz), 1e-12),
                            1.0 / max(dot(aModel2.xyz, aModel2.xyz), 1e-12));
  vec3 normal = normalize(mat3(model) * (aNormal * inverseScale2));
  vWorld = world.xyz;
  vNormal = normal;
  vUV = aUV * uTextureTransform.zw + uTextureTransform.xy;
  vColor = aColor * aTint;
  vShadow = uLightViewProjection * vec4(world.xyz + normal * uNormalOffset, 1.0);
  gl_Position = uViewProjection * world;
}
)";

// Lighting is done in linear colour and encoded for display on the last line, after fog. Points
// outside the shadow map count as lit, and shadows fade over the outer 5% of the map (1 / 20). The
// highlight exponent runs from 2 at smoothness 0 through 64 at 0.5 to 2048 at 1, and the highlight
// is also multiplied by smoothness, so a fully rough surface shows none. Back faces flip the
// normal, which lights both sides of double-sided materials.
constexpr const char* k_LitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec2 uSurface;  // smoothness, metallic
uniform int uUnlit;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform int uReceiveShadows;
uniform int uHasShadows;
uniform mediump sampler2DShadow uShadowMap;
uniform vec4 uShadowParams;  // strength, texel (uv), softness (texels), depth bias
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;      // linear, intensity applied
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uFog;  // start, end, enabled
uniform vec3 uFogColor;
out vec4 oColor;

float SunVisibility() {
  if (uHasShadows == 0 || uReceiveShadows == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  p.z -= uShadowParams.w;
  // 3×3 hardware-filtered taps spread over a few texels: a soft penumbra without noise.
  float step = uShadowParams.y * uShadowParams.z;
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * step, p.z));
  lit /= 9.0;
  // Fade out towards the edge of the shadowed range instead of ending in a line.
  vec2 edge = min(p.xy, 1.0 - p.xy);
  float fade = clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0);
  return mix(1.0, mix(1.0, lit, uShadowParams.x), fade);
}

void main() {
  vec4 base = uColor * vec4(ToLinear(vColor.rgb), vColor.a);
  if (uHasTexture != 0) {
    vec4 t = texture(uTexture, vUV);
    base *= vec4(ToLinear(t.rgb), t.a);
  }
  vec3 color;
  if (uUnlit != 0) {
    color = base.rgb;
  } else {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPosition - vWorld);
    float ndl = max(dot(n, uLightDirection), 0.0);
    float sun = ndl > 0.0 ? SunVisibility() : 1.0;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float smoothness = uSurface.x;
    float metallic = uSurface.y;
    vec3 diffuse = base.rgb * (1.0 - metallic * 0.9);
    vec3 specularColor = mix(vec3(0.04), base.rgb, metallic);
    vec3 h = normalize(uLightDirection + v);
    float shininess = exp2(smoothness * 10.0 + 1.0);
    float specular = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 25.0 * smoothness;
    color = diffuse * (ambient + uLightColor * ndl * sun) + specularColor * specular * uLightColor * ndl * sun;
    color += metallic * base.rgb * ambient * 0.5;
  }
  color += uEmission;
  if (uFog.z > 0.5) {
    float f = clamp((distance(vWorld, uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  oColor = vec4(ToDisplay(color), base.a);
}
)";

// Uses the same locations for position and model matrix as the lit shader, so a mesh's one vertex
// array serves both passes.
constexpr const char* k_DepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// The shadow map has no colour buffer, so this output goes nowhere; only depth is kept.
constexpr const char* k_DepthFragment = R"(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

// Vertex indices 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), a triangle that contains the whole
// -1..1 square. It reads no attributes, so it can be drawn with an empty vertex array.
constexpr const char* k_SkyVertex = R"(
out vec2 vNdc;
void main() {
  // One triangle that covers the screen, from the vertex index alone.
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes to get its view direction. The gradient depends
// on the direction's height alone: the horizon colour holds below -0.02, and the top colour is
// reached at 0.45, about 27° up.
constexpr const char* k_SkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
out vec4 oColor;
void main() {
  vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(b.xyz / b.w - a.xyz / a.w);
  float t = smoothstep(-0.02, 0.45, direction.y);
  oColor = vec4(ToDisplay(mix(uSkyHorizon, uSkyTop, t)), 1.0);
}
)";

// Corners run from -1 to 1, so the size is halved to make it the full width of the quad. vCorner
// stays unrotated, which makes the texture turn with the particle.
constexpr const char* k_ParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 4) in vec4 aCenterSize;
layout(location = 5) in vec4 aColor;
layout(location = 6) in float aRotation;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  float c = cos(aRotation);
  float s = sin(aRotation);
  vec2 corner = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c);
  vec3 world = aCenterSize.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * (aCenterSize.w * 0.5);
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Without a texture the quad becomes a soft disc: solid out to radius 0.55, clear from radius 1,
// so the corners at about 1.41 vanish. Colours are used as stored, with no linear conversion.
constexpr const char* k_ParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 oColor;
void main() {
  vec4 color = vColor * uColor;
  if (uHasTexture != 0) {
    color *= texture(uTexture, vCorner * 0.5 + 0.5);
  } else {
    float r = length(vCorner);
    color.a *= 1.0 - smoothstep(0.55, 1.0, r);
  }
  if (color.a <= 0.004) discard;
  oColor = color;
}
)";

// Positions arrive in world space, because DrawTrails() builds the ribbon on the CPU.
constexpr const char* k_TrailVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Like particles, trails blend their colours as stored, without the conversion of the lit shader.
constexpr const char* k_TrailFragment = R"(
in vec4 vColor;
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = vColor * uColor; }
)";

// The helper functions go in front of the body because GLSL needs them declared before use.
std::string WithColorSpace(const char* i_Body) { return std::string(k_ColorSpace) + i_Body; }

// The CPU twin of the shader's ToLinear(); both must use the same curve, or uniforms and textures
// would disagree. Negative channels are cut to 0, since they have no real 2.2 power.
glm::vec3 Linear(const glm::vec3& c) { return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f)); }

// ---------------------------------------------------------------------------------------------
// GPU copies of engine assets.

struct Vertex {
  float Position[3];
  float Normal[3];
  float UV[2];
  uint8_t Color[4];
};
// 12 + 12 + 8 + 4 bytes, with no padding.
static_assert(sizeof(Vertex) == 36);

// The GPU side of one mesh, held in the mesh's own slot. Generation says which context its names
// belong to, and UploadedVersion which edit of the mesh it holds; Upload() compares both.
class GlMesh : public GpuResource {
 public:
  struct Range {
    size_t Offset;  // bytes into the index buffer
    GLsizei Count;
  };
  GlMesh() : Generation(ContextGeneration()) {
    glGenVertexArrays(1, &Vao);
    glGenBuffers(1, &Vbo);
    glGenBuffers(1, &Ibo);
  }
  ~GlMesh() override {
    // Names from an earlier context may now belong to something else, so they are left alone.
    if (Generation != ContextGeneration()) return;
    glDeleteVertexArrays(1, &Vao);
    glDeleteBuffers(1, &Vbo);
    glDeleteBuffers(1, &Ibo);
  }
  uint64_t Generation;
  GLuint Vao = 0, Vbo = 0, Ibo = 0;
  size_t VertexCount = 0;
  size_t IndexCount = 0;
  // Counts uploads so that the second and later ones can switch to dynamic storage.
  int Uploads = 0;
  std::vector<Range> SubMeshes;
  // Runs parallel to SubMeshes and feeds the triangle statistics.
  std::vector<int> TriangleCounts;
};

class GlTextureCopy : public GpuResource {
 public:
  uint64_t Generation = ContextGeneration();
  GlTexture2D Texture;
};

// m_Unresolved keeps the address of Target until EndFrame, so this object must stay alive from the
// draw to the end of that frame.
class GlRenderTarget : public GpuResource {
 public:
  uint64_t Generation = ContextGeneration();
  GlFramebuffer Target;
};

// The position count decides the vertex count; shorter attribute arrays are filled up with an
// upward normal, UV (0, 0) and white.
void PackVertices(const MeshData& i_Data, std::vector<Vertex>& o_Vertices) {
  const size_t n = i_Data.Positions.size();
  o_Vertices.resize(n);
  for (size_t i = 0; i < n; ++i) {
    Vertex& v = o_Vertices[i];
    const glm::vec3& p = i_Data.Positions[i];
    glm::vec3 nrm = i < i_Data.Normals.size() ? i_Data.Normals[i] : glm::vec3(0, 1, 0);
    glm::vec2 uv = i < i_Data.UVs.size() ? i_Data.UVs[i] : glm::vec2(0.0f);
    glm::vec4 c = i < i_Data.Colors.size() ? i_Data.Colors[i] : glm::vec4(1.0f);
    std::memcpy(v.Position, &p, sizeof v.Position);
    std::memcpy(v.Normal, &nrm, sizeof v.Normal);
    std::memcpy(v.UV, &uv, sizeof v.UV);
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 128, and clamping first keeps values
    // above 1 from wrapping round.
    for (int k = 0; k < 4; ++k) v.Color[k] = static_cast<uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
  }
}

// Returns the mesh's GPU copy, refreshed when needed. A matching generation and version returns at
// once; a new context needs new GL objects; a new version alone refills the existing ones. It
// changes the vertex array binding, so callers bind the result afterwards.
GlMesh& Upload(const Mesh& i_Mesh) {
  GpuSlot& slot = i_Mesh.Gpu();
  auto* gpu = dynamic_cast<GlMesh*>(slot.get());
  if (gpu && gpu->Generation == ContextGeneration() && gpu->UploadedVersion == i_Mesh.Version()) return *gpu;
  if (!gpu || gpu->Generation != ContextGeneration()) {
    slot = std::make_unique<GlMesh>();
    gpu = static_cast<GlMesh*>(slot.get());
  }
  const MeshData& data = i_Mesh.Data();
  // Kept between calls so that a mesh edited every frame does not allocate every frame.
  static thread_local std::vector<Vertex> s_Vertices;
  static thread_local std::vector<uint32_t> s_Indices;
  PackVertices(data, s_Vertices);
  s_Indices.clear();
  gpu->SubMeshes.clear();
  gpu->TriangleCounts.clear();
  for (const auto& sub : data.SubMeshes) {
    // The sub-meshes share one index buffer, so each remembers its byte offset: one that follows 6
    // indices starts at byte 24.
    gpu->SubMeshes.push_back({s_Indices.size() * sizeof(uint32_t), static_cast<GLsizei>(sub.size())});
    gpu->TriangleCounts.push_back(static_cast<int>(sub.size() / 3));
    s_Indices.insert(s_Indices.end(), sub.begin(), sub.end());
  }
  // A mesh edited after its first upload is likely to change again: stream it from then on.
  const bool again = gpu->Uploads++ > 0;
  const GLenum usage = again ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  glBindVertexArray(gpu->Vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu->Vbo);
  // With the same vertex count the storage already fits and is overwritten in place; otherwise it
  // is allocated anew.
  if (again && gpu->VertexCount == s_Vertices.size())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(s_Vertices.size() * sizeof(Vertex)), s_Vertices.data());
  else
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s_Vertices.size() * sizeof(Vertex)), s_Vertices.data(), usage);
  // The vertex array records the index buffer binding, so this has to happen while it is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->Ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s_Indices.size() * sizeof(uint32_t)), s_Indices.data(),
               usage);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, Position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, Normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, UV)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, Color)));
  // Only the enabling and the per-instance step are recorded here; the pointers depend on the
  // group and are set in DrawGroups().
  for (GLuint a = 4; a <= 8; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  gpu->VertexCount = s_Vertices.size();
  gpu->IndexCount = s_Indices.size();
  // Stored after the data is in place, so the next call with this version takes the early return.
  gpu->UploadedVersion = i_Mesh.Version();
  return *gpu;
}

// Makes the framebuffer on first use or after a context change. Size and sample count are read at
// that moment only.
GlRenderTarget& TargetFor(const RenderTexture& i_Texture) {
  GpuSlot& slot = i_Texture.Gpu();
  auto* gpu = dynamic_cast<GlRenderTarget*>(slot.get());
  if (!gpu || gpu->Generation != ContextGeneration()) {
    auto fresh = std::make_unique<GlRenderTarget>();
    fresh->Target = GlFramebuffer(GlFramebufferDesc{i_Texture.Width(), i_Texture.Height(), i_Texture.Samples(), true,
                                                    true, false});
    slot = std::move(fresh);
    gpu = static_cast<GlRenderTarget*>(slot.get());
  }
  return *gpu;
}

// A changed version replaces the whole GL texture instead of refilling it, so the returned name
// may differ from an earlier call's.
GLuint UploadTexture(const Texture& i_Texture) {
  GpuSlot& slot = i_Texture.Gpu();
  auto* gpu = dynamic_cast<GlTextureCopy*>(slot.get());
  if (gpu && gpu->Generation == ContextGeneration() && gpu->UploadedVersion == i_Texture.Version())
    return gpu->Texture.Id();
  const int w = i_Texture.Width();
  const int h = i_Texture.Height();
  // Pictures are stored top-down, GL textures bottom-up.
  std::vector<uint8_t> flipped(i_Texture.Pixels().size());
  // Four bytes per pixel. With 4 rows, destination row 0 takes source row 3, and row 3 takes row
  // 0.
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(&flipped[static_cast<size_t>(y) * row], &i_Texture.Pixels()[static_cast<size_t>(h - 1 - y) * row], row);
  auto fresh = std::make_unique<GlTextureCopy>();
  GlTextureDesc desc;
  desc.Width = w;
  desc.Height = h;
  desc.Filter = i_Texture.FilterMode == eFilterMode::Point ? eTextureFilter::Nearest : eTextureFilter::Linear;
  // Trilinear is linear filtering plus mipmaps; the other two modes do without them.
  desc.Mipmaps = i_Texture.FilterMode == eFilterMode::Trilinear;
  desc.Wrap = i_Texture.WrapMode == eWrapMode::Repeat ? eTextureWrap::Repeat : eTextureWrap::Clamp;
  fresh->Texture = GlTexture2D(desc, flipped.data());
  fresh->UploadedVersion = i_Texture.Version();
  // Read before the move, which leaves fresh empty.
  GLuint id = fresh->Texture.Id();
  slot = std::move(fresh);
  return id;
}

// Additive leaves the target's alpha untouched. Alpha blending accumulates coverage in the alpha
// channel: 0.5 drawn over 0.5 gives 0.75, which matters when the target is later used as a
// texture.
void SetBlend(eBlendMode i_Mode) {
  if (i_Mode == eBlendMode::Opaque) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  if (i_Mode == eBlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// Returns 0 when there is nothing to sample, and callers then switch to their untextured path. A
// render texture counts as empty until a camera has drawn into it. With MSAA its colour is filled
// in EndFrame, so a camera that samples it earlier in the frame sees the previous picture.
GLuint TextureName(const Texture& i_Texture) {
  if (!HasContext()) return 0;
  if (i_Texture.IsRenderTexture()) {
    const auto& target = static_cast<const RenderTexture&>(i_Texture);
    if (target.RenderedFrames == 0) return 0;
    return TargetFor(target).Target.ColorTexture();
  }
  return UploadTexture(i_Texture);
}

// ---------------------------------------------------------------------------------------------

class GlRenderer : public RenderBackend {
 public:
  // Only the raw names need deleting here; the shadow map frees itself through its own destructor.
  ~GlRenderer() override {
    if (m_Generation == 0 || m_Generation != ContextGeneration()) return;  // never started, or its context is gone
    GLuint buffers[] = {m_InstanceBuffer, m_QuadBuffer, m_ParticleBuffer, m_TrailBuffer};
    glDeleteBuffers(4, buffers);
    GLuint arrays[] = {m_EmptyVao, m_ParticleVao, m_TrailVao};
    glDeleteVertexArrays(3, arrays);
  }

  // GL objects are made on the first frame, and again whenever the context has been replaced.
  void BeginFrame(World&) override {
    if (m_Generation != ContextGeneration()) Start();
    m_Frame = {};
  }

  void DrawCamera(const RenderQueue& i_Queue, RenderStats& io_Stats) override;

  void EndFrame(World&, RenderStats&) override {
    // Every texture drawn this frame resolved together, after all of them: resolving each one
    // at once would make the driver finish that camera's drawing before the next could start.
    for (const GlFramebuffer* target : m_Unresolved) target->Resolve();
    // The pointers are valid for this frame only.
    m_Unresolved.clear();
    // Hands neutral state to whatever draws next. The depth mask is turned back on because it also
    // governs glClear.
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    GlFramebuffer::BindDefault(Screen::Width(), Screen::Height());
#ifndef NDEBUG
    CheckErrors("end of the 3D frame");  // a round trip to the driver: debug builds only
#endif
  }

 private:
  struct FrameState {
    // The material whose uniforms are loaded in the lit shader, used to skip repeated uploads.
    const Material* BoundMaterial = nullptr;
  };

  void Start();
  void DrawShadows(const RenderQueue& i_Queue, RenderStats& io_Stats);
  void SetFrameUniforms(const RenderQueue& i_Queue, const glm::mat4& i_ViewProjection);
  void BindMaterial(const Material& i_Material);
  void DrawGroups(const std::vector<DrawGroup>& i_Groups, const GlShader& i_Shader, bool i_ColorPass,
                  RenderStats& io_Stats, int& io_Calls);
  void DrawSky(const Camera& i_Camera);
  void DrawParticles(const RenderQueue& i_Queue, RenderStats& io_Stats);
  void DrawTrails(const RenderQueue& i_Queue, RenderStats& io_Stats);

  // 0 means Start() has not run yet.
  uint64_t m_Generation = 0;
  GlShader m_Lit, m_Depth, m_Sky, m_Particle, m_Trail;
  GlFramebuffer m_ShadowMap;
  GLuint m_InstanceBuffer = 0, m_QuadBuffer = 0, m_ParticleBuffer = 0, m_TrailBuffer = 0;
  GLuint m_EmptyVao = 0, m_ParticleVao = 0, m_TrailVao = 0;
  // Size of the instance buffer in bytes. It grows by at least doubling, and falls back to 0 only
  // when Start() makes a new buffer.
  size_t m_InstanceCapacity = 0;
  FrameState m_Frame;
  glm::vec3 m_CameraRight{1, 0, 0}, m_CameraUp{0, 1, 0}, m_CameraForward{0, 0, 1};
  glm::mat4 m_ViewProjection{1.0f};
  // Scratch vertex data, cleared per system or trail but keeping its memory.
  std::vector<float> m_ParticleScratch;
  std::vector<float> m_TrailScratch;
  std::vector<const GlFramebuffer*> m_Unresolved;  // drawn this frame, resolved at its end
};

// Builds everything that lives as long as the context: programs, shared buffers, the two fixed
// vertex layouts and the shadow map. It assigns over old members, so it can run again after a
// context change.
void GlRenderer::Start() {
  m_Generation = ContextGeneration();
  m_Lit = GlShader("lit", k_LitVertex, WithColorSpace(k_LitFragment));
  m_Depth = GlShader("shadow depth", k_DepthVertex, k_DepthFragment);
  m_Sky = GlShader("sky", k_SkyVertex, WithColorSpace(k_SkyFragment));
  m_Particle = GlShader("particle", k_ParticleVertex, k_ParticleFragment);
  m_Trail = GlShader("trail", k_TrailVertex, k_TrailFragment);
  m_Lit.Use();
  // Units are fixed once per program: 0 for the picture, 1 for the shadow map. The two must
  // differ, because GL refuses to draw with a plain and a shadow sampler on one unit.
  m_Lit.Set("uTexture", 0);
  m_Lit.Set("uShadowMap", 1);
  m_Particle.Use();
  m_Particle.Set("uTexture", 0);

  glGenBuffers(1, &m_InstanceBuffer);
  glGenBuffers(1, &m_QuadBuffer);
  glGenBuffers(1, &m_ParticleBuffer);
  glGenBuffers(1, &m_TrailBuffer);
  glGenVertexArrays(1, &m_EmptyVao);
  glGenVertexArrays(1, &m_ParticleVao);
  glGenVertexArrays(1, &m_TrailVao);
  // The new buffer has no storage yet, so the old capacity no longer holds.
  m_InstanceCapacity = 0;

  // Four corners in triangle strip order.
  const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glBindVertexArray(m_ParticleVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_QuadBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, m_ParticleBuffer);
  // Nine floats per particle: centre (3), size, colour (4) and rotation, starting at bytes 0, 12,
  // 16 and 32 of 36. DrawParticles() must write them in this order.
  const auto stride = static_cast<GLsizei>(9 * sizeof(float));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  glVertexAttribDivisor(4, 1);
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
  glVertexAttribDivisor(5, 1);
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8 * sizeof(float)));
  glVertexAttribDivisor(6, 1);

  glBindVertexArray(m_TrailVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_TrailBuffer);
  // Seven floats per vertex: position (3), then colour (4) from byte 12. DrawTrails() must write
  // the same layout.
  const auto trailStride = static_cast<GLsizei>(7 * sizeof(float));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, trailStride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, trailStride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindVertexArray(0);

  // DrawCamera() repeats this minimum of 256; if the two differed, the map would be rebuilt
  // needlessly.
  const int size = std::max(256, RenderSettings::Current().ShadowMapSize);
  m_ShadowMap = GlFramebuffer(GlFramebufferDesc{size, size, 1, false, true, true});
  CheckErrors("renderer start");
}

// Loads what stays constant for one camera and leaves the lit program in use, which BindMaterial()
// depends on.
void GlRenderer::SetFrameUniforms(const RenderQueue& i_Queue, const glm::mat4& i_ViewProjection) {
  const RenderSettingsData& s = RenderSettings::Current();
  const Camera& camera = *i_Queue.View;
  m_Lit.Use();
  m_Lit.Set("uViewProjection", i_ViewProjection);
  m_Lit.Set("uCameraPosition", camera.GetTransform().Position());
  // Without a sun the light colour stays black, so only ambient light remains; the direction still
  // has to be non-zero to be normalised.
  glm::vec3 lightDirection(0.3f, 1.0f, 0.2f);
  glm::vec3 lightColor(0.0f);
  float strength = 0.0f;
  float normalOffset = 0.0f;
  float bias = 0.0f;
  if (i_Queue.Sun) {
    // Negated because the shader expects the direction towards the light.
    lightDirection = -i_Queue.Sun->Direction();
    lightColor = Linear(i_Queue.Sun->Color) * i_Queue.Sun->Intensity;
    strength = i_Queue.Sun->ShadowStrength;
    // The bias counts in shadow texels: 1.5 with texels of 0.04 m moves the lookup 0.06 m along
    // the normal.
    normalOffset = i_Queue.Sun->ShadowNormalBias * i_Queue.ShadowTexelWorld;
    bias = i_Queue.Sun->ShadowBias;
  }
  m_Lit.Set("uLightDirection", glm::normalize(lightDirection));
  m_Lit.Set("uLightColor", lightColor);
  m_Lit.Set("uAmbientSky", Linear(s.AmbientSkyColor) * s.AmbientIntensity);
  m_Lit.Set("uAmbientGround", Linear(s.AmbientGroundColor) * s.AmbientIntensity);
  m_Lit.Set("uFog", glm::vec4(s.FogStartDistance, s.FogEndDistance, s.Fog ? 1.0f : 0.0f, 0.0f));
  m_Lit.Set("uFogColor", Linear(s.FogColor));
  // Must agree with the condition in DrawCamera(); otherwise the shader would read a map left over
  // from another pass.
  m_Lit.Set("uHasShadows", i_Queue.HasShadows && !i_Queue.Casters.empty() ? 1 : 0);
  m_Lit.Set("uLightViewProjection", i_Queue.LightViewProjection);
  m_Lit.Set("uNormalOffset", normalOffset);
  const bool soft = i_Queue.Sun && i_Queue.Sun->Shadows == eLightShadows::Soft;
  // Hard shadows set the spread to 0, so the nine taps fall on one spot and act as a single
  // filtered lookup. A map 2048 wide has a texel of 1 / 2048 ≈ 0.00049.
  m_Lit.Set("uShadowParams", glm::vec4(strength, 1.0f / static_cast<float>(m_ShadowMap.Width()),
                                       soft ? s.ShadowSoftness : 0.0f, bias));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, m_ShadowMap.DepthTextureId());
  // Unit 0 is made active again so that later texture binds do not replace the shadow map.
  glActiveTexture(GL_TEXTURE0);
}

// Loads one material into the lit program. Materials are told apart by address, so groups sorted
// by material save the most work.
void GlRenderer::BindMaterial(const Material& i_Material) {
  if (m_Frame.BoundMaterial == &i_Material) return;
  m_Frame.BoundMaterial = &i_Material;
  const glm::vec4& c = i_Material.Color;
  m_Lit.Set("uColor", glm::vec4(Linear(glm::vec3(c)), c.a));
  m_Lit.Set("uEmission", Linear(i_Material.EmissionColor));
  m_Lit.Set("uSurface", glm::vec2(std::clamp(i_Material.Smoothness, 0.0f, 1.0f), std::clamp(i_Material.Metallic, 0.0f, 1.0f)));
  m_Lit.Set("uUnlit", i_Material.Unlit ? 1 : 0);
  m_Lit.Set("uReceiveShadows", i_Material.ReceiveShadows ? 1 : 0);
  m_Lit.Set("uTextureTransform", glm::vec4(i_Material.TextureOffset, i_Material.TextureScale));
  // Looked up before the bind below, since making a render target leaves its own texture bound.
  GLuint texture = i_Material.MainTexture ? TextureName(*i_Material.MainTexture) : 0;
  m_Lit.Set("uHasTexture", texture ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Set both ways, because the previous material may have changed it.
  if (i_Material.DoubleSided) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE);
}

// Draws each group as one instanced call, for the shadow pass and the colour pass alike.
// Consecutive groups with the same mesh share one upload check and one vertex array bind.
void GlRenderer::DrawGroups(const std::vector<DrawGroup>& i_Groups, const GlShader& i_Shader, bool i_ColorPass,
                            RenderStats& io_Stats, int& io_Calls) {
  const Mesh* boundMesh = nullptr;
  const GlMesh* gpu = nullptr;
  for (const DrawGroup& g : i_Groups) {
    if (g.InstanceCount == 0) continue;
    if (g.MeshRef != boundMesh) {
      gpu = &Upload(*g.MeshRef);
      glBindVertexArray(gpu->Vao);
      boundMesh = g.MeshRef;
    }
    // A group may name a sub-mesh that the mesh does not have; it is then skipped.
    if (g.SubMesh >= gpu->SubMeshes.size()) continue;
    // The shadow pass skips materials, so the culling and blending chosen by DrawShadows() hold
    // for every caster.
    if (i_ColorPass) {
      BindMaterial(*g.MaterialRef);
      SetBlend(g.MaterialRef->BlendMode);
    }
    // GLES 3.0 has no base instance: point the per-instance attributes at this group's slice.
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // Byte position of the group's first instance in the camera's shared buffer; the four matrix
    // columns follow each other in steps of 16 bytes.
    const size_t base = g.FirstInstance * sizeof(InstanceData);
    for (GLuint k = 0; k < 4; ++k)
      glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + k * sizeof(glm::vec4)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(InstanceData, Color)));
    const GlMesh::Range& range = gpu->SubMeshes[g.SubMesh];
    glDrawElementsInstanced(GL_TRIANGLES, range.Count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(range.Offset),
                            static_cast<GLsizei>(g.InstanceCount));
    ++io_Calls;
    // Triangles count in both passes, so 12 triangles × 3 instances add 36 each time; instances
    // count in the colour pass only, so casters do not appear twice.
    io_Stats.Triangles += gpu->TriangleCounts[g.SubMesh] * static_cast<int>(g.InstanceCount);
    if (i_ColorPass) io_Stats.Instances += static_cast<int>(g.InstanceCount);
  }
  (void)i_Shader;
}

// Renders the casters' depth from the light into the shadow map. It leaves the map's framebuffer
// and viewport bound, so the camera's own target has to be bound afterwards.
void GlRenderer::DrawShadows(const RenderQueue& i_Queue, RenderStats& io_Stats) {
  m_ShadowMap.Bind();
  // glClear skips the depth buffer while depth writes are off, so this comes first.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Both faces write depth (floors and open meshes cast too); the offset keeps lit faces clear.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more so on slopes, so that a lit face does not
  // fall behind its own stored depth.
  glPolygonOffset(1.5f, 2.0f);
  glDisable(GL_BLEND);
  m_Depth.Use();
  m_Depth.Set("uViewProjection", i_Queue.LightViewProjection);
  int calls = 0;
  DrawGroups(i_Queue.Casters, m_Depth, false, io_Stats, calls);
  glDisable(GL_POLYGON_OFFSET_FILL);
  io_Stats.ShadowDrawCalls += calls;
  // Shadow calls are counted in both figures; the first is a part of the total.
  io_Stats.DrawCalls += calls;
}

void GlRenderer::DrawSky(const Camera& i_Camera) {
  const RenderSettingsData& s = RenderSettings::Current();
  m_Sky.Use();
  // Relies on DrawCamera() having set m_ViewProjection for this camera.
  m_Sky.Set("uInverseViewProjection", glm::inverse(m_ViewProjection));
  m_Sky.Set("uSkyTop", Linear(s.SkyTopColor));
  m_Sky.Set("uSkyHorizon", Linear(s.SkyHorizonColor));
  // The sky is a backdrop: it ignores depth and writes none, so everything drawn later lands on
  // top. DrawCamera() turns the depth test and culling back on.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(m_EmptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  (void)i_Camera;
}

// Draws each system as one instanced batch of quads facing the camera. Depth is tested but not
// written, so solid objects hide particles while particles do not cut holes in one another.
void GlRenderer::DrawParticles(const RenderQueue& i_Queue, RenderStats& io_Stats) {
  if (i_Queue.ParticleSystems.empty()) return;
  m_Particle.Use();
  m_Particle.Set("uViewProjection", m_ViewProjection);
  m_Particle.Set("uCameraRight", m_CameraRight);
  m_Particle.Set("uCameraUp", m_CameraUp);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(m_ParticleVao);
  for (ParticleSystem* ps : i_Queue.ParticleSystems) {
    m_ParticleScratch.clear();
    for (const Particle& p : ps->Particles()) {
      float size = ps->SizeOf(p);
      glm::vec4 c = ps->ColorOf(p);
      // Invisible particles are dropped before the upload and so are missing from the particle
      // count too.
      if (size <= 0.0f || c.a <= 0.0f) continue;
      glm::vec3 w = ps->WorldPosition(p);
      m_ParticleScratch.insert(m_ParticleScratch.end(), {w.x, w.y, w.z, size, c.r, c.g, c.b, c.a, glm::radians(p.Rotation)});
    }
    if (m_ParticleScratch.empty()) continue;
    const Material* material = ps->SharedMaterial.get();
    // Opaque falls back to alpha blending, because the soft disc exists only in the alpha channel.
    SetBlend(material && material->BlendMode != eBlendMode::Opaque ? material->BlendMode : eBlendMode::Alpha);
    GLuint texture = material && material->MainTexture ? TextureName(*material->MainTexture) : 0;
    m_Particle.Set("uHasTexture", texture ? 1 : 0);
    m_Particle.Set("uColor", material ? material->Color : glm::vec4(1.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, m_ParticleBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_ParticleScratch.size() * sizeof(float)),
                 m_ParticleScratch.data(), GL_STREAM_DRAW);
    // Nine floats make one particle.
    const auto count = static_cast<GLsizei>(m_ParticleScratch.size() / 9);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    ++io_Stats.DrawCalls;
    io_Stats.Particles += count;
  }
  glDepthMask(GL_TRUE);
}

// Builds each trail as a camera-facing ribbon on the CPU, with two vertices per sample, and draws
// it as one triangle strip.
void GlRenderer::DrawTrails(const RenderQueue& i_Queue, RenderStats& io_Stats) {
  if (i_Queue.Trails.empty()) return;
  m_Trail.Use();
  m_Trail.Set("uViewProjection", m_ViewProjection);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(m_TrailVao);
  const glm::vec3 eye = i_Queue.View->GetTransform().Position();
  for (TrailRenderer* trail : i_Queue.Trails) {
    // Newest first: t runs from 0 at the head to 1 at the tail.
    struct Sample {
      glm::vec3 Position;
      float Age;
    };
    std::vector<Sample> samples;
    const double now = trail->Now();
    // The live head has age 0 and precedes the recorded points, so the ribbon reaches the object
    // itself.
    if (trail->HasHead()) samples.push_back({trail->Head(), 0.0f});
    for (auto it = trail->Points().rbegin(); it != trail->Points().rend(); ++it)
      samples.push_back({it->Position, static_cast<float>(now - it->BornAt)});
    // One sample has no direction to stretch along.
    if (samples.size() < 2) continue;
    m_TrailScratch.clear();
    // Keeps the age division finite when the trail's time is 0.
    const float life = std::max(trail->Time, 1e-3f);
    for (size_t i = 0; i < samples.size(); ++i) {
      const glm::vec3 p = samples[i].Position;
      // The direction spans both neighbours, which smooths the corners; at either end the missing
      // neighbour is replaced by the point itself.
      glm::vec3 along = (i + 1 < samples.size() ? samples[i + 1].Position : p) - (i > 0 ? samples[i - 1].Position : p);
      // Perpendicular to both the trail and the line to the eye, so the ribbon shows its flat side
      // to the camera.
      glm::vec3 side = glm::cross(along, eye - p);
      float len = glm::length(side);
      // The cross product vanishes when the trail points at the eye or samples coincide; the
      // camera's right then serves as the side.
      side = len > 1e-6f ? side / len : m_CameraRight;
      float t = std::clamp(samples[i].Age / life, 0.0f, 1.0f);
      // Half the width, applied to each side: 0.2 at the head and 0 at the tail give 0.05 halfway,
      // a ribbon 0.1 wide.
      float width = glm::mix(trail->StartWidth, trail->EndWidth, t) * 0.5f;
      glm::vec4 c = trail->ColorGradient.Evaluate(t);
      for (float s : {-1.0f, 1.0f}) {
        glm::vec3 v = p + side * (width * s);
        m_TrailScratch.insert(m_TrailScratch.end(), {v.x, v.y, v.z, c.r, c.g, c.b, c.a});
      }
    }
    const Material* material = trail->SharedMaterial.get();
    SetBlend(material && material->BlendMode != eBlendMode::Opaque ? material->BlendMode : eBlendMode::Alpha);
    m_Trail.Set("uColor", material ? material->Color : glm::vec4(1.0f));
    glBindBuffer(GL_ARRAY_BUFFER, m_TrailBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_TrailScratch.size() * sizeof(float)), m_TrailScratch.data(),
                 GL_STREAM_DRAW);
    // Seven floats make one vertex, so 5 samples give 10 vertices and 8 triangles.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(m_TrailScratch.size() / 7));
    ++io_Stats.DrawCalls;
  }
  glDepthMask(GL_TRUE);
}

// Draws one camera from start to finish. Uploading instances comes first because the shadow and
// colour groups both index into that buffer; transparent things come last because they blend with
// what is already there.
void GlRenderer::DrawCamera(const RenderQueue& i_Queue, RenderStats& io_Stats) {
  Camera& camera = *i_Queue.View;
  // The sky, trails and particles of an earlier camera change culling and texture unit 0, so no
  // material may count as bound.
  m_Frame.BoundMaterial = nullptr;
  const Transform& t = camera.GetTransform();
  m_CameraRight = t.Right();
  m_CameraUp = t.Up();
  m_CameraForward = t.Forward();
  m_ViewProjection = camera.ViewProjectionMatrix();

  // Every instance of this camera in one upload; groups point into it.
  glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
  const size_t bytes = i_Queue.Instances.size() * sizeof(InstanceData);
  if (bytes > m_InstanceCapacity) {
    // With room for 1000 bytes, a need of 1200 grows the buffer to 2000 and a need of 5000 to
    // 5000.
    m_InstanceCapacity = std::max(bytes, m_InstanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_InstanceCapacity), nullptr, GL_STREAM_DRAW);
  } else {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_InstanceCapacity), nullptr, GL_STREAM_DRAW);  // orphan
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), i_Queue.Instances.data());

  const int shadowSize = std::max(256, RenderSettings::Current().ShadowMapSize);
  // Follows a shadow map size changed while running.
  if (m_ShadowMap.Width() != shadowSize) m_ShadowMap = GlFramebuffer(GlFramebufferDesc{shadowSize, shadowSize, 1, false, true, true});
  // Without casters the shader reads no shadow (uHasShadows 0): the map is left as it is.
  const bool shadows = i_Queue.HasShadows && !i_Queue.Casters.empty();
  // Must precede binding the camera's target, since it binds a framebuffer and viewport of its
  // own.
  if (shadows) DrawShadows(i_Queue, io_Stats);

  RenderTexture* target = camera.TargetTexture.get();
  GlRenderTarget* rt = target ? &TargetFor(*target) : nullptr;
  if (rt) rt->Target.Bind();
  else GlFramebuffer::BindDefault(camera.PixelWidth(), camera.PixelHeight());

  // Both the depth mask and the scissor box limit glClear, so they are reset before it.
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  switch (camera.ClearFlags) {
    case eCameraClearFlags::Skybox:
      // Colour needs no clear here, as the sky covers every pixel.
      glClear(GL_DEPTH_BUFFER_BIT);
      DrawSky(camera);
      ++io_Stats.DrawCalls;
      break;
    case eCameraClearFlags::SolidColor: {
      const glm::vec4& c = camera.BackgroundColor;
      // The background is already display-encoded, like the output of the lit shader, so it is
      // used without conversion.
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case eCameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    // Keeps colour and depth, so this camera's objects still sort against what was drawn before.
    case eCameraClearFlags::Nothing: break;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The view matrix mirrors z into GL's view space, so outward faces arrive clockwise.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  // Comes after the shadow and sky passes, which leave their own programs in use.
  SetFrameUniforms(i_Queue, m_ViewProjection);
  int calls = 0;
  glDisable(GL_BLEND);
  DrawGroups(i_Queue.Opaque, m_Lit, true, io_Stats, calls);
  // Transparent surfaces are hidden by solid ones but do not block each other; their order in the
  // queue decides how they blend.
  glDepthMask(GL_FALSE);
  DrawGroups(i_Queue.Transparent, m_Lit, true, io_Stats, calls);
  glDepthMask(GL_TRUE);
  io_Stats.DrawCalls += calls;
  DrawTrails(i_Queue, io_Stats);
  DrawParticles(i_Queue, io_Stats);
  glDisable(GL_BLEND);
  // Back to GL's default winding for the next user of the context.
  glFrontFace(GL_CCW);

  if (rt) {
    // Several cameras may share one target, which then needs resolving once.
    if (std::find(m_Unresolved.begin(), m_Unresolved.end(), &rt->Target) == m_Unresolved.end())
      m_Unresolved.push_back(&rt->Target);
    // Lets TextureName() hand the picture out from now on; it goes up once per camera drawn, not
    // once per frame.
    ++target->RenderedFrames;
  }
}

// The shaders and buffers come later, in the first BeginFrame.
std::unique_ptr<RenderBackend> MakeGlRenderBackend() { return std::make_unique<GlRenderer>(); }

}  // namespace engine::gl
