#pragma once
// Gives a prop a random world rotation at its first frame, per axis as the modifier allows
// (the default turns only the heading).
#include "engine/core/component.h"

#include <glm/vec3.hpp>

class RandomRotationOnStart : public engine::Component {
 public:
  void SetModifier(const glm::vec3& i_Modifier) { m_Modifier = i_Modifier; }
  const glm::vec3& Modifier() const { return m_Modifier; }

  void Start() override;

 private:
  glm::vec3 m_Modifier{0.0f, 1.0f, 0.0f};
};
