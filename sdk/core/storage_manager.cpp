/*
 * Reads and writes the player's saved values directly in the preferences store, keeping no copy
 * here, so each read reflects the latest write from anywhere.
 */
#include "sdk/core/storage_manager.h"

#include "engine/platform/player_prefs.h"
#include "sdk/core/stored_settings.h"

namespace ZandorSDKSlim {

using engine::PlayerPrefs;

// A missing key reads as 0, the same as a stored 0, so callers cannot tell a new player from one
// with no money.
int StorageManager::Money() const { return PlayerPrefs::GetInt(k_MoneyKey, 0); }
void StorageManager::SetMoney(int i_Value) { PlayerPrefs::SetInt(k_MoneyKey, i_Value); }
// Goes through StoredSettings for both reading and writing, and is on until something stores
// false.
bool StorageManager::IsHatpicEnabled() const { return StoredSettings::GetBool(k_IsHatpicEnabledKey, true); }
void StorageManager::SetIsHatpicEnabled(bool i_Value) { StoredSettings::SetBool(k_IsHatpicEnabledKey, i_Value); }
int StorageManager::SelectedSkin() const { return PlayerPrefs::GetInt(k_SelectedSkinKey, 0); }
void StorageManager::SetSelectedSkin(int i_Value) { PlayerPrefs::SetInt(k_SelectedSkinKey, i_Value); }
int StorageManager::SelectedBike() const { return PlayerPrefs::GetInt(k_SelectedBikeKey, 0); }
void StorageManager::SetSelectedBike(int i_Value) { PlayerPrefs::SetInt(k_SelectedBikeKey, i_Value); }

}  // namespace ZandorSDKSlim
