#pragma once
// Tracks whether a GL context is current, so GPU objects released after the window has gone
// (a mesh held past shutdown) skip the GL call instead of crashing.
#include <cstdint>

namespace engine::gl {

// Called by the window when it makes its context current and just before destroying it.
void OnContextCreated();
void OnContextDestroyed();
// A number that changes whenever the context is created or destroyed; 0 while none exists.
uint64_t ContextGeneration();
bool HasContext();

// Drains GL errors; logs them (with i_Where) and returns true when any were pending.
bool CheckErrors(const char* i_Where);

// The version header for this build's shaders. Shader bodies are written in the common subset
// of GLSL 3.30 core and GLSL ES 3.00, so a phone build swaps this header only.
const char* ShaderHeader();

}  // namespace engine::gl
