/*
 * SimpleRotator turns in whichever one of the three update callbacks UpdateType names.
 * RotationVector is not normalised, so its length scales the speed: (0, 0, 1) at Speed 90 turns
 * 1.8 degrees in a 0.02 s step.
 */
#include "sdk/ui/simple_rotator.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace ZandorSDKSlim::Animation {

void SimpleRotator::Turn() { GetTransform().Rotate(RotationVector * Speed * engine::Time::DeltaTime()); }

void SimpleRotator::Update() {
  if (UpdateType == eUpdateType::EachFrame) Turn();
}
void SimpleRotator::FixedUpdate() {
  if (UpdateType == eUpdateType::EachPhysicsStep) Turn();
}
void SimpleRotator::LateUpdate() {
  if (UpdateType == eUpdateType::AfterFrame) Turn();
}

void SimpleRotatorV2::Update() { GetTransform().Rotate(RotationVector * Speed * engine::Time::DeltaTime()); }

}  // namespace ZandorSDKSlim::Animation
