#pragma once
// The world system that owns and advances a world's tweens: normal tweens after Update (after
// delayed calls and routines), fixed ones in each physics step. The static Tween facade reaches
// the system of World::Current() and adds one on first use.
#include "engine/core/world.h"

#include <memory>

namespace engine {

namespace detail {
class TweenCore;
}

class TweenSystem : public WorldSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;

  // The world's tween system, added when it has none.
  static TweenSystem& Of(World& i_World);
  static TweenSystem& Current() { return Of(World::Current()); }

  void PhysicsStep(World& i_World, float i_FixedDeltaTime) override;
  void AfterUpdate(World& i_World) override;

  const std::shared_ptr<detail::TweenCore>& Core() const { return m_Core; }
  // Tweens and sequences alive at the top level.
  size_t ActiveCount() const;

 private:
  std::shared_ptr<detail::TweenCore> m_Core;
};

}  // namespace engine
