#pragma once
// The values a key/value store holds: an int, a float or a string under a text key.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

using StoredValue = std::variant<int, float, std::string>;

struct StoredKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view i_Key) const noexcept { return std::hash<std::string_view>{}(i_Key); }
};

using StoredValues = std::unordered_map<std::string, StoredValue, StoredKeyHash, std::equal_to<>>;

}  // namespace engine
