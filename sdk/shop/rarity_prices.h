#pragma once
// The coin price of one random unlock in each rarity tab.
#include "sdk/shop/item_enums.h"

#include "engine/content/content_reader.h"

namespace ZandorSDKSlim::Shop {

struct RarityPricesData {
  RarityPricesData() = default;
  RarityPricesData(eItemRarity i_Rarity, int i_MoneyRandomPrice)
      : Rarity(i_Rarity), MoneyRandomPrice(i_MoneyRandomPrice) {}

  eItemRarity Rarity = eItemRarity::Common;
  int MoneyRandomPrice = 800;

  void Read(engine::ContentReader& i_Reader);
};

struct RarityPrices {
  RarityPricesData CommonPrice{eItemRarity::Common, 600};
  RarityPricesData RarePrice{eItemRarity::Rare, 800};
  RarityPricesData EpicPrice{eItemRarity::Epic, 1000};

  // Epic and Rare give their own price; any other value the common one.
  int GetPriceByRarity(eItemRarity i_Rarity) const;
  // The money reaches at least one of the three prices.
  bool HasEnoughMoneyForRandom(int i_Money) const;

  void Read(engine::ContentReader& i_Reader);
};

}  // namespace ZandorSDKSlim::Shop
