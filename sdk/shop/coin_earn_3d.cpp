/*
 * Switches off every child, then turns on a single one drawn at random; an object without children
 * is left as it is.
 */
#include "sdk/shop/coin_earn_3d.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace ZandorSDKSlim::Shop {

void CoinEarn3D::Start() {
  engine::GameObject& self = GetGameObject();
  const size_t count = self.ChildCount();
  if (count == 0) return;
  for (size_t i = 0; i < count; ++i) self.ChildObject(i)->SetActive(false);
  self.ChildObject(static_cast<size_t>(engine::Random::Range(0, static_cast<int>(count))))->SetActive(true);
}

}  // namespace ZandorSDKSlim::Shop
