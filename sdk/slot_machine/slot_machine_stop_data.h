#pragma once
// How the reels come to rest, one record per stop type. unit: seconds, strips per second.
#include "engine/content/content_reader.h"

#include <span>

namespace ZandorSDKSlim::Assets::SlotMachine {

enum class eSlotMachineStopType { Slow = 0, Hard = 1 };

inline std::span<const engine::EnumName<eSlotMachineStopType>> EnumNames(eSlotMachineStopType) {
  static constexpr engine::EnumName<eSlotMachineStopType> k_Names[] = {
      {"Slow", eSlotMachineStopType::Slow}, {"Hard", eSlotMachineStopType::Hard}};
  return k_Names;
}

class SlotMAchineStopData {
 public:
  // Wait before stopping reel 1, 2 and 3, each counted from the moment the previous reel came to
  // rest (reel 1: from the start of the spin).
  float DelayStopSpin01 = 0.5f;
  float DelayStopSpin02 = 0.5f;
  float DelayStopSpin03 = 0.5f;
  // Wait after the last reel has come to rest.
  float DelayAfterSpin = 0.15f;
  // Slow stop: length of the deceleration; hard stop: shortest length of the final settle.
  float TimeStop = 0.8f;
  // Slow stop: reel speed at the end of the deceleration. unit: strips per second.
  float SpeedStop = 0.25f;

  void Read(engine::ContentReader& i_Reader);
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine
