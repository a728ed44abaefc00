#pragma once
// Texture scrollers. UVPanner moves the UVs of its own copy of a mesh (the shared mesh stays as
// it was); UVPannerPerformance moves a material's texture offset instead, which costs nothing
// per vertex but moves every renderer sharing that material.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace ZandorSDKSlim::Animation {

class UVPanner : public engine::Component {
 public:
  float AnimationSpeed = 0.f;
  glm::vec2 UVPanDirection{0.f};
  glm::vec2 UVScale{1.f, 1.f};
  engine::Ref<engine::MeshRenderer> MeshHolder;

  // Gives the holder its own copy of the mesh, UVs multiplied by UVScale.
  void Start() override;
  // Adds UVPanDirection × AnimationSpeed × frame time to every UV.
  void Update() override;

  const std::shared_ptr<engine::Mesh>& OwnMesh() const { return m_Mesh; }

 private:
  std::shared_ptr<engine::Mesh> m_Mesh;
  std::vector<glm::vec2> m_Uvs;
};

class UVPannerPerformance : public engine::Component {
 public:
  std::shared_ptr<engine::Material> Material;
  // The material's texture property; the engine's materials have one, the main texture.
  std::string TextureName = "_MainTex";
  float AnimationSpeed = 0.f;
  glm::vec2 AnimationDir{0.f};

  // Shows the current offset, then advances it (what shows lags one frame).
  void Update() override;
  const glm::vec2& Offset() const { return m_Offset; }

 private:
  glm::vec2 m_Offset{0.f};
};

}  // namespace ZandorSDKSlim::Animation
