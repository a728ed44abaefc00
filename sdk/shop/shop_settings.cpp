/*
 * Loads the shop's coin amounts, prices and pick timing from content by field name.
 */
#include "sdk/shop/shop_settings.h"

#include <limits>

namespace ZandorSDKSlim::Shop {

void AnimationSettings::Read(engine::ContentReader& i_Reader) {
  constexpr float k_Big = 1.0e6f;
  // The step's lower limit is above zero because a wait of zero would never use up
  // RandomAnimationTime.
  i_Reader.Field("RandomAnimationTime", RandomAnimationTime, 0.f, k_Big)
      .Field("RandomAnimationStep", RandomAnimationStep, 0.001f, k_Big)
      .Field("RandomAnimationStepIncrease", RandomAnimationStepIncrease, 1.f, k_Big);
}

void ShopSettings::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("Ad_RewardAmount", Ad_RewardAmount, 0, std::numeric_limits<int>::max())
      .Field("m_GetRandomItemPrice", m_GetRandomItemPrice)
      .Field("RandomAnimationSettings", RandomAnimationSettings);
}

}  // namespace ZandorSDKSlim::Shop
