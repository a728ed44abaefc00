#pragma once
// Textures: RGBA8 pixels on the CPU uploaded on first use, and render textures that a camera
// draws into (shop thumbnails). UV (0, 0) is the bottom-left corner of the picture.
#include "engine/render/gpu_resource.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class eFilterMode { Point, Bilinear, Trilinear };
enum class eWrapMode { Clamp, Repeat };

class Texture {
 public:
  // i_Rgba: i_Width × i_Height × 4 bytes, rows top-down as pictures are stored.
  Texture(int i_Width, int i_Height, std::vector<uint8_t> i_Rgba);
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(int i_Width, int i_Height, std::vector<uint8_t> i_Rgba);
  // A checkerboard of i_Cells × i_Cells squares (floors, tests).
  static std::shared_ptr<Texture> Checker(int i_Size, int i_Cells, glm::vec4 i_A, glm::vec4 i_B);

  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  const std::vector<uint8_t>& Pixels() const { return m_Pixels; }
  void SetPixels(std::vector<uint8_t> i_Rgba);
  uint64_t Version() const { return m_Version; }
  virtual bool IsRenderTexture() const { return false; }

  std::string Name;
  eFilterMode FilterMode = eFilterMode::Trilinear;
  eWrapMode WrapMode = eWrapMode::Repeat;

  GpuSlot& Gpu() const { return m_Gpu; }

 protected:
  Texture(int i_Width, int i_Height) : m_Width(i_Width), m_Height(i_Height) {}

 private:
  int m_Width = 0;
  int m_Height = 0;
  std::vector<uint8_t> m_Pixels;
  uint64_t m_Version = 1;
  mutable GpuSlot m_Gpu;
};

// A target a camera renders into; read it like any texture once a frame has drawn it.
class RenderTexture : public Texture {
 public:
  RenderTexture(int i_Width, int i_Height, int i_Samples = 4) : Texture(i_Width, i_Height), m_Samples(i_Samples) {
    WrapMode = eWrapMode::Clamp;
    FilterMode = eFilterMode::Bilinear;
  }
  static std::shared_ptr<RenderTexture> Create(int i_Width, int i_Height, int i_Samples = 4) {
    return std::make_shared<RenderTexture>(i_Width, i_Height, i_Samples);
  }
  bool IsRenderTexture() const override { return true; }
  int Samples() const { return m_Samples; }
  // Frames drawn into it so far (0: nothing to show yet).
  uint64_t RenderedFrames = 0;

 private:
  int m_Samples;
};

}  // namespace engine
