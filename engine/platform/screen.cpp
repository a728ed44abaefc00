/*
 * Holds the process-wide surface size, density and top inset in function-local statics, which are
 * initialised on first use.
 */
#include "engine/platform/screen.h"

#include <algorithm>

namespace engine {

namespace {
struct ScreenSize {
  int Width = Screen::k_DefaultWidth;
  int Height = Screen::k_DefaultHeight;
  float Dpi = Screen::k_DefaultDpi;
};
ScreenSize& Current() {
  static ScreenSize s_Size;
  return s_Size;
}
int& SafeTop() {
  static int s_Top = 0;
  return s_Top;
}
}  // namespace

int Screen::Width() { return Current().Width; }
int Screen::Height() { return Current().Height; }
float Screen::Dpi() { return Current().Dpi; }
void Screen::SetSize(int i_Width, int i_Height, float i_Dpi) {
  // A minimised window reports 0×0; keep sizes usable as divisors.
  Current() = ScreenSize{std::max(1, i_Width), std::max(1, i_Height), i_Dpi > 0.0f ? i_Dpi : k_DefaultDpi};
}

// Clamped on reading because the height can change after the inset was set: a stored 1200 gives
// 960 at height 1920 and 500 at height 1000.
int Screen::SafeAreaTop() { return std::clamp(SafeTop(), 0, Current().Height / 2); }
void Screen::SetSafeAreaTop(int i_Pixels) { SafeTop() = std::max(0, i_Pixels); }

}  // namespace engine
