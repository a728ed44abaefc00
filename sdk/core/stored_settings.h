#pragma once
// Conventions of the player's stored settings, shared by every component that keeps a key:
// a boolean is the integer 1 (true) or 0 (false), and only a stored 1 reads as true.
#include "engine/platform/player_prefs.h"

#include <string_view>

namespace ZandorSDKSlim {

class StoredSettings {
 public:
  static bool GetBool(std::string_view i_Key, bool i_Default) {
    return engine::PlayerPrefs::GetInt(i_Key, i_Default ? 1 : 0) == 1;
  }
  static void SetBool(std::string_view i_Key, bool i_Value) { engine::PlayerPrefs::SetInt(i_Key, i_Value ? 1 : 0); }
  // Writes only a value the store does not hold yet: screens that store what they read on every
  // refresh would otherwise cost a commit each time for nothing. A missing key, or one of another
  // kind, reads as the default ~i_Value, which never equals the value.
  static void SetIntWhenChanged(std::string_view i_Key, int i_Value) {
    if (engine::PlayerPrefs::GetInt(i_Key, ~i_Value) != i_Value) engine::PlayerPrefs::SetInt(i_Key, i_Value);
  }
};

}  // namespace ZandorSDKSlim
