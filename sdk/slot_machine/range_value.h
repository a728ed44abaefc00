#pragma once
// A float range drawn on demand: each read of Value is a new uniform draw in [Min, Max].
#include "engine/content/content_reader.h"

#include <string>

namespace ZandorSDKSlim::Assets::SlotMachine {

class RangeValue {
 public:
  RangeValue() = default;
  explicit RangeValue(float i_Value) : Min(i_Value), Max(i_Value) {}
  RangeValue(float i_Min, float i_Max) : Min(i_Min), Max(i_Max) {}

  float Min = 0.f;
  float Max = 0.f;

  float Value() const;
  RangeValue Clone() const { return RangeValue(Min, Max); }
  // "RangeValue min = 1 max = 2.5"
  std::string ToString() const;

  // Max below Min is an error naming the field.
  void Read(engine::ContentReader& i_Reader);
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine
