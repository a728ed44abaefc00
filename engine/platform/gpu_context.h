#pragma once
// Whether the window's GPU context exists, so GPU objects released after the window has gone (a
// mesh held past shutdown) skip their driver call instead of crashing. The window reports; the
// GL helpers and renderers read it through engine/render/gl/gl_context.h.
#include <cstdint>

namespace engine {

class GpuContext {
 public:
  // Called by the window when it makes its context current and just before destroying it.
  static void Created();
  static void Destroyed();
  // A number that changes whenever the context is created or destroyed; 0 while none exists.
  static uint64_t Generation();
  static bool Exists() { return Generation() != 0; }
};

}  // namespace engine
