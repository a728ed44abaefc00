/*
 * Reads the three random-unlock prices from content and answers what a rarity costs and whether a
 * balance can buy at least one unlock.
 */
#include "sdk/shop/rarity_prices.h"

#include <limits>

namespace ZandorSDKSlim::Shop {

void RarityPricesData::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("Rarity", Rarity)
      .Field("MoneyRandomPrice", MoneyRandomPrice, 0, std::numeric_limits<int>::max());
}

// The price comes from the field chosen here; the Rarity stored inside that record is not
// consulted.
int RarityPrices::GetPriceByRarity(eItemRarity i_Rarity) const {
  switch (i_Rarity) {
    case eItemRarity::Epic: return EpicPrice.MoneyRandomPrice;
    case eItemRarity::Rare: return RarePrice.MoneyRandomPrice;
    default: return CommonPrice.MoneyRandomPrice;
  }
}

bool RarityPrices::HasEnoughMoneyForRandom(int i_Money) const {
  // All three are tested because nothing forces Common to be the cheapest. With the default prices
  // 600, 800 and 1000, a balance of 600 is enough and 599 is not.
  return i_Money >= CommonPrice.MoneyRandomPrice || i_Money >= RarePrice.MoneyRandomPrice ||
         i_Money >= EpicPrice.MoneyRandomPrice;
}

void RarityPrices::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("CommonPrice", CommonPrice)
      .Field("RarePrice", RarePrice)
      .Field("EpicPrice", EpicPrice);
}

}  // namespace ZandorSDKSlim::Shop
