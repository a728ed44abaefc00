#pragma once
// What the model builders share: materials and meshes made once per run and handed to every
// model that looks the same (so same-looking parts draw in one instanced call), a few shapes the
// engine's primitives lack. The physics layers are in game/core/physics_layers.h.
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_data.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace models {

// 0xRRGGBB as an opaque sRGB colour.
glm::vec4 Hex(uint32_t i_Rgb);
// Towards white (i_Amount 1) or black, keeping alpha.
glm::vec4 Lighter(const glm::vec4& i_Color, float i_Amount);
glm::vec4 Darker(const glm::vec4& i_Color, float i_Amount);

struct MaterialLook {
  glm::vec4 Color{1.0f};
  float Smoothness = 0.25f;
  float Metallic = 0.0f;
  glm::vec3 Emission{0.0f};
  bool Unlit = false;
  engine::eBlendMode Blend = engine::eBlendMode::Opaque;
};

// The one material of that look (made on first request; shared afterwards).
std::shared_ptr<engine::Material> SharedMaterial(const MaterialLook& i_Look);
inline std::shared_ptr<engine::Material> SharedMaterial(const glm::vec4& i_Color, float i_Smoothness = 0.25f) {
  return SharedMaterial(MaterialLook{i_Color, i_Smoothness});
}

// The mesh stored under i_Key, made by i_Make on first request. Keys name the shape and every
// number it was made from.
std::shared_ptr<engine::Mesh> SharedMesh(const std::string& i_Key, const std::function<engine::MeshData()>& i_Make);

// A child object drawing i_Mesh with i_Material, placed in i_Parent's space (Euler degrees).
engine::GameObject* AddPart(const char* i_Name, engine::Transform& i_Parent, std::shared_ptr<engine::Mesh> i_Mesh,
                            std::shared_ptr<engine::Material> i_Material, const glm::vec3& i_Position = glm::vec3(0.0f),
                            const glm::vec3& i_Euler = glm::vec3(0.0f), const glm::vec3& i_Scale = glm::vec3(1.0f));

// A ring around Y: i_Radius to the tube's centre, i_Tube the tube's radius (unit: m).
engine::MeshData MakeTorus(float i_Radius, float i_Tube, int i_Segments = 20, int i_Sides = 8);
// A cone standing on the origin, tip up (unit: m).
engine::MeshData MakeCone(float i_Radius, float i_Height, int i_Segments = 8);
// A box whose top slopes down to the front (+Z): the back is i_Size.y tall, the front i_Front.
engine::MeshData MakeWedge(const glm::vec3& i_Size, float i_Front);
// Every vertex painted i_Color (for meshes merged under one white material).
void Paint(engine::MeshData& io_Mesh, const glm::vec4& i_Color);

// A small deterministic generator for scenery layouts: it never touches the game's random
// source, so building models does not change what a seed plays.
class Scatter {
 public:
  explicit Scatter(uint32_t i_Seed) : m_State(i_Seed ? i_Seed : 1u) {}
  float Next();  // [0, 1)
  float Range(float i_Min, float i_Max) { return i_Min + (i_Max - i_Min) * Next(); }

 private:
  uint32_t m_State;
};

}  // namespace models
