#pragma once
// The puff of smoke a piece of debris vanishes in; the effects manager reuses a few in turn.
namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

engine::ParticleSystem* BuildDebrisPuff(engine::Transform* i_Parent);
