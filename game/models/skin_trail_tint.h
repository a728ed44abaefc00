#pragma once
// Colours the slow-motion trail of the rider that shows this skin in the skin's trail colour,
// each time the skin is shown.
#include "engine/core/component.h"

#include <glm/vec4.hpp>

class SkinTrailTint : public engine::Component {
 public:
  glm::vec4 TrailColor{1.0f};

  void OnEnable() override;
};
