#pragma once
// An axis-aligned box in world space. Unit: metres.
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
  glm::vec3 Center{0.0f};
  glm::vec3 Extents{0.0f};  // half the size on each axis, never negative

  static Bounds FromMinMax(const glm::vec3& i_Min, const glm::vec3& i_Max) {
    return {(i_Min + i_Max) * 0.5f, (i_Max - i_Min) * 0.5f};
  }
  glm::vec3 Min() const { return Center - Extents; }
  glm::vec3 Max() const { return Center + Extents; }
  glm::vec3 Size() const { return Extents * 2.0f; }
  bool Contains(const glm::vec3& i_Point) const {
    const glm::vec3 d = glm::abs(i_Point - Center);
    return d.x <= Extents.x && d.y <= Extents.y && d.z <= Extents.z;
  }
  // The point of the box nearest to i_Point (i_Point itself when inside).
  glm::vec3 ClosestPoint(const glm::vec3& i_Point) const { return glm::clamp(i_Point, Min(), Max()); }
  bool Intersects(const Bounds& i_Other) const {
    const glm::vec3 d = glm::abs(i_Other.Center - Center);
    const glm::vec3 e = Extents + i_Other.Extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
  void Encapsulate(const glm::vec3& i_Point) { *this = FromMinMax(glm::min(Min(), i_Point), glm::max(Max(), i_Point)); }
};

}  // namespace engine
