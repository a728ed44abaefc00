#pragma once
// An offscreen render target. With Samples > 1 drawing goes to multisampled renderbuffers and
// Resolve() blits them into the single-sample colour texture that is then sampled; with a depth
// texture (shadow maps) the depth can be sampled as well.
#include "engine/render/gl/gl_texture.h"

#include <epoxy/gl.h>

namespace engine::gl {

struct GlFramebufferDesc {
  int Width = 0;
  int Height = 0;
  int Samples = 1;             // 4 for MSAA 4x; clamped to what the driver allows
  bool Color = true;           // an RGBA8 colour texture
  bool Depth = true;           // a depth buffer
  bool DepthTexture = false;   // depth as a sampleable texture (single-sample only)
};

class GlFramebuffer {
 public:
  GlFramebuffer() = default;
  explicit GlFramebuffer(const GlFramebufferDesc& i_Desc);
  GlFramebuffer(GlFramebuffer&& o) noexcept;
  GlFramebuffer& operator=(GlFramebuffer&& o) noexcept;
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;
  ~GlFramebuffer();

  bool IsValid() const { return m_Fbo != 0; }
  const GlFramebufferDesc& Desc() const { return m_Desc; }
  int Width() const { return m_Desc.Width; }
  int Height() const { return m_Desc.Height; }
  int Samples() const { return m_Desc.Samples; }

  // Binds for drawing and sets the viewport to the whole target.
  void Bind() const;
  // Multisampled colour (and depth) into the resolve texture; nothing to do without MSAA.
  void Resolve() const;
  GLuint ColorTexture() const { return m_ColorTexture; }
  GLuint DepthTextureId() const { return m_DepthTexture; }
  GLuint Id() const { return m_Fbo; }

  static void BindDefault(int i_Width, int i_Height);

 private:
  void Release();
  GlFramebufferDesc m_Desc;
  uint64_t m_Generation = 0;
  GLuint m_Fbo = 0;          // the target drawn into
  GLuint m_ResolveFbo = 0;   // MSAA only
  GLuint m_ColorBuffer = 0;  // MSAA colour renderbuffer
  GLuint m_DepthBuffer = 0;  // depth renderbuffer
  GLuint m_ColorTexture = 0;
  GLuint m_DepthTexture = 0;
};

}  // namespace engine::gl
