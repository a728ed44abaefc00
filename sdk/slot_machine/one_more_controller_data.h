#pragma once
// The one-more offer shown while the machine cools down.
#include "engine/content/content_reader.h"

#include <span>

namespace ZandorSDKSlim::Assets::SlotMachine {

enum class eOneMoreType { RV = 0, Coins = 1 };

inline std::span<const engine::EnumName<eOneMoreType>> EnumNames(eOneMoreType) {
  static constexpr engine::EnumName<eOneMoreType> k_Names[] = {{"RV", eOneMoreType::RV},
                                                              {"Coins", eOneMoreType::Coins}};
  return k_Names;
}

class OneMoreControllerData {
 public:
  eOneMoreType Type = eOneMoreType::RV;
  // Base price of the coins offer.
  int Coins = 0;
  // Price factor applied per multiplication.
  float MultipleCoins = 3.f;
  // Time limits of the countdown ring. unit: seconds.
  float TimeCoins = 0.f;
  bool UseTimer = false;
  float TimeRV = 0.f;

  bool ShouldShowTime() const { return UseTimer && Type == eOneMoreType::RV; }

  void Read(engine::ContentReader& i_Reader);
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine
