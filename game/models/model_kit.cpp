/*
 * Makes the materials, meshes and child objects that the model builders assemble. Two tables that
 * live as long as the program return the same object for the same key, so changing a result
 * changes each model that uses it. The shape makers return plain mesh data and touch neither
 * table; SharedMesh stores such data as a mesh, and AddPart puts the mesh on an object. Paint must
 * follow the last change to a mesh's vertices, since it sizes the colours to match them.
 */
#include "game/models/model_kit.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>
#include <map>
#include <span>

namespace models {

namespace {

// Appends one flat convex polygon, wound so that its normal points away from i_Inside.
void AddConvexFace(engine::MeshData& io_Mesh, std::span<const glm::vec3> i_Corners, const glm::vec3& i_Inside) {
  // The first three corners must not lie on one line: their cross product would be zero and could
  // not be normalised.
  glm::vec3 normal = glm::normalize(glm::cross(i_Corners[1] - i_Corners[0], i_Corners[2] - i_Corners[0]));
  glm::vec3 centre(0.0f);
  for (const glm::vec3& c : i_Corners) centre += c;
  centre /= static_cast<float>(i_Corners.size());
  const bool flip = glm::dot(normal, centre - i_Inside) < 0.0f;
  if (flip) normal = -normal;
  // Each face gets vertices of its own, so neighbouring faces share no normal and edges stay
  // sharp. The base is taken before the pushes, so the indices also fit a mesh that already holds
  // faces.
  const auto base = static_cast<uint32_t>(io_Mesh.Positions.size());
  for (const glm::vec3& c : i_Corners) {
    io_Mesh.Positions.push_back(c);
    io_Mesh.Normals.push_back(normal);
  }
  if (io_Mesh.SubMeshes.empty()) io_Mesh.SubMeshes.emplace_back();
  auto& indices = io_Mesh.SubMeshes[0];
  // A fan from corner 0: four corners give 0,1,2 and 0,2,3. A flipped face swaps the last two of
  // each triangle, so the winding agrees with the turned normal.
  for (uint32_t i = 1; i + 1 < i_Corners.size(); ++i) {
    if (flip) {
      indices.insert(indices.end(), {base, base + i + 1, base + i});
    } else {
      indices.insert(indices.end(), {base, base + i, base + i + 1});
    }
  }
}

}  // namespace

glm::vec4 Hex(uint32_t i_Rgb) {
  return {static_cast<float>((i_Rgb >> 16) & 0xffu) / 255.0f, static_cast<float>((i_Rgb >> 8) & 0xffu) / 255.0f,
          static_cast<float>(i_Rgb & 0xffu) / 255.0f, 1.0f};
}

glm::vec4 Lighter(const glm::vec4& i_Color, float i_Amount) {
  return {glm::mix(glm::vec3(i_Color), glm::vec3(1.0f), i_Amount), i_Color.a};
}

glm::vec4 Darker(const glm::vec4& i_Color, float i_Amount) {
  return {glm::mix(glm::vec3(i_Color), glm::vec3(0.0f), i_Amount), i_Color.a};
}

std::shared_ptr<engine::Material> SharedMaterial(const MaterialLook& i_Look) {
  static std::map<std::string, std::shared_ptr<engine::Material>> s_Materials;
  const glm::vec4& c = i_Look.Color;
  const glm::vec3& e = i_Look.Emission;
  // Rounding decides what counts as the same look: smoothness 0.251 and 0.249 both print as 0.25
  // and share the material made first, with that one's values. Three decimals keep 8-bit colours
  // apart, as their steps are about 0.004.
  const std::string key = fmt::format("{:.3f},{:.3f},{:.3f},{:.3f}|{:.2f},{:.2f}|{:.3f},{:.3f},{:.3f}|{}{}", c.r, c.g, c.b,
                                      c.a, i_Look.Smoothness, i_Look.Metallic, e.r, e.g, e.b, i_Look.Unlit ? 1 : 0,
                                      static_cast<int>(i_Look.Blend));
  std::shared_ptr<engine::Material>& slot = s_Materials[key];
  if (!slot) {
    slot = engine::Material::Create(i_Look.Color, "Model " + key);
    slot->Smoothness = i_Look.Smoothness;
    slot->Metallic = i_Look.Metallic;
    slot->EmissionColor = i_Look.Emission;
    slot->Unlit = i_Look.Unlit;
    slot->BlendMode = i_Look.Blend;
  }
  return slot;
}

// A key met again returns the stored mesh without running i_Make, so two shapes under one key
// would both draw the first.
std::shared_ptr<engine::Mesh> SharedMesh(const std::string& i_Key, const std::function<engine::MeshData()>& i_Make) {
  static std::map<std::string, std::shared_ptr<engine::Mesh>> s_Meshes;
  std::shared_ptr<engine::Mesh>& slot = s_Meshes[i_Key];
  if (!slot) slot = engine::Mesh::Create(i_Make(), i_Key);
  return slot;
}

engine::GameObject* AddPart(const char* i_Name, engine::Transform& i_Parent, std::shared_ptr<engine::Mesh> i_Mesh,
                            std::shared_ptr<engine::Material> i_Material, const glm::vec3& i_Position,
                            const glm::vec3& i_Euler, const glm::vec3& i_Scale) {
  engine::GameObject* part = engine::GameObject::Create(i_Name, &i_Parent);
  engine::Transform& t = part->GetTransform();
  t.SetLocalPosition(i_Position);
  if (i_Euler != glm::vec3(0.0f)) t.SetLocalEulerAngles(i_Euler);
  if (i_Scale != glm::vec3(1.0f)) t.SetLocalScale(i_Scale);
  part->AddComponent<engine::MeshRenderer>(std::move(i_Mesh), std::move(i_Material));
  return part;
}

engine::MeshData MakeTorus(float i_Radius, float i_Tube, int i_Segments, int i_Sides) {
  const int segments = std::max(3, i_Segments);
  const int sides = std::max(3, i_Sides);
  engine::MeshData mesh;
  const float tau = glm::two_pi<float>();
  for (int i = 0; i <= segments; ++i) {
    // The modulo makes the last ring and side repeat the first exactly, so no crack opens. They
    // are still separate vertices because their texture coordinate is 1 instead of 0.
    const float u = tau * static_cast<float>(i % segments) / static_cast<float>(segments);
    const glm::vec3 out(std::cos(u), 0.0f, std::sin(u));
    for (int j = 0; j <= sides; ++j) {
      const float v = tau * static_cast<float>(j % sides) / static_cast<float>(sides);
      const glm::vec3 normal = out * std::cos(v) + glm::vec3(0.0f, std::sin(v), 0.0f);
      mesh.Positions.push_back(out * i_Radius + normal * i_Tube);
      mesh.Normals.push_back(normal);
      mesh.UVs.emplace_back(static_cast<float>(i) / static_cast<float>(segments),
                            static_cast<float>(j) / static_cast<float>(sides));
    }
  }
  mesh.SubMeshes.emplace_back();
  auto& indices = mesh.SubMeshes[0];
  const auto row = static_cast<uint32_t>(sides + 1);
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
    for (uint32_t j = 0; j < static_cast<uint32_t>(sides); ++j) {
      const uint32_t a = i * row + j, b = (i + 1) * row + j, c = (i + 1) * row + j + 1, d = i * row + j + 1;
      // Outward for this parametrisation (u turns from +X towards +Z, v from outside over the top).
      indices.insert(indices.end(), {a, c, b, a, d, c});
    }
  }
  return mesh;
}

