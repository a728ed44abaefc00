#pragma once
// What an Image shows: a shape drawn by the interface shader (crisp at any size, no texture) or
// a region of a texture (for example a render texture of a 3D model). Sprites are shared and
// immutable once handed to images: make one, set its fields, then share the pointer.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace engine {

class Texture;

class Sprite {
 public:
  enum class eShape { RoundedRect, Circle, Ring, Star, Arrow, Chevron, Texture };
  enum class eDirection { Right, Up, Left, Down };

  eShape Shape = eShape::RoundedRect;

  // Rounded rectangles (and textures, which are rounded when above 0). Unit: canvas units.
  float CornerRadius = 0.0f;
  // Border width (rounded rectangles, circles) or ring thickness. Unit: canvas units.
  // With a border and FillInside false only the border is drawn, in the image colour;
  // with FillInside the inside has the image colour and the border BorderColor.
  float BorderWidth = 0.0f;
  bool FillInside = false;
  glm::vec4 BorderColor{1.0f};

  // Stars.
  int StarPoints = 5;
  float StarInnerRatio = 0.45f;  // inner radius ÷ outer radius
  // Arrows and chevrons.
  eDirection Direction = eDirection::Right;
  float Thickness = 0.35f;  // shaft (arrow) or stroke (chevron) thickness ÷ shape height

  // Vertical two-colour gradient, multiplied with the image colour.
  bool HasGradient = false;
  glm::vec4 GradientTop{1.0f};
  glm::vec4 GradientBottom{1.0f};

  // A soft drop shadow drawn under the shape. Unit: canvas units.
  bool HasShadow = false;
  glm::vec4 ShadowColor{0.0f, 0.0f, 0.0f, 0.35f};
  glm::vec2 ShadowOffset{0.0f, -8.0f};
  float ShadowSoftness = 12.0f;

  // Textures: an engine texture (a picture, or a camera's render texture: a shop thumbnail of a
  // 3D model) or a raw GL texture name, and the region shown. UvRect is (u0, v0, u1, v1) with
  // (u0, v0) at the quad's bottom left; engine textures need no flip either way.
  std::shared_ptr<const Texture> Source;
  uint32_t TextureId = 0;
  glm::vec4 UvRect{0.0f, 0.0f, 1.0f, 1.0f};
  // Colours already multiplied by alpha (render textures cleared to transparent are; plain
  // pictures are not).
  bool PremultipliedTexture = true;
  // 9-slice borders (left, bottom, right, top) in texture pixels, for Sliced images.
  glm::vec4 SliceBorder{0.0f};
  // Size in pixels that SetNativeSize gives the image.
  glm::vec2 NativeSize{100.0f, 100.0f};

  static std::shared_ptr<Sprite> RoundedRect(float i_CornerRadius, float i_BorderWidth = 0.0f);
  static std::shared_ptr<Sprite> Circle();
  static std::shared_ptr<Sprite> Ring(float i_Thickness);
  static std::shared_ptr<Sprite> Star(int i_Points = 5, float i_InnerRatio = 0.45f);
  static std::shared_ptr<Sprite> Arrow(eDirection i_Direction = eDirection::Right, float i_Thickness = 0.35f);
  static std::shared_ptr<Sprite> Chevron(eDirection i_Direction = eDirection::Right, float i_Thickness = 0.3f);
  static std::shared_ptr<Sprite> FromTexture(uint32_t i_TextureId, glm::vec2 i_NativeSize,
                                             glm::vec4 i_UvRect = {0.0f, 0.0f, 1.0f, 1.0f});
  // Native size from the texture; render textures count as premultiplied, pictures not.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<const Texture> i_Texture,
                                             glm::vec4 i_UvRect = {0.0f, 0.0f, 1.0f, 1.0f});
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
