#pragma once
// A half-line in world space. unit: metres; Direction is unit length.
#include <glm/glm.hpp>

namespace engine {

struct Ray {
  glm::vec3 Origin{0.0f};
  glm::vec3 Direction{0.0f, 0.0f, 1.0f};
  glm::vec3 GetPoint(float i_Distance) const { return Origin + Direction * i_Distance; }
};

}  // namespace engine
