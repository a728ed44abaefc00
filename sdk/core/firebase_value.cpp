#include "sdk/core/firebase_value.h"

#include "engine/platform/player_prefs.h"
#include "sdk/core/stored_settings.h"

#include <cmath>
#include <limits>
#include <utility>

namespace ZandorSDKSlim {

using engine::PlayerPrefs;

std::string FirebaseStringValue::Value() const { return PlayerPrefs::GetString(Key, m_DefaultValue); }
void FirebaseStringValue::SetValue(const std::string& i_Value) { PlayerPrefs::SetString(Key, i_Value); }
bool FirebaseStringValue::TryWriteJson(const nlohmann::json& i_Value) {
  if (!i_Value.is_string()) return false;
  SetValue(i_Value.get<std::string>());
  return true;
}

int FirebaseIntValue::Value() const { return PlayerPrefs::GetInt(Key, m_DefaultValue); }
void FirebaseIntValue::SetValue(const int& i_Value) { PlayerPrefs::SetInt(Key, i_Value); }
bool FirebaseIntValue::TryWriteJson(const nlohmann::json& i_Value) {
  // An integer that fits, or a number with no fraction (3.0): anything else is refused whole.
  if (i_Value.is_number_unsigned()) {
    const auto value = i_Value.get<uint64_t>();
    if (!std::in_range<int>(value)) return false;
    SetValue(static_cast<int>(value));
    return true;
  }
  if (i_Value.is_number_integer()) {
    const auto value = i_Value.get<int64_t>();
    if (!std::in_range<int>(value)) return false;
    SetValue(static_cast<int>(value));
    return true;
  }
  if (i_Value.is_number_float()) {
    const double value = i_Value.get<double>();
    if (std::trunc(value) != value || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
      return false;
    SetValue(static_cast<int>(value));
    return true;
  }
  return false;
}

float FirebaseFloatValue::Value() const { return PlayerPrefs::GetFloat(Key, m_DefaultValue); }
void FirebaseFloatValue::SetValue(const float& i_Value) { PlayerPrefs::SetFloat(Key, i_Value); }
bool FirebaseFloatValue::TryWriteJson(const nlohmann::json& i_Value) {
  if (!i_Value.is_number()) return false;
  const double value = i_Value.get<double>();
  if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max()) return false;
  SetValue(static_cast<float>(value));
  return true;
}

bool FirebaseBoolValue::Value() const { return StoredSettings::GetBool(Key, m_DefaultValue); }
void FirebaseBoolValue::SetValue(const bool& i_Value) { StoredSettings::SetBool(Key, i_Value); }
bool FirebaseBoolValue::TryWriteJson(const nlohmann::json& i_Value) {
  if (!i_Value.is_boolean()) return false;
  SetValue(i_Value.get<bool>());
  return true;
}

}  // namespace ZandorSDKSlim
