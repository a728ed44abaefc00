#pragma once
// The object tags the arena game compares, as text. "Out" (the arena border) and "Joystick" are
// plain literals outside this list.
#include <string_view>

enum class eTags { Sliceable = 0, Ground = 1, Debris = 2, Bike = 3 };

// The tag text of i_Tag: its enumerator name.
constexpr std::string_view TagName(eTags i_Tag) {
  switch (i_Tag) {
    case eTags::Sliceable: return "Sliceable";
    case eTags::Ground: return "Ground";
    case eTags::Debris: return "Debris";
    case eTags::Bike: return "Bike";
  }
  return {};
}
