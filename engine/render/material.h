#pragma once
// A surface look shared by every renderer that holds it: changing a material's colour changes
// every object drawn with it. Colours are sRGB, alpha used only by blended materials.
#include "engine/render/texture.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine {

enum class eBlendMode { Opaque, Alpha, Additive };

class Material {
 public:
  static std::shared_ptr<Material> Create(glm::vec4 i_Color = glm::vec4(1.0f), std::string i_Name = {});
  // A separate copy (per-object tints without touching the shared one).
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  std::string Name;
  glm::vec4 Color{1.0f};
  std::shared_ptr<Texture> MainTexture;  // optional; multiplied with Color
  glm::vec2 TextureOffset{0.0f};         // unit: UV
  glm::vec2 TextureScale{1.0f};
  float Metallic = 0.0f;    // 0..1
  float Smoothness = 0.2f;  // 0..1: size and strength of the highlight
  glm::vec3 EmissionColor{0.0f};  // added light, sRGB
  eBlendMode BlendMode = eBlendMode::Opaque;
  bool Unlit = false;          // colour as is, no light or shadow
  bool ReceiveShadows = true;
  bool DoubleSided = false;
};

}  // namespace engine
