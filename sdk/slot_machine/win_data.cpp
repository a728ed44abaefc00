/*
 * Rolls the jackpot amount, draws prizes by weight and reads the payout settings from content. The
 * draw takes a random ticket and walks the table until the running total reaches it, then falls
 * back to the first entry when a drawn skin or weapon has no unowned item behind it.
 */
#include "sdk/slot_machine/win_data.h"

#include "sdk/shop/shop_data.h"

#include "engine/core/random.h"

#include <limits>
#include <stdexcept>

namespace ZandorSDKSlim::Assets::SlotMachine {
namespace {

bool HasUnownedItem(const Shop::ShopData* i_Shop, Shop::eItemType i_Type) {
  if (!i_Shop) return false;
  for (const Shop::ItemData* item : i_Shop->ShopItems.GetItemList(i_Type)) {
    if (!item->IsOwned()) return true;
  }
  return false;
}

}  // namespace

void CoinUIAnimSettings::Read(engine::ContentReader& i_Reader) {
  // A payout with no sprite would never credit its coins nor close its screen.
  i_Reader.Field("Amount", Amount, 1, 1000)
      .Field("DelayBetweenCoins", DelayBetweenCoins, 0.f, 10.f)
      .Field("AnimData", AnimData);
}

void WinData::CalculateNewJackpot() {
  CoinAmount = engine::Random::Range(CoinAmountRange.x, CoinAmountRange.y);
}

const PrizeData& WinData::GetPrize(std::span<const PrizeData> i_Prizes,
                                   const Shop::ShopData* i_Shop) const {
  if (i_Prizes.empty()) throw std::logic_error("WinData::GetPrize: the prize table is empty");
  // Summed in 64 bits: the weights are ints and their sum may not fit one.
  long long sum = 0;
  // Negative weights count as zero both here and in the walk below; the two must agree, or the
  // total would not end at the sum.
  for (const PrizeData& prize : i_Prizes) sum += prize.Chance > 0 ? prize.Chance : 0;
  // Capped one below the int maximum so that top + 1, the exclusive bound of the roll, still fits
  // an int.
  const int top = static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max() - 1));
  const int r = engine::Random::Range(0, top + 1);
  long long total = 0;
  // Weights 10, 30 and 60 give r from 0 to 100: 0 to 10 takes the first entry, 11 to 40 the
  // second, 41 to 100 the third. A later entry of weight 0 never raises the total, so it is never
  // drawn.
  for (const PrizeData& prize : i_Prizes) {
    total += prize.Chance > 0 ? prize.Chance : 0;
    if (total < r) continue;
    switch (prize.PrizeType) {
      case eSlotMachinePrizeType::Coin:
        return prize;
      case eSlotMachinePrizeType::Skin:
        return HasUnownedItem(i_Shop, Shop::eItemType::Skin) ? prize : i_Prizes.front();
      case eSlotMachinePrizeType::Weapon:
        return HasUnownedItem(i_Shop, Shop::eItemType::Weapon) ? prize : i_Prizes.front();
    }
    return i_Prizes.front();
  }
  return i_Prizes.front();
}

void WinData::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("Chance", Chance)
      .Field("CoinAmountRange", CoinAmountRange, glm::ivec2(0), glm::ivec2(1'000'000'000))
      .Field("CoinAmount", CoinAmount, 0, 1'000'000'000)
      .Field("CoinUIAnimData", CoinUIAnimData);
  if (CoinAmountRange.y < CoinAmountRange.x) {
    i_Reader.Fail("CoinAmountRange", "a second value not below the first");
  }
}

}  // namespace ZandorSDKSlim::Assets::SlotMachine
