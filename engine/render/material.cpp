/*
 * Builds a shared material from a colour and name, leaving other fields at their defaults.
 */
#include "engine/render/material.h"

namespace engine {

std::shared_ptr<Material> Material::Create(glm::vec4 i_Color, std::string i_Name) {
  auto material = std::make_shared<Material>();
  material->Color = i_Color;
  material->Name = std::move(i_Name);
  return material;
}

}  // namespace engine
