#include "game/play/fixed_time_particle_system.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"

#include <vector>

template <class F> void FixedTimeParticleSystem::ForEachSystem(F&& i_Action) {
  engine::ParticleSystem* root = ps.Get();
  if (!root) return;
  std::vector<engine::ParticleSystem*> systems;
  root->GetGameObject().GetComponentsInChildren(systems, true);
  for (engine::ParticleSystem* system : systems) i_Action(*system);
}

void FixedTimeParticleSystem::Play() {
  ForEachSystem([](engine::ParticleSystem& i_System) {
    i_System.Simulate(0.0f, true);
    // Paused, the system's own per-frame update leaves it alone; the physics step advances it.
    i_System.Pause();
  });
  playing = true;
}

void FixedTimeParticleSystem::Stop() { playing = false; }

void FixedTimeParticleSystem::FixedUpdate() {
  if (!playing) return;
  const float dt = engine::Time::FixedDeltaTime();
  ForEachSystem([dt](engine::ParticleSystem& i_System) {
    // A finished one-shot stays finished instead of starting over.
    if (!i_System.IsPaused() && !i_System.IsAlive()) return;
    i_System.Simulate(dt, false);
    i_System.Pause();
  });
}
