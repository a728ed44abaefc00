#pragma once
// Turns its object about one of its own axes at a steady rate of game time (a saw blade, a
// windmill): it slows down with slow motion like everything else.
#include "engine/core/component.h"

#include <glm/vec3.hpp>

class Spinner : public engine::Component {
 public:
  glm::vec3 Axis{0.0f, 1.0f, 0.0f};  // local
  float DegreesPerSecond = 720.0f;

  void Update() override;
};