engine::MeshData MakeCone(float i_Radius, float i_Height, int i_Segments) {
  const std::array<glm::vec2, 2> profile{glm::vec2(i_Radius, 0.0f), glm::vec2(0.0f, i_Height)};
  return engine::MakeLathe(profile, i_Segments, true);
}

engine::MeshData MakeWedge(const glm::vec3& i_Size, float i_Front) {
  const glm::vec3 h = i_Size * 0.5f;
  // With height 1 and i_Front 0.4 the top runs from 0.5 at the back to -0.1 at the front, which is
  // 0.4 above the bottom at -0.5. The height must be at least 0.01, since std::clamp needs its
  // bounds in order.
  const float front = std::clamp(i_Front, 0.01f, i_Size.y) - h.y;  // top height at the front
  // Corners: bottom four, then the top at the back (high) and at the front (low).
  const glm::vec3 b0(-h.x, -h.y, -h.z), b1(h.x, -h.y, -h.z), b2(h.x, -h.y, h.z), b3(-h.x, -h.y, h.z);
  const glm::vec3 t0(-h.x, h.y, -h.z), t1(h.x, h.y, -h.z), t2(h.x, front, h.z), t3(-h.x, front, h.z);
  // Halfway between the bottom and the slope at the centre, so inside the shape for each allowed
  // front: in that example (-0.1 - 0.5) * 0.25 = -0.15, midway between -0.5 and 0.2.
  const glm::vec3 inside(0.0f, (front - h.y) * 0.25f, 0.0f);
  engine::MeshData mesh;
  const std::array<std::array<glm::vec3, 4>, 6> faces{{{b0, b1, b2, b3},
                                                       {t0, t1, t2, t3},
                                                       {b0, b1, t1, t0},
                                                       {b3, b2, t2, t3},
                                                       {b0, b3, t3, t0},
                                                       {b1, b2, t2, t1}}};
  for (const auto& face : faces) AddConvexFace(mesh, face, inside);
  return mesh;
}

void Paint(engine::MeshData& io_Mesh, const glm::vec4& i_Color) { io_Mesh.Colors.assign(io_Mesh.Positions.size(), i_Color); }

float Scatter::Next() {
  // xorshift32: small, fast and the same everywhere.
  m_State ^= m_State << 13;
  m_State ^= m_State >> 17;
  m_State ^= m_State << 5;
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, below 1.
  // From state 1 the steps give 270369, which shifts to 1056 and returns about 0.00006.
  return static_cast<float>(m_State >> 8) / 16777216.0f;
}

}  // namespace models
