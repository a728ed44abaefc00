/*
 * Loads shop items from content and keeps each player's progress with them in the stored settings.
 * Ownership and watched ads have a key per item, built from Identifier, while selection is one key
 * per item type holding the chosen Index. An item's position, name and type are therefore part of
 * the saved data: changing any of them in content cuts the item off from its stored ownership.
 */
#include "sdk/shop/item_data.h"

#include "sdk/core/stored_settings.h"

#include "engine/platform/player_prefs.h"

#include <fmt/format.h>

#include <limits>

namespace ZandorSDKSlim::Shop {

namespace {
constexpr int k_IntMax = std::numeric_limits<int>::max();

// Item 2 named Hat gets the key IsOwned2_Hat_ followed by the text of its type.
std::string OwnedKey(const ItemData& i_Item) { return "IsOwned" + i_Item.Identifier(); }
std::string WatchedAdsKey(const ItemData& i_Item) { return "WatchedAds" + i_Item.Identifier(); }

template <class T>
void ReadList(engine::ContentReader& i_Reader, const char* i_Key, std::vector<T>& io_List,
              eItemType i_Type) {
  i_Reader.Field(i_Key, io_List);
  for (std::size_t i = 0; i < io_List.size(); ++i) {
    T& item = io_List[i];
    const std::string pointer = fmt::format("{}/{}/{}", i_Reader.Pointer(), i_Key, i);
    // A written Index must match the position: 4 on the item at position 3 throws, while an item
    // without an Index simply takes 3 below.
    if (item.HasIndexInContent() && item.Index != static_cast<int>(i)) {
      throw engine::ContentError(i_Reader.File(), pointer + "/Index",
                                 fmt::format("{} (the item's position in its list)", i),
                                 std::to_string(item.Index));
    }
    // The type is part of the keys and picks the selection key, so an item in the wrong list would
    // store its state under the other type.
    if (item.ItemType != i_Type) {
      throw engine::ContentError(i_Reader.File(), pointer + "/ItemType",
                                 fmt::format("\"{}\" (the type of its list)", ToString(i_Type)),
                                 fmt::format("\"{}\"", ToString(item.ItemType)));
    }
    item.Index = static_cast<int>(i);
  }
}
}  // namespace

std::string ItemData::Identifier() const {
  return fmt::format("{}_{}_{}", Index, Name, ToString(ItemType));
}

bool ItemData::IsOwned() const {
  const std::string key = OwnedKey(*this);
  // The first item of each list belongs to the player from the start. The grant is stored on the
  // first query, so this const getter can write, and it must do so before the read below.
  if (Index == 0) StoredSettings::SetIntWhenChanged(key, 1);
  return StoredSettings::GetBool(key, false);
}

bool ItemData::IsSelected() const {
  // With nothing stored the selection reads 0, so the first item counts as selected. Sharing one
  // key per type means selecting an item deselects the previous one.
  return engine::PlayerPrefs::GetInt(ToString(ItemType), 0) == Index;
}

int ItemData::WatchedAds() const { return engine::PlayerPrefs::GetInt(WatchedAdsKey(*this), 0); }

void ItemData::SetWatchedAds(int i_Value) const { StoredSettings::SetIntWhenChanged(WatchedAdsKey(*this), i_Value); }

void ItemData::SetOwned() const { StoredSettings::SetIntWhenChanged(OwnedKey(*this), 1); }

void ItemData::SelectItem() const {
  StoredSettings::SetIntWhenChanged(std::string(ToString(ItemType)), Index);
  // Raised after the store, so listeners calling IsSelected see the new choice. It fires even if
  // the item was already selected, and ownership is not checked here.
  OnItemSelected.Raise(*this);
}

void ItemData::OnAdWatched() const {
  SetWatchedAds(WatchedAds() + 1);
  // With 3 ads required and 2 stored, this ad makes it 3, and the item becomes owned and selected.
  // With 0 required, the first ad is enough.
  if (WatchedAds() >= RequiredAdsToWatch) {
    SetOwned();
    SelectItem();
  }
}

void ItemData::Read(engine::ContentReader& i_Reader) {
  // Remembered because the value alone cannot tell a written Index from the default; ReadList
  // checks only written ones.
  m_HasIndexInContent = i_Reader.Has("Index");
  i_Reader.Field("Index", Index, 0, k_IntMax)
      .Field("Name", Name)
      .Field("Sprite", Sprite)
      .Field("ItemType", ItemType)
      .Field("ItemRarity", ItemRarity)
      .Field("UnlockMethod", UnlockMethod)
      .Field("RequiredAdsToWatch", RequiredAdsToWatch, 0, k_IntMax)
      .Field("RequiredMoney", RequiredMoney, 0, k_IntMax)
      .Field("RequiredLevel", RequiredLevel, 0, k_IntMax)
      .Field("Chance", Chance, 0, k_IntMax);
  // The name is part of stored-settings keys: it must name the item.
  if (Name.empty()) i_Reader.Fail("Name", "a name that is not empty");
}

void SkinLook::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("BodyColor", BodyColor)
      .Field("HeadColor", HeadColor)
      .Field("HeadShape", HeadShape)
      .Field("HeadScale", HeadScale, 0.5f, 2.f)
      .Field("Accessory", Accessory)
      .Field("AccessoryColor", AccessoryColor)
      .Field("TrailColor", TrailColor);
}

void WeaponLook::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("ChassisShape", ChassisShape)
      .Field("ChassisColor", ChassisColor)
      .Field("WheelCount", WheelCount, 2, 8)
      .Field("WheelRadius", WheelRadius, 0.1f, 1.f)
      .Field("SawRadius", SawRadius, 0.2f, 2.f)
      .Field("SawTeeth", SawTeeth, 3, 64)
      .Field("SawColor", SawColor)
      .Field("AccentColor", AccentColor);
}

void Skin::Read(engine::ContentReader& i_Reader) {
  ItemData::Read(i_Reader);
  i_Reader.Field("Look", Look);
}

void Weapon::Read(engine::ContentReader& i_Reader) {
  ItemData::Read(i_Reader);
  i_Reader.Field("Look", Look);
}

std::vector<ItemData*> ItemLists::GetItemList(eItemType i_Type) {
  // The pointers lead into the lists themselves, in list order, and dangle if a list is resized. A
  // type other than Skin or Weapon gives an empty result.
  std::vector<ItemData*> items;
  if (i_Type == eItemType::Skin) {
    for (Skin& skin : SkinList) items.push_back(&skin);
  } else if (i_Type == eItemType::Weapon) {
    for (Weapon& weapon : WeaponList) items.push_back(&weapon);
  }
  return items;
}

std::vector<const ItemData*> ItemLists::GetItemList(eItemType i_Type) const {
  std::vector<const ItemData*> items;
  // Casting const away is harmless here because the other overload only takes addresses, and the
  // results go out as const again.
  for (ItemData* item : const_cast<ItemLists*>(this)->GetItemList(i_Type)) items.push_back(item);
  return items;
}

void ItemLists::Read(engine::ContentReader& i_Reader) {
  ReadList(i_Reader, "SkinList", SkinList, eItemType::Skin);
  ReadList(i_Reader, "WeaponList", WeaponList, eItemType::Weapon);
}

}  // namespace ZandorSDKSlim::Shop
