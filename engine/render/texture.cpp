/*
 * Creates textures from RGBA bytes, either given or generated as a checkerboard, and replaces
 * their pixels while holding the buffer to width × height × 4 bytes.
 */
#include "engine/render/texture.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine {

Texture::Texture(int i_Width, int i_Height, std::vector<uint8_t> i_Rgba)
    : m_Width(i_Width), m_Height(i_Height), m_Pixels(std::move(i_Rgba)) {
  // Widening to size_t before multiplying keeps large sizes from overflowing int.
  if (i_Width <= 0 || i_Height <= 0 || m_Pixels.size() != static_cast<size_t>(i_Width) * i_Height * 4)
    throw std::invalid_argument(
        fmt::format("Texture: {}×{} needs {} bytes of RGBA, got {}", i_Width, i_Height,
                    static_cast<size_t>(std::max(i_Width, 0)) * std::max(i_Height, 0) * 4, m_Pixels.size()));
}

std::shared_ptr<Texture> Texture::Create(int i_Width, int i_Height, std::vector<uint8_t> i_Rgba) {
  return std::make_shared<Texture>(i_Width, i_Height, std::move(i_Rgba));
}

std::shared_ptr<Texture> Texture::Checker(int i_Size, int i_Cells, glm::vec4 i_A, glm::vec4 i_B) {
  std::vector<uint8_t> pixels(static_cast<size_t>(i_Size) * i_Size * 4);
  // At least one pixel per square. Integer division can give more squares than asked: 10 pixels
  // and 4 cells make squares of 2, so 5 across.
  const int cell = std::max(1, i_Size / std::max(1, i_Cells));
  for (int y = 0; y < i_Size; ++y)
    for (int x = 0; x < i_Size; ++x) {
      const glm::vec4& c = ((x / cell + y / cell) % 2 == 0) ? i_A : i_B;
      uint8_t* p = &pixels[(static_cast<size_t>(y) * i_Size + x) * 4];
      // Adding 0.5 rounds to nearest: 0.5 becomes 128.
      for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(glm::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  auto texture = Create(i_Size, i_Size, std::move(pixels));
  texture->Name = "Checker";
  return texture;
}

// The size is fixed at construction. A wrong byte count throws before pixels or version change.
void Texture::SetPixels(std::vector<uint8_t> i_Rgba) {
  if (i_Rgba.size() != static_cast<size_t>(m_Width) * m_Height * 4)
    throw std::invalid_argument(fmt::format("Texture '{}': {}×{} needs {} bytes, got {}", Name, m_Width, m_Height,
                                            static_cast<size_t>(m_Width) * m_Height * 4, i_Rgba.size()));
  m_Pixels = std::move(i_Rgba);
  ++m_Version;
}

}  // namespace engine
