/*
 * Turns a few size and count parameters into indexed triangle meshes. Round shapes reduce to a
 * profile of (radius, height) points that BuildLathe sweeps around Y, while the box, the toothed
 * disc and the icosphere crown place their own corners. All triangles pass through MeshBuilder,
 * which appends to the caller's MeshData, so one mesh can gather several parts, as the tree does
 * with trunk and crown. Radii and heights lose their sign and counts are clamped before any
 * geometry is made. A radius of exactly 0 marks a pole, and the choice between closing in a point
 * and adding a cap hangs on that exact comparison.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr float k_TwoPi = 2.0f * std::numbers::pi_v<float>;

// Returns i_Fallback when the vector is too short to give a direction, so degenerate triangles
// still get a unit normal instead of a division by zero.
glm::vec3 SafeNormalize(const glm::vec3& i_Vector, const glm::vec3& i_Fallback) {
  const float len = glm::length(i_Vector);
  return len > 1e-20f ? i_Vector / len : i_Fallback;
}

// Appends vertices and triangles to one submesh. Shared positions are always copied
// from one computed value, never recomputed, so that welded edges match bit for bit.
class MeshBuilder {
 public:
  // Grows the submesh list only when it is too short, so triangles already in other submeshes
  // stay. The builder keeps a reference, so the mesh must outlive it.
  MeshBuilder(MeshData& o_Mesh, size_t i_SubMesh) : m_Mesh(o_Mesh), m_SubMesh(i_SubMesh) {
    if (m_Mesh.SubMeshes.size() <= i_SubMesh) m_Mesh.SubMeshes.resize(i_SubMesh + 1);
  }

  // Keeps the three vertex arrays the same length and returns the new index. Indices count from
  // the start of the whole mesh, not of the submesh.
  uint32_t Vertex(const glm::vec3& i_Position, const glm::vec3& i_Normal, const glm::vec2& i_UV) {
    m_Mesh.Positions.push_back(i_Position);
    m_Mesh.Normals.push_back(i_Normal);
    m_Mesh.UVs.push_back(i_UV);
    return static_cast<uint32_t>(m_Mesh.Positions.size() - 1);
  }

  void Triangle(uint32_t i_A, uint32_t i_B, uint32_t i_C) {
    auto& sub = m_Mesh.SubMeshes[m_SubMesh];
    sub.push_back(i_A);
    sub.push_back(i_B);
    sub.push_back(i_C);
  }

  // Counter-clockwise seen from outside; one face normal.
  void FlatTriangle(const glm::vec3& i_A, const glm::vec3& i_B, const glm::vec3& i_C, const glm::vec2& i_UVA,
                    const glm::vec2& i_UVB, const glm::vec2& i_UVC) {
    const glm::vec3 n = SafeNormalize(glm::cross(i_B - i_A, i_C - i_A), glm::vec3(0.0f, 1.0f, 0.0f));
    const uint32_t a = Vertex(i_A, n, i_UVA);
    const uint32_t b = Vertex(i_B, n, i_UVB);
    const uint32_t c = Vertex(i_C, n, i_UVC);
    Triangle(a, b, c);
  }

  // Planar quad a-b-c-d, counter-clockwise seen from outside.
  void FlatQuad(const glm::vec3& i_A, const glm::vec3& i_B, const glm::vec3& i_C, const glm::vec3& i_D,
                const glm::vec2& i_UVA, const glm::vec2& i_UVB, const glm::vec2& i_UVC, const glm::vec2& i_UVD) {
    // The cross product of the two diagonals still gives a normal when two neighbouring corners
    // coincide. For the unit square (0,0), (1,0), (1,1), (0,1) it is (1,1) x (-1,1) = 2, towards
    // the viewer who sees the corners counter-clockwise.
    const glm::vec3 n = SafeNormalize(glm::cross(i_C - i_A, i_D - i_B), glm::vec3(0.0f, 1.0f, 0.0f));
    const uint32_t a = Vertex(i_A, n, i_UVA);
    const uint32_t b = Vertex(i_B, n, i_UVB);
    const uint32_t c = Vertex(i_C, n, i_UVC);
    const uint32_t d = Vertex(i_D, n, i_UVD);
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

 private:
  MeshData& m_Mesh;
  size_t m_SubMesh;
};

// One point of the outline that BuildLathe sweeps around Y. The radius must not be negative, and
// exactly 0 means the point lies on the axis.
struct ProfilePoint {
  glm::vec2 Position;  // (radius, height)
  glm::vec2 Normal;    // (radial, vertical), used by smooth shading
};

// Outward 2D normals of a bottom-to-top profile, averaged at interior points.
void ComputeProfileNormals(std::vector<ProfilePoint>& io_Profile) {
  // Needs at least two points: count - 1 would wrap around on an empty profile.
  const size_t count = io_Profile.size();
  std::vector<glm::vec2> segmentNormals(count - 1);
  for (size_t k = 0; k + 1 < count; ++k) {
    const glm::vec2 d = io_Profile[k + 1].Position - io_Profile[k].Position;
    // Turning the upward direction clockwise points it away from the axis. A cone side from (0.5,
    // 0) to (0, 0.9) has d = (-0.5, 0.9) and n = (0.9, 0.5), about (0.87, 0.49) once normalised:
    // outward and a little up.
    const glm::vec2 n(d.y, -d.x);
    const float len = glm::length(n);
    segmentNormals[k] = len > 0.0f ? n / len : glm::vec2(1.0f, 0.0f);
  }
  // Neighbouring segments weigh the same whatever their length, because their normals are already
  // unit vectors. The first and last points take the normal of their single segment.
  for (size_t i = 0; i < count; ++i) {
    glm::vec2 n(0.0f);
    if (i > 0) n += segmentNormals[i - 1];
    if (i + 1 < count) n += segmentNormals[i];
    const float len = glm::length(n);
    io_Profile[i].Normal = len > 0.0f ? n / len : glm::vec2(1.0f, 0.0f);
  }
  // At a pole the swept normals of all columns must agree, and only a vertical normal does not
  // change as it turns around Y.
  if (io_Profile.front().Position.x == 0.0f) io_Profile.front().Normal = glm::vec2(0.0f, -1.0f);
  if (io_Profile.back().Position.x == 0.0f) io_Profile.back().Normal = glm::vec2(0.0f, 1.0f);
}

// Sweeps the profile around Y into one submesh: first the side bands between neighbouring rings,
// then the caps. The profile must run bottom to top, or the winding turns inward. Profile normals
// are read only in smooth mode; flat mode takes them from the faces.
void BuildLathe(MeshData& o_Mesh, size_t i_SubMesh, const std::vector<ProfilePoint>& i_Profile, int i_Segments,
                bool i_Flat) {
  MeshBuilder builder(o_Mesh, i_SubMesh);
  const size_t rings = i_Profile.size();
  if (rings < 2) return;
  const int segments = std::max(3, i_Segments);

  std::vector<float> cosTable(segments), sinTable(segments);
  for (int j = 0; j < segments; ++j) {
    const float angle = k_TwoPi * static_cast<float>(j) / static_cast<float>(segments);
    cosTable[j] = std::cos(angle);
    sinTable[j] = std::sin(angle);
  }
  // Ring positions computed once; a zero radius is an exact pole.
  std::vector<glm::vec3> ring(rings * segments);
  for (size_t i = 0; i < rings; ++i) {
    const float r = i_Profile[i].Position.x;
    const float y = i_Profile[i].Position.y;
    for (int j = 0; j < segments; ++j) {
      // The explicit zeros matter: 0 times a negative cosine is -0, which would differ in its bits
      // from column to column at the same pole.
      ring[i * segments + j] = r == 0.0f ? glm::vec3(0.0f, y, 0.0f) : glm::vec3(r * cosTable[j], y, r * sinTable[j]);
    }
  }
  std::vector<float> v(rings, 0.0f);
  // v follows the distance along the profile, not the height, so texture is spread evenly over
  // slopes. Points (0.5, 0), (0.5, 1), (0, 1) have steps of 1 and 0.5, giving v = 0, 0.67, 1.
  for (size_t i = 1; i < rings; ++i) {
    v[i] = v[i - 1] + glm::length(i_Profile[i].Position - i_Profile[i - 1].Position);
  }
  // A profile whose points all coincide has length 0; dividing by 1 instead keeps v at 0.
  const float totalLength = v.back() > 0.0f ? v.back() : 1.0f;
  for (float& value : v) value /= totalLength;
  // Column `segments` wraps to column 0 rather than being computed at a full turn, where the
  // rounded sine is not exactly 0 and the seam would not weld.
  auto at = [&](size_t i, int j) -> const glm::vec3& { return ring[i * segments + (j % segments)]; };
  auto isPole = [&](size_t i) { return i_Profile[i].Position.x == 0.0f; };
  const float fs = static_cast<float>(segments);

  if (i_Flat) {
    for (size_t i = 0; i + 1 < rings; ++i) {
      for (int j = 0; j < segments; ++j) {
        const glm::vec3& a = at(i, j);
        const glm::vec3& b = at(i, j + 1);
        const glm::vec3& c = at(i + 1, j + 1);
        const glm::vec3& d = at(i + 1, j);
        const glm::vec2 uvA(j / fs, v[i]), uvB((j + 1) / fs, v[i]), uvC((j + 1) / fs, v[i + 1]), uvD(j / fs, v[i + 1]);
        // Between two poles the band has no area, so it gets no triangles.
        if (isPole(i) && isPole(i + 1)) continue;
        // At a pole, two corners of the quad are the same point, so one triangle is enough. Its u
        // lies mid-segment: with 8 segments and j = 2 it is 2.5 / 8 = 0.3125.
        if (isPole(i)) {
          builder.FlatTriangle(a, d, c, glm::vec2((j + 0.5f) / fs, v[i]), uvD, uvC);
        } else if (isPole(i + 1)) {
          builder.FlatTriangle(a, c, b, uvA, glm::vec2((j + 0.5f) / fs, v[i + 1]), uvB);
        } else {
          builder.FlatQuad(a, d, c, b, uvA, uvD, uvC, uvB);
        }
      }
    }
  } else {
    // One extra seam column so UVs wrap; its positions are the first column's. A pole
    // has one vertex per segment, its u mid-segment.
    std::vector<uint32_t> ringBase(rings);
    for (size_t i = 0; i < rings; ++i) {
      // Taken before the ring's vertices are appended, and from the mesh's current size, because
      // earlier parts may already be in the mesh.
      ringBase[i] = static_cast<uint32_t>(o_Mesh.Positions.size());
      const glm::vec2 n2 = i_Profile[i].Normal;
      const int columns = isPole(i) ? segments : segments + 1;
      for (int j = 0; j < columns; ++j) {
        const int jj = j % segments;
        // Turns the 2D profile normal around Y by the column's angle; the radial part splits into
        // x and z, the vertical part stays.
        const glm::vec3 n = SafeNormalize(glm::vec3(n2.x * cosTable[jj], n2.y, n2.x * sinTable[jj]),
                                          glm::vec3(0.0f, 1.0f, 0.0f));
        const float u = isPole(i) ? (j + 0.5f) / fs : j / fs;
        builder.Vertex(at(i, jj), n, glm::vec2(u, v[i]));
      }
    }
    // On an ordinary ring j may reach `segments`, the seam column. On a pole it must stay below
    // that, which is why the pole cases below use only j there.
    auto index = [&](size_t i, int j) { return ringBase[i] + static_cast<uint32_t>(j); };
    for (size_t i = 0; i + 1 < rings; ++i) {
      if (isPole(i) && isPole(i + 1)) continue;
      for (int j = 0; j < segments; ++j) {
        if (isPole(i + 1)) {
          builder.Triangle(index(i, j), index(i + 1, j), index(i, j + 1));
        } else if (isPole(i)) {
          builder.Triangle(index(i, j), index(i + 1, j), index(i + 1, j + 1));
        } else {
          const uint32_t a = index(i, j), b = index(i, j + 1), c = index(i + 1, j + 1), d = index(i + 1, j);
          builder.Triangle(a, c, b);
          builder.Triangle(a, d, c);
        }
      }
    }
  }

  // Flat caps on ends that do not close in a pole.
  for (int end = 0; end < 2; ++end) {
    const size_t i = end == 0 ? 0 : rings - 1;
    if (isPole(i)) continue;
    const glm::vec3 normal(0.0f, end == 0 ? -1.0f : 1.0f, 0.0f);
    // Caps get vertices of their own, since their normal is vertical while the side's points
    // outward. Positions still come from `at`, so the rims weld to the sides.
    const uint32_t centre = builder.Vertex(glm::vec3(0.0f, i_Profile[i].Position.y, 0.0f), normal, glm::vec2(0.5f));
    const uint32_t first = static_cast<uint32_t>(o_Mesh.Positions.size());
    for (int j = 0; j < segments; ++j) {
      builder.Vertex(at(i, j), normal, glm::vec2(0.5f + 0.5f * cosTable[j], 0.5f + 0.5f * sinTable[j]));
    }
    for (int j = 0; j < segments; ++j) {
      const uint32_t a = first + static_cast<uint32_t>(j);
      const uint32_t b = first + static_cast<uint32_t>((j + 1) % segments);
      // Growing j runs from +X towards +Z, which is clockwise seen from above. That order
      // therefore faces down and suits the bottom cap; the top cap swaps it.
      if (end == 0) {
        builder.Triangle(centre, a, b);
      } else {
        builder.Triangle(centre, b, a);
      }
    }
  }
}

// Builds a faceted ellipsoid: an icosahedron is subdivided on the unit sphere, then scaled by
// i_Radii and moved to i_Centre. Each level makes four faces of one, so detail 0 has 20 faces, 1
// has 80 and the limit of 5 has 20480.
void BuildIcosphere(MeshData& o_Mesh, size_t i_SubMesh, const glm::vec3& i_Centre, const glm::vec3& i_Radii,
                    int i_Detail) {
  // The golden ratio: with it the twelve points below are the corners of a regular icosahedron.
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<glm::vec3> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                   {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (auto& p : points) p = glm::normalize(p);
  std::vector<std::array<uint32_t, 3>> faces = {
      {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
      {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
      {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (int level = 0; level < std::clamp(i_Detail, 0, 5); ++level) {
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
    auto midpoint = [&](uint32_t i_A, uint32_t i_B) {
      // Sorting the two indices lets both triangles along an edge find the same entry, so the edge
      // is split once and they share the new point.
      const auto key = std::minmax(i_A, i_B);
      auto it = midpoints.find(key);
      if (it != midpoints.end()) return it->second;
      points.push_back(glm::normalize(points[key.first] + points[key.second]));
      const uint32_t index = static_cast<uint32_t>(points.size() - 1);
      midpoints.emplace(key, index);
      return index;
    };
    std::vector<std::array<uint32_t, 3>> next;
    next.reserve(faces.size() * 4);
    for (const auto& f : faces) {
      const uint32_t ab = midpoint(f[0], f[1]), bc = midpoint(f[1], f[2]), ca = midpoint(f[2], f[0]);
      // Three corner triangles and the middle one, all wound like their parent.
      next.push_back({f[0], ab, ca});
      next.push_back({f[1], bc, ab});
      next.push_back({f[2], ca, bc});
      next.push_back({ab, bc, ca});
    }
    faces = std::move(next);
  }
  // Scaling waits until subdivision is done, because each midpoint is normalised back onto the
  // unit sphere.
  for (auto& p : points) p = i_Centre + p * i_Radii;
  MeshBuilder builder(o_Mesh, i_SubMesh);
  for (const auto& f : faces) {
    glm::vec3 a = points[f[0]], b = points[f[1]], c = points[f[2]];
    // Compares the face normal with the direction from the centre to the face's middle and swaps
    // two corners if they oppose, so outward winding does not depend on the order in the face
    // table.
    if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - i_Centre) < 0.0f) std::swap(b, c);
    builder.FlatTriangle(a, b, c, glm::vec2(0.0f, 0.0f), glm::vec2(1.0f, 0.0f), glm::vec2(0.5f, 1.0f));
  }
}

}  // namespace

MeshData MakeBox(const glm::vec3& i_Size) {
  MeshData mesh;
  MeshBuilder builder(mesh, 0);
  const glm::vec3 half = glm::abs(i_Size) * 0.5f;
  struct Face {
    glm::vec3 N, U, V;  // U x V == N
  };
  static constexpr std::array<Face, 6> k_Faces = {{
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  }};
  // a, b, c, d run counter-clockwise seen from outside because U x V is N. For size (2, 1, 1),
  // half is (1, 0.5, 0.5), and corner a of the +X face is (1, -1, 1) * half = (1, -0.5, 0.5).
  for (const Face& f : k_Faces) {
    // Components are -1, 0 or 1, so corners shared by three faces come out identical.
    const glm::vec3 a = (f.N - f.U - f.V) * half;
    const glm::vec3 b = (f.N + f.U - f.V) * half;
    const glm::vec3 c = (f.N + f.U + f.V) * half;
    const glm::vec3 d = (f.N - f.U + f.V) * half;
    // Corners are repeated for each face, 24 vertices in all, since each face needs its own normal
    // and UVs.
    const uint32_t ia = builder.Vertex(a, f.N, {0, 0});
    const uint32_t ib = builder.Vertex(b, f.N, {1, 0});
    const uint32_t ic = builder.Vertex(c, f.N, {1, 1});
    const uint32_t id = builder.Vertex(d, f.N, {0, 1});
    builder.Triangle(ia, ib, ic);
    builder.Triangle(ia, ic, id);
  }
  return mesh;
}

MeshData MakeLathe(std::span<const glm::vec2> i_Profile, int i_Segments, bool i_Flat) {
  MeshData mesh;
  std::vector<ProfilePoint> profile;
  profile.reserve(i_Profile.size());
  // A negative radius becomes 0 and so a pole. The normal here is a placeholder that
  // ComputeProfileNormals overwrites.
  for (const glm::vec2& p : i_Profile) profile.push_back({glm::vec2(std::max(p.x, 0.0f), p.y), glm::vec2(1, 0)});
  // Must come before ComputeProfileNormals, which cannot take an empty profile. The mesh is
  // returned with nothing added.
  if (profile.size() < 2) return mesh;
  ComputeProfileNormals(profile);
  BuildLathe(mesh, 0, profile, i_Segments, i_Flat);
  return mesh;
}

MeshData MakeCylinder(float i_Radius, float i_Height, int i_Segments, bool i_Flat) {
  MeshData mesh;
  const float r = std::abs(i_Radius), h = std::abs(i_Height) * 0.5f;
  // The side normals are plainly horizontal, so they are given directly. Both ends have a radius,
  // so BuildLathe caps them; with radius 0 both are poles and no triangle is made.
  const std::vector<ProfilePoint> profile = {{{r, -h}, {1, 0}}, {{r, h}, {1, 0}}};
  BuildLathe(mesh, 0, profile, i_Segments, i_Flat);
  return mesh;
}

MeshData MakeSphere(float i_Radius, int i_Segments, int i_Rings, bool i_Flat) {
  MeshData mesh;
  const float r = std::abs(i_Radius);
  const int rings = std::max(2, i_Rings);
  std::vector<ProfilePoint> profile;
  profile.reserve(rings + 1);
  for (int i = 0; i <= rings; ++i) {
    // theta runs from the bottom pole (0) to the top pole (pi), which gives the bottom-to-top
    // order that BuildLathe needs.
    const float theta = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rings);
    glm::vec2 n(std::sin(theta), -std::cos(theta));
    // The sine of the rounded pi is not exactly 0. Without exact values the top would not count as
    // a pole and would get a tiny cap.
    if (i == 0 || i == rings) n = glm::vec2(0.0f, i == 0 ? -1.0f : 1.0f);
    profile.push_back({n * r, n});
  }
  BuildLathe(mesh, 0, profile, i_Segments, i_Flat);
  return mesh;
}

MeshData MakeCapsule(float i_Radius, float i_Height, int i_Segments, int i_Rings) {
  MeshData mesh;
  const float r = std::abs(i_Radius);
  // Half the length of the straight part. Radius 0.5 and height 2 give (2 - 1) * 0.5 = 0.5; a
  // height below twice the radius gives 0, and the shape becomes a sphere.
  const float halfCylinder = std::max(std::abs(i_Height) - 2.0f * r, 0.0f) * 0.5f;
  const int rings = std::max(1, i_Rings);
  std::vector<ProfilePoint> profile;
  for (int hemisphere = 0; hemisphere < 2; ++hemisphere) {
    const float centre = hemisphere == 0 ? -halfCylinder : halfCylinder;
    for (int k = 0; k <= rings; ++k) {
      // Without a cylinder part the two equators coincide: keep one.
      if (hemisphere == 1 && k == 0 && halfCylinder == 0.0f) continue;
      // The angle goes on from one hemisphere to the next: with 4 rings the lower one takes steps
      // 0 to 4 and the upper 4 to 8. Step 4, the equator, occurs at both centres, and the band
      // between those two points is the cylinder.
      const float theta = std::numbers::pi_v<float> * 0.5f * static_cast<float>(k + hemisphere * rings) /
                          static_cast<float>(rings);
      glm::vec2 n(std::sin(theta), -std::cos(theta));
      const int step = k + hemisphere * rings;
      // Exact values at the three key steps: the poles need a radius of exactly 0 to be
      // recognised, and the equators a normal with no vertical rounding error.
      if (step == 0) n = glm::vec2(0.0f, -1.0f);
      if (step == rings) n = glm::vec2(1.0f, 0.0f);
      if (step == 2 * rings) n = glm::vec2(0.0f, 1.0f);
      profile.push_back({glm::vec2(n.x * r, centre + n.y * r), n});
    }
  }
  BuildLathe(mesh, 0, profile, i_Segments, false);
  return mesh;
}

MeshData MakeBarrel(float i_Radius, float i_Height, int i_Segments, float i_Bulge, bool i_Flat) {
  MeshData mesh;
  const float belly = std::abs(i_Radius);
  // Limiting the bulge to 0.9 leaves the ends at least a tenth of the belly radius, so a barrel
  // with a radius keeps its flat ends. The defaults give 0.4 * 0.85 = 0.34.
  const float endRadius = belly * (1.0f - std::clamp(i_Bulge, 0.0f, 0.9f));
  const float h = std::abs(i_Height);
  constexpr int k_Bands = 6;
  std::vector<ProfilePoint> profile;
  for (int k = 0; k <= k_Bands; ++k) {
    const float s = 2.0f * static_cast<float>(k) / k_Bands - 1.0f;  // -1 .. 1
    // A parabola that gives endRadius at s = -1 and 1 and the belly at s = 0. With the defaults, k
    // = 1 has s = -2/3, so the radius is 0.34 + 0.06 * 5/9, about 0.373.
    const float radius = endRadius + (belly - endRadius) * (1.0f - s * s);
    profile.push_back({glm::vec2(radius, s * h * 0.5f), glm::vec2(1, 0)});
  }
  ComputeProfileNormals(profile);
  BuildLathe(mesh, 0, profile, i_Segments, i_Flat);
  return mesh;
}

MeshData MakeToothedDisc(const ToothedDiscDesc& i_Desc) {
  MeshData mesh;
  MeshBuilder builder(mesh, 0);
  const int teeth = std::max(3, i_Desc.TeethCount);
  const float tip = std::abs(i_Desc.Radius);
  // However deep the teeth, the root keeps at least a tenth of the tip radius. The hole in turn
  // stays within 0.9 of the root, so the disc keeps material between them.
  const float root = std::clamp(tip - std::abs(i_Desc.ToothDepth), tip * 0.1f, tip);
  const float hole = std::clamp(i_Desc.HoleRadius, 0.0f, root * 0.9f);
  const float halfThickness = std::abs(i_Desc.Thickness) * 0.5f;

  // Outline: each tooth rises slowly from its root to its tip, then drops steeply.
  const int count = teeth * 2;
  std::vector<float> radius(count), cosTable(count), sinTable(count);
  for (int k = 0; k < count; ++k) {
    // Even k is a root at the start of a tooth, odd k its tip at 0.8 of the way to the next root.
    // With 16 teeth, k = 3 is the tip of tooth 1, at 1.8 / 16 = 0.1125 of a turn.
    const float turn = (static_cast<float>(k / 2) + (k % 2 == 0 ? 0.0f : 0.8f)) / static_cast<float>(teeth);
    radius[k] = k % 2 == 0 ? root : tip;
    cosTable[k] = std::cos(turn * k_TwoPi);
    sinTable[k] = std::sin(turn * k_TwoPi);
  }
  // The wrap makes the last step end on the very first outline point, which closes the disc
  // exactly.
  auto outer = [&](int k, float y) {
    k %= count;
    return glm::vec3(radius[k] * cosTable[k], y, radius[k] * sinTable[k]);
  };
  // The hole uses the same angles as the outline, so each outline step pairs with one hole step
  // and the faces between them need no extra vertices.
  auto inner = [&](int k, float y) {
    k %= count;
    return glm::vec3(hole * cosTable[k], y, hole * sinTable[k]);
  };
  // Projects a point straight down onto the disc's plane; x or z from -tip to tip maps to 0 to 1.
  auto planar = [&](const glm::vec3& p) { return glm::vec2(0.5f + 0.5f * p.x / tip, 0.5f + 0.5f * p.z / tip); };
  const float top = halfThickness, bottom = -halfThickness;
  const glm::vec3 centreTop(0.0f, top, 0.0f), centreBottom(0.0f, bottom, 0.0f);

  for (int k = 0; k < count; ++k) {
    const glm::vec3 o0t = outer(k, top), o1t = outer(k + 1, top), o0b = outer(k, bottom), o1b = outer(k + 1, bottom);
    if (hole > 0.0f) {
      const glm::vec3 h0t = inner(k, top), h1t = inner(k + 1, top), h0b = inner(k, bottom), h1b = inner(k + 1, bottom);
      // Top, bottom, then the hole's wall. The top lists its corners in the opposite turning sense
      // to the bottom, and the wall is wound to face the axis, which is outward from the material.
      builder.FlatQuad(h0t, h1t, o1t, o0t, planar(h0t), planar(h1t), planar(o1t), planar(o0t));
      builder.FlatQuad(h0b, o0b, o1b, h1b, planar(h0b), planar(o0b), planar(o1b), planar(h1b));
      const float u0 = static_cast<float>(k) / count, u1 = static_cast<float>(k + 1) / count;
      builder.FlatQuad(h0b, h1b, h1t, h0t, {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1});
    } else {
      // Without a hole, the inner edge shrinks to the centre point, so each step needs one
      // triangle on top and one below, and no inner wall.
      builder.FlatTriangle(centreTop, o1t, o0t, planar(centreTop), planar(o1t), planar(o0t));
      builder.FlatTriangle(centreBottom, o0b, o1b, planar(centreBottom), planar(o0b), planar(o1b));
    }
    const float u0 = static_cast<float>(k) / count, u1 = static_cast<float>(k + 1) / count;
    builder.FlatQuad(o0b, o0t, o1t, o1b, {u0, 0}, {u0, 1}, {u1, 1}, {u1, 0});
  }
  return mesh;
}

MeshData MakeTree(const TreeDesc& i_Desc) {
  MeshData mesh;
  const float trunkHeight = std::abs(i_Desc.TrunkHeight);
  const float trunkRadius = std::abs(i_Desc.TrunkRadius);
  const std::vector<ProfilePoint> trunk = {{{trunkRadius, 0.0f}, {1, 0}}, {{trunkRadius, trunkHeight}, {1, 0}}};
  BuildLathe(mesh, 0, trunk, std::max(3, i_Desc.TrunkSegments), true);

  const float crownHeight = std::abs(i_Desc.CrownHeight);
  const float crownRadius = std::abs(i_Desc.CrownRadius);
  // The crown swallows the top quarter of the trunk so no seam shows.
  const float crownBase = trunkHeight * 0.75f;
  if (i_Desc.CrownShape == eCrownShape::Cone) {
    std::vector<ProfilePoint> cone = {{{crownRadius, crownBase}, {1, 0}}, {{0.0f, crownBase + crownHeight}, {0, 1}}};
    ComputeProfileNormals(cone);
    // Detail 1 gives 8 sides and detail 2 gives 12; anything lower counts as 1. The cone's base
    // has a radius and gets a cap, while its tip is a pole.
    BuildLathe(mesh, 1, cone, 4 * std::max(1, i_Desc.CrownDetail) + 4, true);
  } else {
    // Centred half a crown height above the base, with that half as its vertical radius, so it
    // stays within the same height range as the cone.
    BuildIcosphere(mesh, 1, glm::vec3(0.0f, crownBase + crownHeight * 0.5f, 0.0f),
                   glm::vec3(crownRadius, crownHeight * 0.5f, crownRadius), i_Desc.CrownDetail);
  }
  return mesh;
}

}  // namespace engine
