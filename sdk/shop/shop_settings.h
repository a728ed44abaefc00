#pragma once
// The economy numbers kept in the catalogue: the coins an ad pays, the random-unlock prices and
// the timing of the random pick.
#include "sdk/shop/rarity_prices.h"

#include "engine/content/content_reader.h"

namespace ZandorSDKSlim::Shop {

struct AnimationSettings {
  float RandomAnimationTime = 2.f;   // seconds the random pick runs
  float RandomAnimationStep = 0.1f;  // seconds of the first flip
  // Factor applied to the step after each flip. Below 1 the waits would shrink and never add up
  // to RandomAnimationTime, so content must give 1 or more.
  float RandomAnimationStepIncrease = 1.1f;

  void Read(engine::ContentReader& i_Reader);
};

struct ShopSettings {
  int Ad_RewardAmount = 200;
  RarityPrices m_GetRandomItemPrice;
  AnimationSettings RandomAnimationSettings;

  int GetPriceByRarity(eItemRarity i_Rarity) const {
    return m_GetRandomItemPrice.GetPriceByRarity(i_Rarity);
  }
  bool HasEnoughMoneyForRandom(int i_Money) const {
    return m_GetRandomItemPrice.HasEnoughMoneyForRandom(i_Money);
  }

  void Read(engine::ContentReader& i_Reader);
};

}  // namespace ZandorSDKSlim::Shop
