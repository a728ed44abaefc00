#pragma once
// Draws the interface with OpenGL (3.3 core; shaders in the GLES 3.0 subset): one vertex buffer
// per canvas, refilled only when the canvas changed, a shared quad index buffer, one draw call
// per run of quads with the same texture, premultiplied alpha. Needs a current GL context.
#include "engine/render/gl/gl_shader.h"
#include "engine/render/gl/gl_texture.h"
#include "engine/ui/ui_renderer.h"

#include <memory>
#include <unordered_map>

namespace engine {

class GlUiRenderer : public UiRenderer {
 public:
  // Throws gl::GlShaderError when the shader does not build.
  GlUiRenderer();
  ~GlUiRenderer() override;

  void BeginFrame(glm::ivec2 i_ScreenPixels) override;
  void DrawCanvas(uint64_t i_Key, const UiMeshBuilder& i_Mesh, bool i_Changed) override;
  void EndFrame() override;
  void ForgetCanvas(uint64_t i_Key) override;
  int DrawCalls() const override { return m_DrawCalls; }

 private:
  struct CanvasBuffers {
    GLuint Vao = 0;
    GLuint Vbo = 0;
    size_t Capacity = 0;  // bytes
    uint64_t Generation = 0;
  };
  void EnsureIndices(size_t i_Quads);
  void UploadAtlas();
  void Release(CanvasBuffers& io_Buffers);

  gl::GlShader m_Shader;
  gl::GlTexture2D m_Atlas;
  uint64_t m_AtlasVersion = 0;
  GLuint m_Indices = 0;
  size_t m_IndexQuads = 0;
  uint64_t m_Generation = 0;
  std::unordered_map<uint64_t, CanvasBuffers> m_Canvases;
  glm::ivec2 m_Screen{0};
  int m_DrawCalls = 0;
  // GL state put back after the pass.
  GLboolean m_HadDepthTest = GL_FALSE, m_HadCull = GL_FALSE, m_HadBlend = GL_FALSE;
};

}  // namespace engine
