/*
 * Builds, moves, binds and frees offscreen render targets. The constructor makes the framebuffer
 * that is drawn into and, for multisampled colour, a second one whose texture receives the result
 * of Resolve(). A caller therefore binds, draws, resolves and then samples the colour texture. GL
 * names are tied to the context generation in which they were made, and are deleted only while
 * that context is still current.
 */
#include "engine/render/gl/gl_framebuffer.h"

#include "engine/render/gl/gl_context.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine::gl {

namespace {
// Leaves the new texture bound on the active unit. The filter has to be set because GL's default
// minification filter expects mipmaps, and only level 0 exists here.
GLuint MakeColorTexture(int i_Width, int i_Height) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, i_Width, i_Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

// Looks at whichever framebuffer is bound, so it must run before the binding changes.
void CheckComplete(const char* i_What) {
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error(fmt::format("GlFramebuffer: {} is incomplete (status 0x{:04x})", i_What,
                                         static_cast<unsigned>(status)));
}
}  // namespace

GlFramebuffer::GlFramebuffer(const GlFramebufferDesc& i_Desc) : m_Desc(i_Desc) {
  if (!HasContext()) throw std::runtime_error("GlFramebuffer: no GL context");
  if (i_Desc.Width <= 0 || i_Desc.Height <= 0) throw std::invalid_argument("GlFramebuffer: empty size");
  m_Generation = ContextGeneration();
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // With a driver limit of 4, a request for 8 gives 4; a request for 0 gives 1.
  m_Desc.Samples = std::clamp(i_Desc.Samples, 1, std::max(1, maxSamples));
  // The depth texture is allocated single-sampled, and all attachments must agree on their sample
  // count.
  if (m_Desc.DepthTexture) m_Desc.Samples = 1;
  const bool msaa = m_Desc.Samples > 1;

  // Remembered so that building a target in the middle of a frame does not redirect later drawing.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &m_Fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
  if (m_Desc.Color) {
    if (msaa) {
      glGenRenderbuffers(1, &m_ColorBuffer);
      glBindRenderbuffer(GL_RENDERBUFFER, m_ColorBuffer);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_Desc.Samples, GL_RGBA8, m_Desc.Width, m_Desc.Height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ColorBuffer);
    } else {
      m_ColorTexture = MakeColorTexture(m_Desc.Width, m_Desc.Height);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_ColorTexture, 0);
    }
  } else {
    // Without a colour attachment the draw and read buffers must be none, or desktop GL 3.3 can
    // report the target incomplete.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }
  // DepthTexture wins over Depth: when both are set, no depth renderbuffer is made.
  if (m_Desc.DepthTexture) {
    glGenTextures(1, &m_DepthTexture);
    glBindTexture(GL_TEXTURE_2D, m_DepthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, m_Desc.Width, m_Desc.Height, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Hardware comparison gives bilinear-filtered shadow taps for free.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A lookup yields 1 where the reference depth is at or in front of the stored one, and 0
    // behind it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_DepthTexture, 0);
  } else if (m_Desc.Depth) {
    glGenRenderbuffers(1, &m_DepthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer);
    if (msaa)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_Desc.Samples, GL_DEPTH_COMPONENT24, m_Desc.Width,
                                       m_Desc.Height);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, m_Desc.Width, m_Desc.Height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
  }
  CheckComplete("draw target");
  // A multisampled renderbuffer cannot be sampled as a texture, so the colour gets a plain copy of
  // the same size.
  if (msaa && m_Desc.Color) {
    glGenFramebuffers(1, &m_ResolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_ResolveFbo);
    m_ColorTexture = MakeColorTexture(m_Desc.Width, m_Desc.Height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_ColorTexture, 0);
    CheckComplete("resolve target");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// The member defaults are all zero, so the Release() inside the assignment finds nothing to
// delete.
GlFramebuffer::GlFramebuffer(GlFramebuffer&& o) noexcept { *this = std::move(o); }

GlFramebuffer& GlFramebuffer::operator=(GlFramebuffer&& o) noexcept {
  if (this != &o) {
    Release();
    m_Desc = o.m_Desc;
    m_Generation = o.m_Generation;
    // Zeroing the source's names leaves a single owner; the moved-from object reports IsValid()
    // false though it keeps its description.
    m_Fbo = std::exchange(o.m_Fbo, 0u);
    m_ResolveFbo = std::exchange(o.m_ResolveFbo, 0u);
    m_ColorBuffer = std::exchange(o.m_ColorBuffer, 0u);
    m_DepthBuffer = std::exchange(o.m_DepthBuffer, 0u);
    m_ColorTexture = std::exchange(o.m_ColorTexture, 0u);
    m_DepthTexture = std::exchange(o.m_DepthTexture, 0u);
  }
  return *this;
}

GlFramebuffer::~GlFramebuffer() { Release(); }

void GlFramebuffer::Release() {
  // After a context change the same numbers may name other objects, so stale names are dropped
  // without a delete.
  if (m_Generation == ContextGeneration() && HasContext()) {
    if (m_Fbo) glDeleteFramebuffers(1, &m_Fbo);
    if (m_ResolveFbo) glDeleteFramebuffers(1, &m_ResolveFbo);
    if (m_ColorBuffer) glDeleteRenderbuffers(1, &m_ColorBuffer);
    if (m_DepthBuffer) glDeleteRenderbuffers(1, &m_DepthBuffer);
    if (m_ColorTexture) glDeleteTextures(1, &m_ColorTexture);
    if (m_DepthTexture) glDeleteTextures(1, &m_DepthTexture);
  }
  m_Fbo = m_ResolveFbo = m_ColorBuffer = m_DepthBuffer = m_ColorTexture = m_DepthTexture = 0;
}

void GlFramebuffer::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
  glViewport(0, 0, m_Desc.Width, m_Desc.Height);
}

void GlFramebuffer::Resolve() const {
  // Single-sample and depth-only targets have no resolve framebuffer.
  if (!m_ResolveFbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_ResolveFbo);
  // Only colour is copied. Both rectangles have the same size, as a multisample blit requires.
  glBlitFramebuffer(0, 0, m_Desc.Width, m_Desc.Height, 0, 0, m_Desc.Width, m_Desc.Height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  // Leaves the draw target bound for reading and drawing, not whatever was bound before the call.
  glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
}

void GlFramebuffer::BindDefault(int i_Width, int i_Height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, i_Width, i_Height);
}

}  // namespace engine::gl
