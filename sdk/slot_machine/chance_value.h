#pragma once
// A probability drawn on demand: each read of Value is a new draw from the game's random source.
#include "engine/content/content_reader.h"

namespace ZandorSDKSlim::Assets::SlotMachine {

class ChanceValue {
 public:
  ChanceValue() = default;
  explicit ChanceValue(float i_Chance) : Chance(i_Chance) {}

  // Probability in [0, 1].
  float Chance = 0.f;

  // True when a uniform number in [0, 1] is at most Chance (so 1 always, 0 almost never).
  bool Value() const;
  ChanceValue Clone() const { return ChanceValue(Chance); }

  void Read(engine::ContentReader& i_Reader);
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine
