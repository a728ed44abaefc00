#pragma once
// A particle effect stepped with the physics step instead of the frame, so it slows with the
// time scale exactly as the physics does.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class ParticleSystem;
}

class FixedTimeParticleSystem : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> ps;
  bool playing = false;

  // Restarts the system and its child systems at time 0.
  void Play();
  // Freezes it where it is.
  void Stop();
  void FixedUpdate() override;

 private:
  // The system and the systems below it, each held still between physics steps.
  template <class F> void ForEachSystem(F&& i_Action);
};
