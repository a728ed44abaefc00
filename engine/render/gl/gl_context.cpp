#include "engine/render/gl/gl_context.h"

#include "engine/core/log.h"

#include <epoxy/gl.h>

namespace engine::gl {

namespace {
uint64_t s_Generation = 0;
uint64_t s_Counter = 0;
}  // namespace

void OnContextCreated() { s_Generation = ++s_Counter; }
void OnContextDestroyed() { s_Generation = 0; ++s_Counter; }
uint64_t ContextGeneration() { return s_Generation; }
bool HasContext() { return s_Generation != 0; }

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
  return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
#else
  return "#version 330 core\n";
#endif
}

}  // namespace engine::gl
