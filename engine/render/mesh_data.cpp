/*
 * Builds, merges, transforms and checks indexed triangle meshes, and provides the plane arithmetic
 * that goes with them. Indices refer to the parallel vertex arrays, so operations that add or
 * split vertices must extend the arrays together and renumber the triangles. Matrix operations
 * treat positions as points, normals through the inverse transpose, and winding by the sign of the
 * determinant. Validate reports broken array lengths or indices, while RecalculateNormals and
 * Volume skip triangles whose indices are out of range.
 */
#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine {

void MeshBounds::Encapsulate(const glm::vec3& i_Point) {
  // The first point must replace the zero corners; otherwise a mesh far from the origin would get
  // a box stretching back to it.
  if (Empty) {
    Min = Max = i_Point;
    Empty = false;
    return;
  }
  Min = glm::min(Min, i_Point);
  Max = glm::max(Max, i_Point);
}

// Integer division per submesh ignores a trailing partial triangle: 7 indices count as 2.
size_t MeshData::TriangleCount() const {
  size_t count = 0;
  for (const auto& sub : SubMeshes) count += sub.size() / 3;
  return count;
}

void MeshData::Clear() {
  Positions.clear();
  Normals.clear();
  UVs.clear();
  Colors.clear();
  SubMeshes.clear();
}

MeshBounds MeshData::Bounds() const {
  MeshBounds bounds;
  for (const auto& p : Positions) bounds.Encapsulate(p);
  return bounds;
}

void MeshData::Append(const MeshData& i_Other) { Append(i_Other, glm::mat4(1.0f)); }

void MeshData::Append(const MeshData& i_Other, const glm::mat4& i_Transform) {
  const size_t base = Positions.size();
  const size_t added = i_Other.Positions.size();

  // The inverse transpose keeps normals perpendicular under uneven scale, and needs an invertible
  // matrix. Scaling x by 2 turns direction (1, 1, 0) into (0.5, 1, 0), which is normalised below.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(i_Transform)));
  const bool mirrored = glm::determinant(glm::mat3(i_Transform)) < 0.0f;

  Positions.reserve(base + added);
  for (const auto& p : i_Other.Positions) Positions.push_back(glm::vec3(i_Transform * glm::vec4(p, 1.0f)));

  // Bringing the array to the old vertex count first keeps the appended normals lined up with
  // their positions, even if this mesh had too few.
  Normals.resize(base, glm::vec3(0.0f));
  for (size_t i = 0; i < added; ++i) {
    glm::vec3 n = i < i_Other.Normals.size() ? normalMatrix * i_Other.Normals[i] : glm::vec3(0.0f);
    const float len = glm::length(n);
    // A missing normal stays zero, since dividing it by its length would give NaN.
    Normals.push_back(len > 0.0f ? n / len : n);
  }

  // Keep the optional attributes either absent or full length.
  const bool wantUVs = !UVs.empty() || !i_Other.UVs.empty();
  if (wantUVs) {
    UVs.resize(base, glm::vec2(0.0f));
    for (size_t i = 0; i < added; ++i) UVs.push_back(i < i_Other.UVs.size() ? i_Other.UVs[i] : glm::vec2(0.0f));
  }
  const bool wantColors = !Colors.empty() || !i_Other.Colors.empty();
  if (wantColors) {
    Colors.resize(base, glm::vec4(1.0f));
    for (size_t i = 0; i < added; ++i) Colors.push_back(i < i_Other.Colors.size() ? i_Other.Colors[i] : glm::vec4(1.0f));
  }

  // Submeshes are matched by position, so slots are added only when the other mesh has more; extra
  // ones here stay as they are.
  if (SubMeshes.size() < i_Other.SubMeshes.size()) SubMeshes.resize(i_Other.SubMeshes.size());
  for (size_t s = 0; s < i_Other.SubMeshes.size(); ++s) {
    const auto& src = i_Other.SubMeshes[s];
    auto& dst = SubMeshes[s];
    const size_t start = dst.size();
    dst.reserve(start + src.size());
    // Appended vertices follow the existing ones, so with 24 already here the other mesh's index 2
    // becomes 26.
    for (uint32_t index : src) dst.push_back(static_cast<uint32_t>(index + base));
    if (mirrored) {
      // Starting at the old end leaves this mesh's own triangles untouched. Swapping two corners
      // turns (0, 1, 2) into (0, 2, 1), undoing the flip caused by mirroring.
      for (size_t t = start; t + 2 < dst.size(); t += 3) std::swap(dst[t + 1], dst[t + 2]);
    }
  }
}

void MeshData::Transform(const glm::mat4& i_Matrix) {
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(i_Matrix)));
  for (auto& p : Positions) p = glm::vec3(i_Matrix * glm::vec4(p, 1.0f));
  // Renormalising is needed because scale in the matrix changes the length; zero normals are left
  // alone.
  for (auto& n : Normals) {
    n = normalMatrix * n;
    const float len = glm::length(n);
    if (len > 0.0f) n /= len;
  }
  if (glm::determinant(glm::mat3(i_Matrix)) < 0.0f) {
    for (auto& sub : SubMeshes) {
      for (size_t t = 0; t + 2 < sub.size(); t += 3) std::swap(sub[t + 1], sub[t + 2]);
    }
  }
}

