#pragma once
// The fill of a rider's floating health bar: a thin 3D bar that shrinks towards the end on the
// viewer's left as health goes, green when healthy, amber below half, red below a quarter.
// The interface's images are screen-space only; this one lives in the world above the rider.
#include "engine/core/component.h"
#include "engine/render/material.h"

#include <memory>

class HealthBarFill : public engine::Component {
 public:
  static constexpr float k_MidThreshold = 0.5f;
  static constexpr float k_LowThreshold = 0.25f;

  // The bar at full health: along local X, unit: m.
  float Width = 1.0f;
  float Height = 0.14f;
  float Depth = 0.05f;
  std::shared_ptr<engine::Material> HighMaterial, MidMaterial, LowMaterial;

  // 0..1 (clamped); the fill keeps its +X end where the full bar ends.
  void SetFillAmount(float i_Amount);
  float FillAmount() const { return m_Amount; }

  void Awake() override { Apply(); }

 private:
  void Apply();
  float m_Amount = 1.0f;
};
