/*
 * Each Update multiplies a small turn onto the local rotation and renormalises it, so rounding
 * errors don't build up.
 */
#include "game/models/spinner.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

void Spinner::Update() {
  engine::Transform& t = GetTransform();
  // At 720 degrees per second, a 1/60 s frame gives 12 degrees.
  const float degrees = std::fmod(DegreesPerSecond * engine::Time::DeltaTime(), 360.0f);
  if (degrees == 0.0f) return;
  t.SetLocalRotation(glm::normalize(t.LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::normalize(Axis))));
}
