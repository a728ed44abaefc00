#pragma once
// The ragdoll of a rider's skin: the limbs follow the animator (kinematic) until death, then
// fly free for a while and freeze where they lie.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

class RagdollController : public engine::Component {
 public:
  // Seconds of game time a thrown ragdoll is simulated before it freezes.
  static constexpr float k_FreezeDelay = 7.0f;

  std::vector<engine::Ref<engine::Rigidbody>> BodyParts;
  engine::Ref<engine::Animator> Animator;
  engine::Ref<engine::Rigidbody> Hips;  // receives the ejection impulse

  void OnEnable() override;

  // On: the animator stops and the limbs are simulated; off: the animator drives kinematic limbs.
  void Ragdoll(bool i_Enable);
  // As Ragdoll, plus an upward impulse of i_Force (unit: N·s) on the hips; frozen 7 s later.
  void RagdollAndEject(bool i_Enable, float i_Force);
  // Every limb kinematic again, the animator left off: the body stays where it lies.
  void DisableRagdoll();
};
