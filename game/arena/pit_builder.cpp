#include "game/arena/pit_builder.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/arena/arena_builder.h"
#include "game/core/level_description.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Vertex shades of the well: its walls darken toward the bottom, which gives it depth.
constexpr float k_WallTopShade = 1.0f;
constexpr float k_BottomShade = 0.5f;
// The rim sits just above the floor, its bars just above the rim.
constexpr float k_RimLift = 0.012f;
constexpr float k_BarLift = 0.016f;
// The well's walls stand a hair inside the hole so they hide the tiles' own sides, and reach up
// to the rim, which overhangs them a little: no seam of lit floor shows between the two.
constexpr float k_WallInset = 0.004f;
constexpr float k_WallTop = 0.006f;
constexpr float k_RimOverhang = 0.03f;

void AddPolygon(engine::MeshData& o_Mesh, size_t i_SubMesh, const std::vector<glm::vec3>& i_Points,
                const glm::vec3& i_Normal, const std::vector<float>& i_Shades) {
  if (i_Points.size() < 3) return;
  if (o_Mesh.SubMeshes.size() <= i_SubMesh) o_Mesh.SubMeshes.resize(i_SubMesh + 1);
  const auto base = static_cast<uint32_t>(o_Mesh.Positions.size());
  for (size_t i = 0; i < i_Points.size(); ++i) {
    o_Mesh.Positions.push_back(i_Points[i]);
    o_Mesh.Normals.push_back(i_Normal);
    const float shade = i < i_Shades.size() ? i_Shades[i] : 1.0f;
    o_Mesh.Colors.emplace_back(shade, shade, shade, 1.0f);
  }
  // A convex polygon given counter-clockwise seen from its normal: a fan.
  for (uint32_t i = 1; i + 1 < i_Points.size(); ++i) {
    o_Mesh.SubMeshes[i_SubMesh].insert(o_Mesh.SubMeshes[i_SubMesh].end(), {base, base + i, base + i + 1});
  }
}

// Keeps the part of a convex polygon (XZ points) where dot(p, i_Axis) compares to i_Limit.
std::vector<glm::vec2> Clip(const std::vector<glm::vec2>& i_Polygon, glm::vec2 i_Axis, float i_Limit, bool i_KeepBelow) {
  std::vector<glm::vec2> out;
  const auto inside = [&](glm::vec2 p) { return i_KeepBelow ? glm::dot(p, i_Axis) <= i_Limit : glm::dot(p, i_Axis) >= i_Limit; };
  for (size_t i = 0; i < i_Polygon.size(); ++i) {
    const glm::vec2 a = i_Polygon[i], b = i_Polygon[(i + 1) % i_Polygon.size()];
    const bool inA = inside(a), inB = inside(b);
    if (inA) out.push_back(a);
    if (inA != inB) {
      const float da = glm::dot(a, i_Axis) - i_Limit, db = glm::dot(b, i_Axis) - i_Limit;
      out.push_back(a + (b - a) * (da / (da - db)));
    }
  }
  return out;
}

// A flat piece of the rim: the edge colour, and the dark bars crossing it. The bars follow
// x + z in world space, so neighbouring pieces continue one pattern.
void AddRimPiece(engine::MeshData& o_Rim, glm::vec2 i_Min, glm::vec2 i_Max) {
  if (i_Max.x - i_Min.x <= 1e-4f || i_Max.y - i_Min.y <= 1e-4f) return;
  const glm::vec3 up{0.0f, 1.0f, 0.0f};
  // Counter-clockwise seen from above (+Y): -Z toward +Z runs clockwise in XZ, so go x, then -z.
  const std::vector<glm::vec2> quad{{i_Min.x, i_Max.y}, {i_Max.x, i_Max.y}, {i_Max.x, i_Min.y}, {i_Min.x, i_Min.y}};
  const auto lift = [](const std::vector<glm::vec2>& i_Points, float i_Y) {
    std::vector<glm::vec3> points;
    for (glm::vec2 p : i_Points) points.emplace_back(p.x, k_ArenaFloorTop + i_Y, p.y);
    return points;
  };
  AddPolygon(o_Rim, 0, lift(quad, k_RimLift), up, {});
  const glm::vec2 diagonal{1.0f, 1.0f};
  const float low = i_Min.x + i_Min.y, high = i_Max.x + i_Max.y;
  for (float start = std::floor(low / k_PitStripePeriod) * k_PitStripePeriod; start < high; start += k_PitStripePeriod) {
    std::vector<glm::vec2> bar = Clip(quad, diagonal, start, false);
    bar = Clip(bar, diagonal, start + k_PitStripePeriod * 0.5f, true);
    AddPolygon(o_Rim, 1, lift(bar, k_BarLift), up, {});
  }
}

}  // namespace

