#pragma once
// Plain mesh data shared by the renderer, the physics colliders and the slicer.
// No GL here: everything in this header can be built and checked headless.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Axis-aligned box around a set of points. Empty until a point is added.
struct MeshBounds {
  glm::vec3 Min{0.0f};
  glm::vec3 Max{0.0f};
  bool Empty = true;

  glm::vec3 Center() const { return (Min + Max) * 0.5f; }
  glm::vec3 Size() const { return Max - Min; }
  void Encapsulate(const glm::vec3& i_Point);
};

// An indexed triangle mesh. Vertex attributes are parallel arrays: Normals has the
// length of Positions; UVs and Colors have it too or are empty (no UVs, all white).
// Each submesh is a triangle index list drawn with its own material slot.
// Triangles wind counter-clockwise seen from outside.
struct MeshData {
  std::vector<glm::vec3> Positions;
  std::vector<glm::vec3> Normals;
  std::vector<glm::vec2> UVs;
  std::vector<glm::vec4> Colors;
  std::vector<std::vector<uint32_t>> SubMeshes;

  size_t VertexCount() const { return Positions.size(); }
  size_t TriangleCount() const;
  bool IsEmpty() const { return TriangleCount() == 0; }
  void Clear();

  MeshBounds Bounds() const;

  // Adds another mesh's vertices and triangles; its submesh i joins submesh i here.
  // UVs or colours missing on one side are filled with zero UVs or white.
  void Append(const MeshData& i_Other);
  void Append(const MeshData& i_Other, const glm::mat4& i_Transform);

  // Moves positions by the matrix and normals by its inverse transpose. A mirroring
  // matrix (negative determinant) also reverses the winding so faces stay outward.
  void Transform(const glm::mat4& i_Matrix);

  // Faceted look: every triangle gets its own three vertices carrying its face normal.
  void RecalculateNormals();

  // Signed volume enclosed by the triangles (unit: cubic mesh units); meaningful for a
  // closed mesh, positive when its faces point outward.
  double Volume() const;

  // Empty when the mesh is well formed, otherwise the first problem found, e.g.
  // "SubMeshes[1][7]: index 90 is past the 24 vertices".
  std::string Validate() const;
};

// The plane of points x with dot(Normal, x) == Distance. Normal is unit length.
struct Plane {
  glm::vec3 Normal{0.0f, 1.0f, 0.0f};
  float Distance = 0.0f;

  // Normalises i_Normal; a zero normal leaves the default (up through i_Point).
  static Plane FromPointNormal(const glm::vec3& i_Point, const glm::vec3& i_Normal);

  // Positive on the side the normal points to (unit: mesh units).
  float SignedDistance(const glm::vec3& i_Point) const;
  glm::vec3 ClosestPoint(const glm::vec3& i_Point) const;
  Plane Flipped() const { return Plane{-Normal, -Distance}; }

  // The same plane expressed in the space i_Matrix maps into (e.g. world to local).
  Plane Transformed(const glm::mat4& i_Matrix) const;
};

}  // namespace engine
