#pragma once
// The banner's height on a screen: 32, 50 or 90 density-independent units (a unit is one pixel
// at 160 dpi) by how tall the screen is, in pixels, rounded to the nearest (halves to even).
namespace ZandorSDKSlim {

// 0 when the density or the height is not above 0 (an unknown screen shows no strip).
int BannerHeightPixels(float i_Dpi, int i_ScreenHeight);

}  // namespace ZandorSDKSlim
