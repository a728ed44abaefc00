#pragma once
// Checks shared by the mesh and slicer tests.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/mesh_data.h"

namespace engine::test {

struct EdgeReport {
  size_t Edges = 0;
  size_t Open = 0;         // used by one triangle
  size_t NonManifold = 0;  // used by more than two
  size_t Misoriented = 0;  // two triangles running the same way along it
  size_t Degenerate = 0;   // triangles with two corners at one position

  bool Closed() const { return Edges > 0 && Open == 0 && NonManifold == 0 && Misoriented == 0; }
  std::string Describe() const {
    return "edges=" + std::to_string(Edges) + " open=" + std::to_string(Open) +
           " nonManifold=" + std::to_string(NonManifold) + " misoriented=" + std::to_string(Misoriented) +
           " degenerate=" + std::to_string(Degenerate);
  }
};

// Welds vertices by exact position (seams and flat shading split vertices, not edges),
// then counts how each edge is used. i_SubMesh < 0 checks all submeshes together.
inline EdgeReport CheckEdges(const MeshData& i_Mesh, int i_SubMesh = -1) {
  std::map<std::array<float, 3>, uint32_t> ids;
  auto id = [&](uint32_t i_Vertex) {
    const glm::vec3 p = i_Mesh.Positions[i_Vertex] + glm::vec3(0.0f);
    return ids.emplace(std::array<float, 3>{p.x, p.y, p.z}, static_cast<uint32_t>(ids.size())).first->second;
  };
  EdgeReport report;
  std::map<std::pair<uint32_t, uint32_t>, int> directed;
  for (size_t s = 0; s < i_Mesh.SubMeshes.size(); ++s) {
    if (i_SubMesh >= 0 && static_cast<size_t>(i_SubMesh) != s) continue;
    const auto& sub = i_Mesh.SubMeshes[s];
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      const uint32_t v[3] = {id(sub[t]), id(sub[t + 1]), id(sub[t + 2])};
      if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) {
        ++report.Degenerate;
        continue;
      }
      for (int k = 0; k < 3; ++k) ++directed[{v[k], v[(k + 1) % 3]}];
    }
  }
  for (const auto& [edge, forward] : directed) {
    const auto reverse = directed.find({edge.second, edge.first});
    const int backward = reverse == directed.end() ? 0 : reverse->second;
    if (edge.first > edge.second && backward > 0) continue;  // counted from the other end
    ++report.Edges;
    const int total = forward + backward;
    if (total == 1) ++report.Open;
    if (total > 2) ++report.NonManifold;
    if (total == 2 && forward != 1) ++report.Misoriented;
  }
  return report;
}

inline bool AllFinite(const MeshData& i_Mesh) {
  auto finite3 = [](const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  for (const auto& p : i_Mesh.Positions) {
    if (!finite3(p)) return false;
  }
  for (const auto& n : i_Mesh.Normals) {
    if (!finite3(n)) return false;
  }
  for (const auto& uv : i_Mesh.UVs) {
    if (!std::isfinite(uv.x) || !std::isfinite(uv.y)) return false;
  }
  for (const auto& c : i_Mesh.Colors) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z) || !std::isfinite(c.w)) return false;
  }
  return true;
}

// Vertices no triangle uses (a piece should carry none).
inline size_t UnusedVertices(const MeshData& i_Mesh) {
  std::vector<bool> used(i_Mesh.Positions.size(), false);
  for (const auto& sub : i_Mesh.SubMeshes) {
    for (uint32_t index : sub) {
      if (index < used.size()) used[index] = true;
    }
  }
  return static_cast<size_t>(std::count(used.begin(), used.end(), false));
}

// Largest deviation of a normal's length from 1.
inline float MaxNormalLengthError(const MeshData& i_Mesh) {
  float worst = 0.0f;
  for (const auto& n : i_Mesh.Normals) worst = std::max(worst, std::abs(glm::length(n) - 1.0f));
  return worst;
}

}  // namespace engine::test
