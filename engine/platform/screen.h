#pragma once
// The size and density of the drawing surface. Headless worlds keep the portrait phone default
// (1080×1920 at 320 dpi); the window updates it on every resize. Units: pixels, dots per inch.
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
  static void Reset() { SetSize(k_DefaultWidth, k_DefaultHeight, k_DefaultDpi); }
};

}  // namespace engine
