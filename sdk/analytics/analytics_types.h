#pragma once
// The analytics services a build uses, and one event parameter.
#include <cstdint>
#include <string>

namespace ZandorSDKSlim {

// Flags. GoogleAnalytics selects nothing in this game.
enum class eAnalyticsServices : int {
  GoogleAnalytics = 4,
  Firebase = 8,
  GameAnalytics = 16,
  Facebook = 32,
  ALL = 60,
};

constexpr eAnalyticsServices operator|(eAnalyticsServices i_A, eAnalyticsServices i_B) {
  return static_cast<eAnalyticsServices>(static_cast<int>(i_A) | static_cast<int>(i_B));
}
constexpr bool HasFlag(eAnalyticsServices i_Flags, eAnalyticsServices i_Flag) {
  return (static_cast<int>(i_Flags) & static_cast<int>(i_Flag)) == static_cast<int>(i_Flag);
}

// One event parameter: a key and exactly one kind of value (or none, after ClearValues).
struct kv {
  std::string key;
  bool IsString = false;
  std::string valueString;
  bool IsLong = false;
  int64_t valueLong = 0;
  bool IsDouble = false;
  double valueDouble = 0.0;

  kv() = default;
  // The hub's parameter builders: text; int and 64-bit int as long; float and double as double;
  // bool as the text "True" or "False".
  kv(std::string i_Key, std::string i_Value) : key(std::move(i_Key)) { SetValueString(std::move(i_Value)); }
  kv(std::string i_Key, const char* i_Value) : kv(std::move(i_Key), std::string(i_Value)) {}
  kv(std::string i_Key, int i_Value) : key(std::move(i_Key)) { SetValueLong(i_Value); }
  kv(std::string i_Key, int64_t i_Value) : key(std::move(i_Key)) { SetValueLong(i_Value); }
  kv(std::string i_Key, float i_Value) : key(std::move(i_Key)) { SetValueDouble(i_Value); }
  kv(std::string i_Key, double i_Value) : key(std::move(i_Key)) { SetValueDouble(i_Value); }
  kv(std::string i_Key, bool i_Value) : kv(std::move(i_Key), std::string(i_Value ? "True" : "False")) {}

  void ClearValues() {
    IsString = IsLong = IsDouble = false;
    valueString.clear();
    valueLong = 0;
    valueDouble = 0.0;
  }
  void SetValueString(std::string i_Value) {
    ClearValues();
    IsString = true;
    valueString = std::move(i_Value);
  }
  void SetValueLong(int64_t i_Value) {
    ClearValues();
    IsLong = true;
    valueLong = i_Value;
  }
  void SetValueDouble(double i_Value) {
    ClearValues();
    IsDouble = true;
    valueDouble = i_Value;
  }
};

}  // namespace ZandorSDKSlim
