#pragma once
// Materials every level shares. The theme recolours the ground, stick-man and pit materials
// through the configuration's material group, which sees them as ISharedMaterial.
#include "engine/render/material.h"
#include "sdk/core/game_config.h"

#include <memory>

// Lets the configuration recolour an engine material: every renderer using it changes at once.
class SharedMaterialAdapter : public ZandorSDKSlim::ISharedMaterial {
 public:
  explicit SharedMaterialAdapter(std::shared_ptr<engine::Material> i_Material) : m_Material(std::move(i_Material)) {}
  glm::vec4 Color() const override { return m_Material->Color; }
  void SetColor(const glm::vec4& i_Color) override { m_Material->Color = i_Color; }
  const std::shared_ptr<engine::Material>& Material() const { return m_Material; }

 private:
  std::shared_ptr<engine::Material> m_Material;
};

struct GameAssets {
  std::shared_ptr<engine::Material> GroundA;
  std::shared_ptr<engine::Material> GroundB;
  std::shared_ptr<engine::Material> Wall;
  std::shared_ptr<engine::Material> StickMan;
  std::shared_ptr<engine::Material> Pit;      // unlit: a pit stays dark under any sun
  std::shared_ptr<engine::Material> PitEdge;  // unlit: the warning rim keeps its colour

  // Made once per run; also hands the ground, stick-man and pit materials to the configuration.
  static GameAssets& Get();
};
