#pragma once
// PNG pictures of rendered frames (tests, --screenshot, shop thumbnails on disk).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// RGBA8 pixels, rows top-down.
struct PixelImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;
  // unit: 0..255 per channel; (0, 0) is the top-left pixel.
  const uint8_t* At(int i_X, int i_Y) const { return &Pixels[(static_cast<size_t>(i_Y) * Width + i_X) * 4]; }
};

// Reads the bound read framebuffer (the whole i_Width × i_Height), opaque, rows top-down.
PixelImage ReadFramebuffer(int i_Width, int i_Height);
bool WritePng(const std::string& i_Path, const PixelImage& i_Image);
bool WriteFramebufferPng(const std::string& i_Path, int i_Width, int i_Height);
// For tests that check a written file.
PixelImage ReadPng(const std::string& i_Path);

}  // namespace engine
