/*
 * Copies the framebuffer into a top-down RGBA image and converts such images to and from PNG
 * through stb. Reading the framebuffer needs a current GL context.
 */
#include "engine/platform/screenshot.h"

#include "engine/core/log.h"

#include <epoxy/gl.h>

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace engine {

PixelImage ReadFramebuffer(int i_Width, int i_Height) {
  PixelImage image;
  image.Width = i_Width;
  image.Height = i_Height;
  // Casting the width first makes the whole product size_t, so it is not computed in int.
  image.Pixels.resize(static_cast<size_t>(i_Width) * i_Height * 4);
  std::vector<uint8_t> bottomUp(image.Pixels.size());
  // Rows are packed without padding, so the offsets below hold even if a larger alignment was set
  // before.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, i_Width, i_Height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const size_t row = static_cast<size_t>(i_Width) * 4;
  // GL's first row is the bottom one: at height 3, output row 0 comes from row 2.
  for (int y = 0; y < i_Height; ++y)
    std::memcpy(&image.Pixels[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(i_Height - 1 - y) * row], row);
  for (size_t i = 3; i < image.Pixels.size(); i += 4) image.Pixels[i] = 255;
  return image;
}

bool WritePng(const std::string& i_Path, const PixelImage& i_Image) {
  if (i_Image.Width <= 0 || i_Image.Height <= 0) return false;
  if (!stbi_write_png(i_Path.c_str(), i_Image.Width, i_Image.Height, 4, i_Image.Pixels.data(), i_Image.Width * 4)) {
    Log::Error("Cannot write the picture {}", i_Path);
    return false;
  }
  return true;
}

bool WriteFramebufferPng(const std::string& i_Path, int i_Width, int i_Height) {
  return WritePng(i_Path, ReadFramebuffer(i_Width, i_Height));
}

PixelImage ReadPng(const std::string& i_Path) {
  PixelImage image;
  int channels = 0;
  // The final 4 makes stb expand any PNG to RGBA; channels receives the file's own count and is
  // not used.
  stbi_uc* data = stbi_load(i_Path.c_str(), &image.Width, &image.Height, &channels, 4);
  if (!data) return PixelImage{};
  image.Pixels.assign(data, data + static_cast<size_t>(image.Width) * image.Height * 4);
  stbi_image_free(data);
  return image;
}

}  // namespace engine
