/*
 * Draws random floats from a range and reads that range from content.
 */
#include "sdk/slot_machine/range_value.h"

#include "engine/core/random.h"

#include <fmt/format.h>

namespace ZandorSDKSlim::Assets::SlotMachine {

float RangeValue::Value() const { return engine::Random::Range(Min, Max); }

std::string RangeValue::ToString() const { return fmt::format("RangeValue min = {} max = {}", Min, Max); }

void RangeValue::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("Min", Min, -1.0e9f, 1.0e9f).Field("Max", Max, -1.0e9f, 1.0e9f);
  // Compared after both reads, since a bound may come from content or keep its earlier value;
  // equal bounds pass.
  if (Max < Min) i_Reader.Fail("Max", "a value not below Min");
}

}  // namespace ZandorSDKSlim::Assets::SlotMachine
