#pragma once
// A ribbon left behind a moving object: points dropped as it moves while Emitting, each living
// Time seconds; the width runs from StartWidth at the head to EndWidth at the tail and the
// colour along ColorGradient (t = 0 head, 1 tail).
#include "engine/core/component.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"

#include <glm/glm.hpp>

#include <deque>
#include <memory>

namespace engine {

class TrailRenderer : public Component {
 public:
  struct Point {
    glm::vec3 Position{0.0f};  // world, unit: m
    double BornAt = 0.0;        // world time, unit: s
  };

  bool Emitting = true;
  float Time = 0.5f;        // life of a point, unit: s
  float StartWidth = 0.3f;  // unit: m
  float EndWidth = 0.0f;
  float MinVertexDistance = 0.1f;  // unit: m
  Gradient ColorGradient = Gradient::Between(glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  std::shared_ptr<Material> SharedMaterial;  // optional; blended by its blend mode (Alpha when none)

  void Clear() { m_Points.clear(); }
  const std::deque<Point>& Points() const { return m_Points; }
  int PositionCount() const { return static_cast<int>(m_Points.size()); }
  double Now() const { return m_Now; }  // the time the points were last aged at
  // While emitting the ribbon reaches the object itself, past the last dropped point.
  bool HasHead() const { return m_HasHead; }
  glm::vec3 Head() const { return m_Head; }

  void OnEnable() override;
  void LateUpdate() override;

 private:
  std::deque<Point> m_Points;  // oldest first
  double m_Now = 0.0;
  glm::vec3 m_Head{0.0f};
  bool m_HasHead = false;
};

}  // namespace engine
