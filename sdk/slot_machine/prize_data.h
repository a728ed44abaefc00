#pragma once
// One entry of the slot machine's prize table.
#include "engine/content/content_reader.h"

#include <span>
#include <string>
#include <string_view>

namespace ZandorSDKSlim::Assets::SlotMachine {

enum class eSlotMachinePrizeType { Coin = 0, Weapon = 1, Skin = 2 };

inline std::span<const engine::EnumName<eSlotMachinePrizeType>> EnumNames(eSlotMachinePrizeType) {
  static constexpr engine::EnumName<eSlotMachinePrizeType> k_Names[] = {
      {"Coin", eSlotMachinePrizeType::Coin},
      {"Weapon", eSlotMachinePrizeType::Weapon},
      {"Skin", eSlotMachinePrizeType::Skin}};
  return k_Names;
}

inline std::string_view ToString(eSlotMachinePrizeType i_Value) { return engine::EnumToString(i_Value); }

class PrizeData {
 public:
  eSlotMachinePrizeType PrizeType = eSlotMachinePrizeType::Coin;
  // Identity on the reels: two reels show the same prize when the names are equal.
  std::string Name;
  // The reel picture, a path under the content folder.
  std::string Icon;
  // Weight in the prize draw; 0 is allowed (see WinData::GetPrize).
  int Chance = 1;

  void Read(engine::ContentReader& i_Reader);
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine
