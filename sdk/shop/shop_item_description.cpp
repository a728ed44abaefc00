/*
 * Keeps ownership and selection of the simpler item records in the stored settings, not in the
 * objects, which is why even the setters are const.
 */
#include "sdk/shop/shop_item_description.h"

#include "sdk/core/stored_settings.h"

#include "engine/platform/player_prefs.h"

namespace ZandorSDKSlim::Shop {

namespace {
std::string OwnedKey(const ShopItemDescription& i_Item) {
  // An item named Red with Index 3 uses "IsOwned_Red3". Changing either the name or the index of
  // an item cuts it off from ownership already stored.
  return "IsOwned_" + i_Item.ItemName + std::to_string(i_Item.Index);
}
}  // namespace

bool ShopItemDescription::IsOwned() const { return StoredSettings::GetBool(OwnedKey(*this), false); }
void ShopItemDescription::SetOwned() const { StoredSettings::SetBool(OwnedKey(*this), true); }

// Before any choice is stored, the skin with Index 0 counts as selected.
bool SkinDescription::IsSelected() const { return engine::PlayerPrefs::GetInt("SelectedSkin", 0) == Index; }
void SkinDescription::SetAsSelectedSkin() const { engine::PlayerPrefs::SetInt("SelectedSkin", Index); }

bool BikeDescription::IsSelected() const { return engine::PlayerPrefs::GetInt("SelectedBike", 0) == Index; }
void BikeDescription::SetAsSelectedBike() const { engine::PlayerPrefs::SetInt("SelectedBike", Index); }

}  // namespace ZandorSDKSlim::Shop
