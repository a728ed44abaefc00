/*
 * Builds ready-made sprites, one shape per factory. Each call allocates a new default Sprite, sets
 * the shape and the fields that shape takes as arguments, and leaves the rest at the header's
 * defaults. The result is returned non-const, so a caller can still add a gradient, shadow or
 * border colour before sharing it.
 */
#include "engine/ui/sprite.h"

#include "engine/render/texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::RoundedRect(float i_CornerRadius, float i_BorderWidth) {
  auto s = std::make_shared<Sprite>();
  s->Shape = eShape::RoundedRect;
  s->CornerRadius = i_CornerRadius;
  s->BorderWidth = i_BorderWidth;
  return s;
}

std::shared_ptr<Sprite> Sprite::Circle() {
  auto s = std::make_shared<Sprite>();
  s->Shape = eShape::Circle;
  return s;
}

std::shared_ptr<Sprite> Sprite::Ring(float i_Thickness) {
  auto s = std::make_shared<Sprite>();
  s->Shape = eShape::Ring;
  // A ring has no thickness field of its own: it goes into BorderWidth in canvas units, while
  // Thickness is a ratio for arrows and chevrons.
  s->BorderWidth = i_Thickness;
  return s;
}

std::shared_ptr<Sprite> Sprite::Star(int i_Points, float i_InnerRatio) {
  auto s = std::make_shared<Sprite>();
  s->Shape = eShape::Star;
  s->StarPoints = i_Points;
  s->StarInnerRatio = i_InnerRatio;
  return s;
}

std::shared_ptr<Sprite> Sprite::Arrow(eDirection i_Direction, float i_Thickness) {
  auto s = std::make_shared<Sprite>();
  s->Shape = eShape::Arrow;
  s->Direction = i_Direction;
  s->Thickness = i_Thickness;
  return s;
}

std::shared_ptr<Sprite> Sprite::Chevron(eDirection i_Direction, float i_Thickness) {
  auto s = std::make_shared<Sprite>();
  s->Shape = eShape::Chevron;
  s->Direction = i_Direction;
  s->Thickness = i_Thickness;
  return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(uint32_t i_TextureId, glm::vec2 i_NativeSize, glm::vec4 i_UvRect) {
  auto s = std::make_shared<Sprite>();
  s->Shape = eShape::Texture;
  // Source stays null here, and PremultipliedTexture keeps its default of true.
  s->TextureId = i_TextureId;
  s->NativeSize = i_NativeSize;
  s->UvRect = i_UvRect;
  return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> i_Texture, glm::vec4 i_UvRect) {
  auto s = std::make_shared<Sprite>();
  s->Shape = eShape::Texture;
  // A null texture still yields a sprite, with the default 100 x 100 native size.
  if (i_Texture) {
    s->NativeSize = {static_cast<float>(i_Texture->Width()), static_cast<float>(i_Texture->Height())};
    s->PremultipliedTexture = i_Texture->IsRenderTexture();
  }
  // Moved only after the size and kind were read, since the move empties i_Texture.
  s->Source = std::move(i_Texture);
  s->UvRect = i_UvRect;
  return s;
}

}  // namespace engine
