/*
 * Forwards two world hooks to one shared tween core: the physics step advances fixed tweens and
 * the after-update hook advances normal ones.
 */
#include "engine/tween/tween_system.h"

#include "engine/tween/tween_core.h"

namespace engine {

TweenSystem::TweenSystem() : m_Core(std::make_shared<detail::TweenCore>()) {}
TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Of(World& i_World) {
  if (auto* system = i_World.GetSystem<TweenSystem>()) return *system;
  return i_World.AddSystem<TweenSystem>();
}

void TweenSystem::PhysicsStep(World& /*i_World*/, float i_FixedDeltaTime) {
  // A fixed step has a single length, so it serves as both the scaled and the unscaled delta.
  m_Core->Update(eTweenUpdate::Fixed, i_FixedDeltaTime, i_FixedDeltaTime);
}

void TweenSystem::AfterUpdate(World& i_World) {
  const TimeState& time = i_World.GetTime();
  m_Core->Update(eTweenUpdate::Normal, time.DeltaTime, time.UnscaledDeltaTime);
}

size_t TweenSystem::ActiveCount() const { return m_Core->LiveCount(); }

}  // namespace engine
