/*
 * Drains and logs pending GL errors, and picks the GLSL version line at build time.
 */
#include "engine/render/gl/gl_context.h"

#include "engine/core/log.h"

#include <epoxy/gl.h>

namespace engine::gl {

bool CheckErrors(const char* i_Where) {
  if (!HasContext()) return false;
  bool any = false;
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    Log::Error("GL error 0x{:04x} at {}", static_cast<unsigned>(error), i_Where);
    any = true;
  }
  return any;
}

const char* ShaderHeader() {
#ifdef SA_GLES
  // GLSL ES fragment shaders have no default float precision, so the header sets one.
  return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
#else
  return "#version 330 core\n";
#endif
}

}  // namespace engine::gl
