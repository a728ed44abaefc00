// Shared by the GL test programs. The software GL driver keeps caches it never frees; when SDL
// shuts down, the driver is unloaded and LeakSanitizer can no longer name it. Pinning the
// driver's libraries keeps their frames readable so only they are excused, not our code.
#include <dlfcn.h>

#include <initializer_list>

namespace {
struct PinDriver {
  PinDriver() {
    for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "swrast_dri.so",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libLLVM-15.so.1"})
      dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE | RTLD_NOLOAD) ||
          dlopen(library, RTLD_LAZY | RTLD_GLOBAL | RTLD_NODELETE);
  }
} s_Pin;
}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libLLVM\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libglapi\nleak:libgallium\n"
         "leak:libdrm\nleak:libexpat\n";
}
