#pragma once
// Times a launch for `sawarena --startup-report`: the first frame on screen and the moment the
// start screen takes taps (the splash and the loading screen gone, the start screen shown).
#include <chrono>
#include <ostream>

namespace engine {
class World;
}

namespace app {

class StartupReport {
 public:
  explicit StartupReport(std::chrono::steady_clock::time_point i_MainStarted) : m_MainStarted(i_MainStarted) {}

  // After each drawn frame: false once the start screen is interactive and the line is written.
  bool AfterFrame(engine::World& i_World, std::ostream& o_Line);

  // Nothing covers the start screen and it is shown.
  static bool StartScreenInteractive(engine::World& i_World);

 private:
  std::chrono::steady_clock::time_point m_MainStarted;
  std::chrono::steady_clock::time_point m_FirstFrame{};
  bool m_HasFirstFrame = false;
};

}  // namespace app
