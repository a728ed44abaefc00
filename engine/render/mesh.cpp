/*
 * Owns mesh data and counts its edits, so that cached bounds, and other holders of a version
 * number, can tell when their copy is stale.
 */
#include "engine/render/mesh.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine {

Mesh::Mesh(MeshData i_Data, std::string i_Name) : Name(std::move(i_Name)), m_Data(std::move(i_Data)) {}

std::shared_ptr<Mesh> Mesh::Create(MeshData i_Data, std::string i_Name) {
  return std::make_shared<Mesh>(std::move(i_Data), std::move(i_Name));
}

// The version rises before the caller writes, so edits made through a kept reference after Bounds
// has run go unnoticed.
MeshData& Mesh::EditData() {
  ++m_Version;
  return m_Data;
}

void Mesh::SetData(MeshData i_Data) {
  m_Data = std::move(i_Data);
  ++m_Version;
}

void Mesh::SetPositions(const std::vector<glm::vec3>& i_Positions) {
  if (i_Positions.size() != m_Data.Positions.size())
    throw std::invalid_argument(fmt::format("Mesh '{}': SetPositions got {} positions for {} vertices", Name,
                                            i_Positions.size(), m_Data.Positions.size()));
  m_Data.Positions = i_Positions;
  ++m_Version;
}

const MeshBounds& Mesh::Bounds() const {
  // The cached version starts at 0 and the mesh at 1, which forces a computation on first use.
  if (m_BoundsVersion != m_Version) {
    m_Bounds = m_Data.Bounds();
    m_BoundsVersion = m_Version;
  }
  return m_Bounds;
}

}  // namespace engine
