#pragma once
// The game's storage manager: the game-specific persisted properties on top of the base.
#include "sdk/core/storage_manager_base.h"

#include <string_view>

namespace ZandorSDKSlim {

class StorageManager : public StorageManagerBase {
 public:
  static constexpr std::string_view k_MoneyKey = "Money";
  static constexpr std::string_view k_IsHatpicEnabledKey = "IsHatpicEnabled";
  static constexpr std::string_view k_SelectedSkinKey = "SelectedSkin";
  static constexpr std::string_view k_SelectedBikeKey = "SelectedBike";

  // The player's coin balance.
  int Money() const;
  void SetMoney(int i_Value);
  // Haptics switched on by the player; default true; stored as 1 or 0.
  bool IsHatpicEnabled() const;
  void SetIsHatpicEnabled(bool i_Value);
  // Selections of the older description records (no game flow uses them).
  int SelectedSkin() const;
  void SetSelectedSkin(int i_Value);
  int SelectedBike() const;
  void SetSelectedBike(int i_Value);
};

}  // namespace ZandorSDKSlim