PitMeshes MakePitMeshes(const ArenaDescription& i_Arena) {
  PitMeshes meshes;
  meshes.Rim.SubMeshes.resize(2);
  const float half = i_Arena.HalfSize;
  const int tiles = std::max(1, static_cast<int>(std::lround(2.0f * half / i_Arena.TileSize)));
  const float tile = 2.0f * half / static_cast<float>(tiles);
  // The same tiles the floor leaves out: a hole is where a tile's centre falls inside one.
  const auto hole = [&](int i_X, int i_Z) {
    if (i_X < 0 || i_Z < 0 || i_X >= tiles || i_Z >= tiles) return false;
    return i_Arena.IsHole({-half + (static_cast<float>(i_X) + 0.5f) * tile, -half + (static_cast<float>(i_Z) + 0.5f) * tile});
  };
  const float top = k_ArenaFloorTop + k_WallTop, bottom = k_ArenaFloorTop - k_PitDepth;
  const float w = std::min(k_PitRimWidth, tile * 0.5f);
  for (int iz = 0; iz < tiles; ++iz) {
    for (int ix = 0; ix < tiles; ++ix) {
      if (!hole(ix, iz)) continue;
      const float x0 = -half + static_cast<float>(ix) * tile, x1 = x0 + tile;
      const float z0 = -half + static_cast<float>(iz) * tile, z1 = z0 + tile;
      AddPolygon(meshes.Well, 0, {{x0, bottom, z1}, {x1, bottom, z1}, {x1, bottom, z0}, {x0, bottom, z0}}, {0.0f, 1.0f, 0.0f},
                 {k_BottomShade, k_BottomShade, k_BottomShade, k_BottomShade});
      const std::vector<float> wallShades{k_WallTopShade, k_WallTopShade, k_BottomShade, k_BottomShade};
      // A wall where the floor goes on (or the border stands), facing into the well.
      if (!hole(ix, iz + 1)) {
        const float z = z1 - k_WallInset;
        AddPolygon(meshes.Well, 0, {{x0, top, z}, {x1, top, z}, {x1, bottom, z}, {x0, bottom, z}}, {0.0f, 0.0f, -1.0f}, wallShades);
      }
      if (!hole(ix, iz - 1)) {
        const float z = z0 + k_WallInset;
        AddPolygon(meshes.Well, 0, {{x1, top, z}, {x0, top, z}, {x0, bottom, z}, {x1, bottom, z}}, {0.0f, 0.0f, 1.0f}, wallShades);
      }
      if (!hole(ix + 1, iz)) {
        const float x = x1 - k_WallInset;
        AddPolygon(meshes.Well, 0, {{x, top, z1}, {x, top, z0}, {x, bottom, z0}, {x, bottom, z1}}, {-1.0f, 0.0f, 0.0f}, wallShades);
      }
      if (!hole(ix - 1, iz)) {
        const float x = x0 + k_WallInset;
        AddPolygon(meshes.Well, 0, {{x, top, z0}, {x, top, z1}, {x, bottom, z1}, {x, bottom, z0}}, {1.0f, 0.0f, 0.0f}, wallShades);
      }
      // The rim on the solid floor around it: a strip along each solid side, a square at each
      // outside corner (where both sides beside it are solid floor).
      const auto solid = [&](int i_X, int i_Z) {
        return i_X >= 0 && i_Z >= 0 && i_X < tiles && i_Z < tiles && !hole(i_X, i_Z);
      };
      const float o = k_RimOverhang;
      if (solid(ix, iz + 1)) AddRimPiece(meshes.Rim, {x0, z1 - o}, {x1, z1 + w});
      if (solid(ix, iz - 1)) AddRimPiece(meshes.Rim, {x0, z0 - w}, {x1, z0 + o});
      if (solid(ix + 1, iz)) AddRimPiece(meshes.Rim, {x1 - o, z0}, {x1 + w, z1});
      if (solid(ix - 1, iz)) AddRimPiece(meshes.Rim, {x0 - w, z0}, {x0 + o, z1});
      for (const int dx : {-1, 1}) {
        for (const int dz : {-1, 1}) {
          if (!solid(ix + dx, iz) || !solid(ix, iz + dz) || !solid(ix + dx, iz + dz)) continue;
          const float cx = dx > 0 ? x1 : x0 - w, cz = dz > 0 ? z1 : z0 - w;
          AddRimPiece(meshes.Rim, {cx, cz}, {cx + w, cz + w});
        }
      }
    }
  }
  return meshes;
}

void BuildPits(const ArenaDescription& i_Arena, const std::shared_ptr<engine::Material>& i_Pit,
               const std::shared_ptr<engine::Material>& i_Edge, engine::Transform& i_Parent) {
  if (!i_Pit || !i_Edge) return;
  PitMeshes meshes = MakePitMeshes(i_Arena);
  if (meshes.Well.IsEmpty()) return;
  engine::GameObject* well = engine::GameObject::Create("Pits", &i_Parent);
  auto* wellRenderer = well->AddComponent<engine::MeshRenderer>(engine::Mesh::Create(std::move(meshes.Well), "Pits"), i_Pit);
  wellRenderer->CastShadows = false;
  engine::GameObject* rim = engine::GameObject::Create("PitRims", &i_Parent);
  auto* rimRenderer = rim->AddComponent<engine::MeshRenderer>();
  rimRenderer->SetSharedMesh(engine::Mesh::Create(std::move(meshes.Rim), "PitRims"));
  rimRenderer->SetSharedMaterials({i_Edge, i_Pit});
  rimRenderer->CastShadows = false;
}
