/*
 * Wraps one GL texture name from upload to deletion. The constructor allocates and fills level 0
 * and fixes sampling state from the descriptor, Update overwrites part of it, and Bind attaches it
 * to a texture unit for drawing. The name is stored with the context generation that created it,
 * and Release compares the two before deleting. Construction and Update leave the texture bound on
 * whichever unit is active.
 */
#include "engine/render/gl/gl_texture.h"

#include "engine/render/gl/gl_context.h"

#include <stdexcept>

namespace engine::gl {

namespace {
GLenum InternalFormat(eTextureFormat f) { return f == eTextureFormat::R8 ? GL_R8 : GL_RGBA8; }
GLenum PixelFormat(eTextureFormat f) { return f == eTextureFormat::R8 ? GL_RED : GL_RGBA; }
}  // namespace

GlTexture2D::GlTexture2D(const GlTextureDesc& i_Desc, const void* i_Pixels) : m_Desc(i_Desc) {
  if (!HasContext()) throw std::runtime_error("GlTexture2D: no GL context");
  if (i_Desc.Width <= 0 || i_Desc.Height <= 0) throw std::invalid_argument("GlTexture2D: empty size");
  glGenTextures(1, &m_Id);
  m_Generation = ContextGeneration();
  glBindTexture(GL_TEXTURE_2D, m_Id);
  // Rows are tightly packed, while GL by default expects each to start on a 4-byte boundary: a
  // 5-pixel R8 row would be read as 8 bytes and skew the image.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(InternalFormat(i_Desc.Format)), i_Desc.Width, i_Desc.Height, 0,
               PixelFormat(i_Desc.Format), GL_UNSIGNED_BYTE, i_Pixels);
  GLint mag = i_Desc.Filter == eTextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
  GLint min = mag;
  if (i_Desc.Mipmaps) min = i_Desc.Filter == eTextureFilter::Nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  GLint wrap = i_Desc.Wrap == eTextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Without pixels there is nothing to reduce yet; the first Update then builds the smaller
  // levels.
  if (i_Desc.Mipmaps && i_Pixels) glGenerateMipmap(GL_TEXTURE_2D);
}

GlTexture2D::GlTexture2D(GlTexture2D&& o) noexcept : m_Id(o.m_Id), m_Generation(o.m_Generation), m_Desc(o.m_Desc) {
  // Zero marks the source as empty, so its destructor does not delete the name now held here.
  o.m_Id = 0;
}

GlTexture2D& GlTexture2D::operator=(GlTexture2D&& o) noexcept {
  if (this != &o) {
    Release();
    m_Id = o.m_Id;
    m_Generation = o.m_Generation;
    m_Desc = o.m_Desc;
    o.m_Id = 0;
  }
  return *this;
}

GlTexture2D::~GlTexture2D() { Release(); }

void GlTexture2D::Release() {
  // Names are only meaningful in their own context; after a generation change the same number
  // could denote a different texture.
  if (m_Id != 0 && m_Generation == ContextGeneration()) glDeleteTextures(1, &m_Id);
  m_Id = 0;
}

void GlTexture2D::Update(int i_X, int i_Y, int i_Width, int i_Height, const void* i_Pixels) {
  if (!m_Id) return;
  glBindTexture(GL_TEXTURE_2D, m_Id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The pixel layout comes from the stored descriptor, so i_Pixels must use the format given at
  // construction.
  glTexSubImage2D(GL_TEXTURE_2D, 0, i_X, i_Y, i_Width, i_Height, PixelFormat(m_Desc.Format), GL_UNSIGNED_BYTE,
                  i_Pixels);
  if (m_Desc.Mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

void GlTexture2D::Bind(int i_Unit) const {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i_Unit));
  glBindTexture(GL_TEXTURE_2D, m_Id);
}

}  // namespace engine::gl
