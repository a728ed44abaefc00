// The software GL driver of the offscreen context shades vertices on the thread that draws,
// which a phone's GPU does not. Mesa's GL thread moves that work off the main thread, so the
// main-thread CPU time measured is the engine's and the GL calls' own, as on a device. Set
// mesa_glthread=false in the environment to measure with the driver's work included.
#include <cstdlib>

namespace {
const bool k_DriverThread = [] { return setenv("mesa_glthread", "true", 0) == 0; }();
}  // namespace
