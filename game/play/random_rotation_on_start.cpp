/*
 * Draws three independent angles from -180 to 180 and scales each by its modifier component, so a
 * component of 0.5 narrows that angle to -90 to 90 and a zero one pins it at 0.
 */
#include "game/play/random_rotation_on_start.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"

void RandomRotationOnStart::Start() {
  const float a = engine::Random::Range(-180.0f, 180.0f);
  const float b = engine::Random::Range(-180.0f, 180.0f);
  const float c = engine::Random::Range(-180.0f, 180.0f);
  GetTransform().SetRotation(engine::QuatFromEuler({m_Modifier.x * a, m_Modifier.y * b, m_Modifier.z * c}));
}