// Builds a separate mesh and then replaces this one, because the old shared vertices are read
// throughout. A cube with 8 vertices and 12 triangles ends up with 36 vertices. Vertices used by
// no triangle disappear.
void MeshData::RecalculateNormals() {
  MeshData flat;
  const size_t triangles = TriangleCount();
  flat.Positions.reserve(triangles * 3);
  flat.Normals.reserve(triangles * 3);
  // An attribute whose length does not match the positions is dropped, since it could not be
  // indexed reliably by vertex.
  const bool hasUVs = UVs.size() == Positions.size() && !UVs.empty();
  const bool hasColors = Colors.size() == Positions.size() && !Colors.empty();
  if (hasUVs) flat.UVs.reserve(triangles * 3);
  if (hasColors) flat.Colors.reserve(triangles * 3);
  // The submesh count is kept even when some end up empty, so material slots still match.
  flat.SubMeshes.resize(SubMeshes.size());

  const size_t count = Positions.size();
  for (size_t s = 0; s < SubMeshes.size(); ++s) {
    const auto& sub = SubMeshes[s];
    auto& dst = flat.SubMeshes[s];
    dst.reserve(sub.size());
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      const uint32_t idx[3] = {sub[t], sub[t + 1], sub[t + 2]};
      if (idx[0] >= count || idx[1] >= count || idx[2] >= count) continue;
      const glm::vec3 cross = glm::cross(Positions[idx[1]] - Positions[idx[0]], Positions[idx[2]] - Positions[idx[0]]);
      const float len = glm::length(cross);
      // The cross product points outward for counter-clockwise corners. A triangle with no area
      // has no direction to normalise, so it gets an up normal instead.
      const glm::vec3 normal = len > 0.0f && std::isfinite(len) ? cross / len : glm::vec3(0.0f, 1.0f, 0.0f);
      for (uint32_t i : idx) {
        // The index is taken before the push, when the size equals the position the new vertex
        // will occupy.
        dst.push_back(static_cast<uint32_t>(flat.Positions.size()));
        flat.Positions.push_back(Positions[i]);
        flat.Normals.push_back(normal);
        if (hasUVs) flat.UVs.push_back(UVs[i]);
        if (hasColors) flat.Colors.push_back(Colors[i]);
      }
    }
  }
  *this = std::move(flat);
}

double MeshData::Volume() const {
  // Sum of signed tetrahedra against the origin, in double so large meshes stay exact enough.
  double sixVolume = 0.0;
  const size_t count = Positions.size();
  for (const auto& sub : SubMeshes) {
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      if (sub[t] >= count || sub[t + 1] >= count || sub[t + 2] >= count) continue;
      const glm::dvec3 a(Positions[sub[t]]);
      const glm::dvec3 b(Positions[sub[t + 1]]);
      const glm::dvec3 c(Positions[sub[t + 2]]);
      // Each term is six times the signed volume of the tetrahedron from the origin to the
      // triangle. For corners (1,0,0), (0,1,0), (0,0,1) it is 1, giving a volume of 1/6. In a
      // closed mesh the parts outside the surface cancel.
      sixVolume += glm::dot(a, glm::cross(b, c));
    }
  }
  return sixVolume / 6.0;
}

// Array lengths are checked before contents, and the first failure returns, so later problems show
// up only once earlier ones are fixed. An entirely empty mesh passes.
std::string MeshData::Validate() const {
  const size_t count = Positions.size();
  if (Normals.size() != count) {
    return "Normals: " + std::to_string(Normals.size()) + " entries for " + std::to_string(count) + " positions";
  }
  if (!UVs.empty() && UVs.size() != count) {
    return "UVs: " + std::to_string(UVs.size()) + " entries for " + std::to_string(count) + " positions";
  }
  if (!Colors.empty() && Colors.size() != count) {
    return "Colors: " + std::to_string(Colors.size()) + " entries for " + std::to_string(count) + " positions";
  }
  for (size_t i = 0; i < count; ++i) {
    const glm::vec3& p = Positions[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      return "Positions[" + std::to_string(i) + "]: not a finite number";
    }
  }
  for (size_t s = 0; s < SubMeshes.size(); ++s) {
    const auto& sub = SubMeshes[s];
    if (sub.size() % 3 != 0) {
      return "SubMeshes[" + std::to_string(s) + "]: " + std::to_string(sub.size()) + " indices is not whole triangles";
    }
    for (size_t i = 0; i < sub.size(); ++i) {
      if (sub[i] >= count) {
        return "SubMeshes[" + std::to_string(s) + "][" + std::to_string(i) + "]: index " + std::to_string(sub[i]) +
               " is past the " + std::to_string(count) + " vertices";
      }
    }
  }
  return {};
}

Plane Plane::FromPointNormal(const glm::vec3& i_Point, const glm::vec3& i_Normal) {
  const float len = glm::length(i_Normal);
  const glm::vec3 normal = len > 0.0f && std::isfinite(len) ? i_Normal / len : glm::vec3(0.0f, 1.0f, 0.0f);
  // The distance must use the normalised vector: point (0, 0, 3) with normal (0, 0, 2) gives 3,
  // not 6.
  return Plane{normal, glm::dot(normal, i_Point)};
}

float Plane::SignedDistance(const glm::vec3& i_Point) const { return glm::dot(Normal, i_Point) - Distance; }

glm::vec3 Plane::ClosestPoint(const glm::vec3& i_Point) const { return i_Point - Normal * SignedDistance(i_Point); }

Plane Plane::Transformed(const glm::mat4& i_Matrix) const {
  // Normal * Distance lies on the plane because the normal is unit length. Moving that point and
  // rebuilding the distance handles translation and scale: doubling y takes the plane y = 3 to y =
  // 6.
  const glm::vec3 point = glm::vec3(i_Matrix * glm::vec4(Normal * Distance, 1.0f));
  const glm::vec3 normal = glm::transpose(glm::inverse(glm::mat3(i_Matrix))) * Normal;
  return FromPointNormal(point, normal);
}

}  // namespace engine
