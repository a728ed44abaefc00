#pragma once
// The GL side of the window's context: whether one exists (the window reports it to
// engine/platform/gpu_context.h), error draining and the shader version header.
#include "engine/platform/gpu_context.h"

#include <cstdint>

namespace engine::gl {

// A number that changes whenever the context is created or destroyed; 0 while none exists.
inline uint64_t ContextGeneration() { return GpuContext::Generation(); }
inline bool HasContext() { return GpuContext::Exists(); }

// Drains GL errors; logs them (with i_Where) and returns true when any were pending.
bool CheckErrors(const char* i_Where);

// The version header for this build's shaders. Shader bodies are written in the common subset
// of GLSL 3.30 core and GLSL ES 3.00, so a phone build swaps this header only.
const char* ShaderHeader();

}  // namespace engine::gl
