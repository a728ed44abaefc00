// Every test process runs offscreen and silent unless its caller says otherwise, and keeps the
// software GL driver to two threads: ctest runs many test processes side by side, and a driver
// thread per core in each would starve them all.
#include <cstdlib>

namespace {

struct TestEnvironment {
  TestEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "2", 0);
  }
};

const TestEnvironment k_TestEnvironment;

}  // namespace
