#pragma once
// Constant-speed spinners: turn the object by RotationVector × Speed degrees per second about
// its own axes.
#include "engine/core/component.h"

#include <glm/vec3.hpp>

namespace ZandorSDKSlim::Animation {

class SimpleRotator : public engine::Component {
 public:
  enum class eUpdateType { EachFrame = 0, EachPhysicsStep = 1, AfterFrame = 2 };

  eUpdateType UpdateType = eUpdateType::EachFrame;
  float Speed = 0.f;  // unit: degrees per second along RotationVector
  glm::vec3 RotationVector{0.f};

  void Update() override;
  void FixedUpdate() override;  // the frame time is the physics step here
  void LateUpdate() override;

 private:
  void Turn();
};

// The same, every frame.
class SimpleRotatorV2 : public engine::Component {
 public:
  float Speed = 0.f;
  glm::vec3 RotationVector{0.f};

  void Update() override;
};

}  // namespace ZandorSDKSlim::Animation
