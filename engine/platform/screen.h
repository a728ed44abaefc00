#pragma once
// The size and density of the drawing surface. Headless worlds keep the portrait phone default
// (1080×1920 at 320 dpi); the window updates it on every resize. Units: pixels, dots per inch.
// The safe area's top inset is the band a notch or status bar covers, as the platform reports it
// (0 where it reports none).
namespace engine {

class Screen {
 public:
  static constexpr int k_DefaultWidth = 1080;
  static constexpr int k_DefaultHeight = 1920;
  static constexpr float k_DefaultDpi = 320.0f;

  static int Width();
  static int Height();
  static float Dpi();
  static void SetSize(int i_Width, int i_Height, float i_Dpi);
  static void Reset() {
    SetSize(k_DefaultWidth, k_DefaultHeight, k_DefaultDpi);
    SetSafeAreaTop(0);
  }

  // Unit: pixels from the top edge; never negative, never more than half the height.
  static int SafeAreaTop();
  static void SetSafeAreaTop(int i_Pixels);
};

}  // namespace engine
