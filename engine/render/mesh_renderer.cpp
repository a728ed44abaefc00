/*
 * Keeps a renderer's mesh and material list, resolves the material for a submesh, and derives a
 * world box from the mesh's cached bounds.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/transform.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> i_Mesh, std::shared_ptr<Material> i_Material)
    : m_Mesh(std::move(i_Mesh)) {
  // A null material is not stored, so the list stays empty and MaterialFor returns null.
  if (i_Material) m_Materials.push_back(std::move(i_Material));
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
  // The function returns a reference, so the empty case needs an object that outlives the call.
  static const std::shared_ptr<Material> k_None;
  return m_Materials.empty() ? k_None : m_Materials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> i_Material) {
  m_Materials.clear();
  if (i_Material) m_Materials.push_back(std::move(i_Material));
}

Material* MeshRenderer::MaterialFor(size_t i_SubMesh) const {
  if (m_Materials.empty()) return nullptr;
  // With two materials, submesh 5 uses entry 1. The empty check above keeps size() - 1 from
  // wrapping.
  return m_Materials[std::min(i_SubMesh, m_Materials.size() - 1)].get();
}

MeshBounds MeshRenderer::WorldBounds() const {
  MeshBounds out;
  if (!m_Mesh) return out;
  const MeshBounds& local = m_Mesh->Bounds();
  if (local.Empty) return out;
  // Centre and extents through the matrix: exact for the box of the transformed box.
  const glm::mat4& m = GetTransform().LocalToWorldMatrix();
  glm::vec3 center = glm::vec3(m * glm::vec4(local.Center(), 1.0f));
  glm::vec3 half = local.Size() * 0.5f;
  // Absolute values make each axis add to the reach whatever its sign. A box with half size 1
  // turned 45 degrees about y reaches about 0.71 + 0.71 = 1.41 along x.
  glm::vec3 extent = glm::abs(glm::vec3(m[0])) * half.x + glm::abs(glm::vec3(m[1])) * half.y +
                     glm::abs(glm::vec3(m[2])) * half.z;
  out.Min = center - extent;
  out.Max = center + extent;
  out.Empty = false;
  return out;
}

}  // namespace engine
