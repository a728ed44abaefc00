#pragma once
// The scene's pool of vanishing puffs: a few particle systems used in turn, so at most as many
// puffs play at once as there are systems.
#include "engine/core/object.h"
#include "sdk/core/singleton.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class ParticleSystem;
}

class FXManager : public ZandorSDKSlim::Singleton<FXManager> {
 public:
  std::vector<engine::Ref<engine::ParticleSystem>> DestroyEffect;
  int DestroyEffectIndex = 0;  // the next one to use

  // Moves the next system to i_Position (world, unit: m) and plays it.
  void DestroyFx(const glm::vec3& i_Position);
};
