#pragma once
// A mesh the renderer draws: plain MeshData plus the GPU copy, uploaded on first draw and again
// after every edit. Shared between renderers with std::shared_ptr.
#include "engine/render/gpu_resource.h"
#include "engine/render/mesh_data.h"

#include <memory>
#include <string>

namespace engine {

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(MeshData i_Data, std::string i_Name = {});
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  static std::shared_ptr<Mesh> Create(MeshData i_Data, std::string i_Name = {});

  const MeshData& Data() const { return m_Data; }
  // Editable vertex data: every call marks the mesh changed, so take the reference, edit, and
  // let the next draw upload it (do not keep the reference across frames).
  MeshData& EditData();
  void SetData(MeshData i_Data);
  // Moves the vertices only (same count); a cheap re-upload of the vertex buffer.
  void SetPositions(const std::vector<glm::vec3>& i_Positions);

  size_t SubMeshCount() const { return m_Data.SubMeshes.size(); }
  // Object-space bounds of all vertices. unit: metres.
  const MeshBounds& Bounds() const;
  uint64_t Version() const { return m_Version; }

  std::string Name;
  GpuSlot& Gpu() const { return m_Gpu; }

 private:
  MeshData m_Data;
  uint64_t m_Version = 1;
  mutable MeshBounds m_Bounds;
  mutable uint64_t m_BoundsVersion = 0;
  mutable GpuSlot m_Gpu;
};

}  // namespace engine
