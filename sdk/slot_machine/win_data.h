#pragma once
// What a spin can pay: the forced-win chance, the coin jackpot and the prize draw.
#include "sdk/slot_machine/chance_value.h"
#include "sdk/slot_machine/coin_lerp_anim_data.h"
#include "sdk/slot_machine/prize_data.h"

#include "engine/content/content_reader.h"

#include <glm/vec2.hpp>

#include <span>

namespace ZandorSDKSlim::Shop {
class ShopData;
}

namespace ZandorSDKSlim::Assets::SlotMachine {

// The coin sprites of one payout.
class CoinUIAnimSettings {
 public:
  // Coin sprites per payout; at least 1, so every payout ends.
  int Amount = 10;
  // unit: seconds.
  float DelayBetweenCoins = 0.05f;
  CoinLerpAnimData AnimData;

  void Read(engine::ContentReader& i_Reader);
};

class WinData {
 public:
  // Probability that a spin is a forced win.
  ChanceValue Chance;
  // The jackpot is drawn from [x, y).
  glm::ivec2 CoinAmountRange{500, 2000};
  // The current jackpot.
  int CoinAmount = 1000;
  CoinUIAnimSettings CoinUIAnimData;

  // CoinAmount = a uniform integer in [CoinAmountRange.x, CoinAmountRange.y).
  void CalculateNewJackpot();

  // A prize drawn from i_Prizes by weight. The first entry carries one extra ticket (the draw
  // includes 0). A skin or weapon prize needs an item of that type the player does not own in
  // i_Shop (null: no catalogue, so nothing to give); otherwise, and when nothing is drawn, the
  // first entry is the prize. The reference points into i_Prizes; i_Prizes must not be empty.
  const PrizeData& GetPrize(std::span<const PrizeData> i_Prizes, const Shop::ShopData* i_Shop) const;

  void Read(engine::ContentReader& i_Reader);
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine
