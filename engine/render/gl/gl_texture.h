#pragma once
// A 2D texture on the GPU: RGBA8 or R8 pixels, optional mipmaps. Move-only; released with the
// context that made it.
#include <epoxy/gl.h>

#include <cstdint>

namespace engine::gl {

enum class eTextureFormat { RGBA8, R8 };
enum class eTextureFilter { Nearest, Linear };
enum class eTextureWrap { Clamp, Repeat };

struct GlTextureDesc {
  int Width = 0;
  int Height = 0;
  eTextureFormat Format = eTextureFormat::RGBA8;
  eTextureFilter Filter = eTextureFilter::Linear;
  eTextureWrap Wrap = eTextureWrap::Clamp;
  bool Mipmaps = false;
};

class GlTexture2D {
 public:
  GlTexture2D() = default;
  // i_Pixels: rows bottom-up as GL reads them, tightly packed; null leaves the contents undefined.
  GlTexture2D(const GlTextureDesc& i_Desc, const void* i_Pixels);
  GlTexture2D(GlTexture2D&& o) noexcept;
  GlTexture2D& operator=(GlTexture2D&& o) noexcept;
  GlTexture2D(const GlTexture2D&) = delete;
  GlTexture2D& operator=(const GlTexture2D&) = delete;
  ~GlTexture2D();

  bool IsValid() const { return m_Id != 0; }
  GLuint Id() const { return m_Id; }
  const GlTextureDesc& Desc() const { return m_Desc; }
  int Width() const { return m_Desc.Width; }
  int Height() const { return m_Desc.Height; }

  // Replaces a rectangle of pixels (glyph atlases); mipmaps are rebuilt when the texture has them.
  void Update(int i_X, int i_Y, int i_Width, int i_Height, const void* i_Pixels);
  void Bind(int i_Unit) const;

 private:
  void Release();
  GLuint m_Id = 0;
  uint64_t m_Generation = 0;
  GlTextureDesc m_Desc;
};

}  // namespace engine::gl
