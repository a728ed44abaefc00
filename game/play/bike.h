#pragma once
// A saw vehicle: the model a rider sits on, its wheels, its health bar and its core (the
// sliceable part that holds the rider's health and is cut in two at death).
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Animator;
class CapsuleCollider;
}  // namespace engine
class HealthBarFill;

class PlayerController;
class SliceableObject;

class Bike : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Wheels;            // hidden at death
  engine::Ref<engine::CapsuleCollider> Collider;     // the rider copies its shape, then it is off
  engine::Ref<engine::Transform> PlayerMountPosition;
  engine::Ref<engine::GameObject> CanvasHolder;      // the floating health bar
  engine::Ref<HealthBarFill> HealthBar;              // its fill
  engine::Ref<SliceableObject> VehiculeCore;
  engine::Ref<engine::Transform> FrontWheel;
  engine::Ref<engine::Animator> WheelAnimator;       // optional; bool "Spin"
  std::vector<engine::Ref<engine::Transform>> SpikyWheels;
  glm::vec3 RotationAxis{1.0f, 0.0f, 0.0f};          // not read
  engine::Ref<PlayerController> Player;
  bool CullWhenNothingIsDrawn = false;  // wheels turn only to be seen: not in a world that draws nothing

  void OnEnable() override { Init(); }
  void Init();
  // Turns every spiky wheel about its own right axis by WheelRotationSpeed × dt degrees.
  void RotateWheels();
};
