/*
 * Switches a body between animation and simulation by flipping the animator and the limbs'
 * kinematic flags together; an ejection adds an impulse on the hips and schedules a freeze.
 */
#include "game/play/ragdoll_controller.h"

#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"

void RagdollController::OnEnable() { Ragdoll(false); }

void RagdollController::Ragdoll(bool i_Enable) {
  if (engine::Animator* animator = Animator.Get()) animator->SetEnabled(!i_Enable);
  for (auto& part : BodyParts)
    if (engine::Rigidbody* body = part.Get()) body->SetIsKinematic(!i_Enable);
}

void RagdollController::RagdollAndEject(bool i_Enable, float i_Force) {
  // Comes before the impulse: a body that is still kinematic would not be moved by it.
  Ragdoll(i_Enable);
  if (engine::Rigidbody* hips = Hips.Get())
    hips->AddForce(glm::vec3(0.0f, 1.0f, 0.0f) * i_Force, engine::eForceMode::Impulse);
  Invoke(k_FreezeDelay, [this] { DisableRagdoll(); });
}

void RagdollController::DisableRagdoll() {
  for (auto& part : BodyParts)
    if (engine::Rigidbody* body = part.Get()) body->SetIsKinematic(true);
}
