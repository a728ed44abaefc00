/*
 * Builds a one-shot particle puff for the caller to play: looping, play on awake and the
 * continuous rate are off, so its particles come from the single burst at time 0.
 */
#include "game/scene/debris_puff.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

engine::ParticleSystem* BuildDebrisPuff(engine::Transform* i_Parent) {
  engine::GameObject* go = engine::GameObject::Create("DebrisPuff", i_Parent);
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->Looping = false;
  ps->PlayOnAwake = false;
  ps->Duration = 0.6f;
  ps->RateOverTime = 0.0f;
  ps->Bursts = {engine::ParticleBurst{0.0f, 18, 1, 0.1f}};
  ps->StartLifetime = {0.35f, 0.7f};
  ps->StartSpeed = {1.5f, 3.5f};
  ps->StartSize = {0.35f, 0.7f};
  ps->StartColor = {glm::vec4(1.0f, 1.0f, 1.0f, 0.95f), glm::vec4(0.85f, 0.85f, 0.9f, 0.9f)};
  ps->GravityModifier = -0.1f;
  ps->Drag = 2.5f;
  ps->Shape = engine::eParticleShape::Sphere;
  ps->ShapeRadius = 0.3f;
  // Each particle swells while it fades out: a start size of 0.5 goes from 0.3 to 0.7 as its alpha
  // falls to zero.
  ps->SizeOverLifetime = engine::Curve::Between(0.6f, 1.4f);
  ps->ColorOverLifetime = engine::Gradient::Between(glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  return ps;
}
