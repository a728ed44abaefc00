/*
 * Moves typed remote values in and out of the stored settings. Value() returns what is stored
 * under Key, or the default when nothing is. TryWriteJson checks the JSON type and any limit first
 * and only then calls SetValue, so a refused value leaves the stored one untouched. SetValue
 * itself checks nothing.
 */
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
std::string FirebaseStringValue::ExpectedKind() const {
  return "a string of at most " + std::to_string(MaxLength) + " characters";
}
bool FirebaseStringValue::TryWriteJson(const nlohmann::json& i_Value) {
  // The type test must come first, because get_ref throws on a value that is not a string. size()
  // counts bytes, and a text of exactly MaxLength passes.
  if (!i_Value.is_string() || i_Value.get_ref<const std::string&>().size() > MaxLength) return false;
  SetValue(i_Value.get<std::string>());
  return true;
}

int FirebaseIntValue::Value() const { return PlayerPrefs::GetInt(Key, m_DefaultValue); }
void FirebaseIntValue::SetValue(const int& i_Value) { PlayerPrefs::SetInt(Key, i_Value); }
bool FirebaseIntValue::TryWriteJson(const nlohmann::json& i_Value) {
  // An integer, or a number with no fraction (3.0), inside the range: anything else is refused whole.
  int value = 0;
  // The range is tested only after a successful conversion: with a range of 0 to 100, 101 converts
  // but is refused.
  if (!engine::ContentReader::TryReadInteger(i_Value, value) || !ValueRange.Contains(value)) return false;
  SetValue(value);
  return true;
}

float FirebaseFloatValue::Value() const { return PlayerPrefs::GetFloat(Key, m_DefaultValue); }
void FirebaseFloatValue::SetValue(const float& i_Value) { PlayerPrefs::SetFloat(Key, i_Value); }
bool FirebaseFloatValue::TryWriteJson(const nlohmann::json& i_Value) {
  if (!i_Value.is_number()) return false;
  const double value = i_Value.get<double>();
  // Checked as a double before narrowing: 1e39 is finite but above the float maximum of about
  // 3.4e38, and converting it would be undefined. The range is then tested on the float that will
  // be stored.
  if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max() ||
      !ValueRange.Contains(static_cast<float>(value)))
    return false;
  SetValue(static_cast<float>(value));
  return true;
}

bool FirebaseBoolValue::Value() const { return StoredSettings::GetBool(Key, m_DefaultValue); }
void FirebaseBoolValue::SetValue(const bool& i_Value) { StoredSettings::SetBool(Key, i_Value); }
bool FirebaseBoolValue::TryWriteJson(const nlohmann::json& i_Value) {
  // Only JSON true and false pass; the number 1 is refused although the stored form is 1 or 0.
  if (!i_Value.is_boolean()) return false;
  SetValue(i_Value.get<bool>());
  return true;
}

}  // namespace ZandorSDKSlim
