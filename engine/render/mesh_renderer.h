#pragma once
// Draws a mesh with one shared material per submesh (the last material repeats for extra
// submeshes). Renderers sharing a mesh and material are drawn together in one instanced call.
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <memory>
#include <vector>

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> i_Mesh, std::shared_ptr<Material> i_Material);

  const std::shared_ptr<Mesh>& SharedMesh() const { return m_Mesh; }
  void SetSharedMesh(std::shared_ptr<Mesh> i_Mesh) { m_Mesh = std::move(i_Mesh); }

  // The first material; setting it replaces the whole list with one entry.
  const std::shared_ptr<Material>& SharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> i_Material);
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return m_Materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> i_Materials) { m_Materials = std::move(i_Materials); }
  // The material drawn for submesh i_SubMesh (null when the list is empty).
  Material* MaterialFor(size_t i_SubMesh) const;

  bool CastShadows = true;
  bool ReceiveShadows = true;

  // World-space box around the mesh under the current transform. unit: metres.
  MeshBounds WorldBounds() const;

 private:
  std::shared_ptr<Mesh> m_Mesh;
  std::vector<std::shared_ptr<Material>> m_Materials;
};

}  // namespace engine
