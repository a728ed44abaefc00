/*
 * Picks a height class and scales it to pixels: at 320 dpi the scale is 2, so a 1280 pixel screen
 * falls between 800 and 1440 and gets 50 * 2 = 100.
 */
#include "sdk/ads/banner_size.h"

#include <cfenv>
#include <cmath>

namespace ZandorSDKSlim {

int BannerHeightPixels(float i_Dpi, int i_ScreenHeight) {
  if (!(i_Dpi > 0.0f) || i_ScreenHeight <= 0) return 0;
  const double scale = static_cast<double>(i_Dpi) / 160.0;
  const double height = static_cast<double>(i_ScreenHeight);
  const double base = height <= 400.0 * scale ? 32.0 : height <= 720.0 * scale ? 50.0 : 90.0;
  // The default rounding mode rounds halves to even.
  std::fesetround(FE_TONEAREST);
  return static_cast<int>(std::nearbyint(scale * base));
}

}  // namespace ZandorSDKSlim
