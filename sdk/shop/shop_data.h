#pragma once
// The item catalogue: every skin and weapon, the shop's economy numbers and the rarity colours,
// read from content/shop/ShopData.json. Queries take the item type; lists come back as new
// arrays in list order unless said otherwise.
#include "sdk/shop/color_settings.h"
#include "sdk/shop/item_data.h"
#include "sdk/shop/shop_settings.h"

#include "engine/content/content_reader.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace ZandorSDKSlim::Shop {

class ShopData {
 public:
  static constexpr const char* k_ResourcePath = "shop/ShopData.json";

  ItemLists ShopItems;
  ZandorSDKSlim::Shop::ShopSettings ShopSettings;
  ZandorSDKSlim::Shop::ColorSettings ColorSettings;

  // Reads a catalogue file; a broken file or a bad value throws engine::ContentError naming the
  // file and the field.
  static std::shared_ptr<ShopData> LoadAsset(const std::filesystem::path& i_Path);
  void Read(engine::ContentReader& i_Reader);

  // The stored selection of the type (key: the type's name), default 0.
  int GetSelectedItemIndex(eItemType i_Type) const;
  ItemData* GetSelectedItem(eItemType i_Type);
  // The first item of the type's list with that type and Index; null when there is none.
  ItemData* GetItemByIndex(eItemType i_Type, int i_Index);
  std::vector<ItemData*> GetItemsByRarity(eItemType i_Type, eItemRarity i_Rarity);
  // Items with i_Min < RequiredLevel <= i_Max (and the rarity, in the first form).
  std::vector<ItemData*> GetItemByLevelBetween(eItemType i_Type, eItemRarity i_Rarity, int i_Min,
                                               int i_Max);
  std::vector<ItemData*> GetItemByLevelBetween(eItemType i_Type, int i_Min, int i_Max);

  // A random item of the type, weighted by Chance; null when no item has a ticket.
  ItemData* GetRandomItem(eItemType i_Type);
  // The same among the items whose IsOwned equals i_Owned.
  ItemData* GetRandomItem(eItemType i_Type, bool i_Owned);
  // The shuffled pool of tickets of the items that pass every test (type, rarity, not
  // i_ItemToLeaveOut, RequiredLevel <= i_RequiredLevel, IsOwned == i_Owned, unlock method): an
  // item occurs once per ticket. Empty pool: nothing (not an empty array).
  std::optional<std::vector<ItemData*>> GetRandomItemList(eItemType i_Type, eItemRarity i_Rarity,
                                                          eItemUnlockMethod i_UnlockMethod,
                                                          const ItemData* i_ItemToLeaveOut,
                                                          int i_RequiredLevel, bool i_Owned);

  const RarityColorSet& GetColorSet(eItemRarity i_Rarity) const {
    return ColorSettings.GetColorSet(i_Rarity);
  }

 private:
  template <class Test>
  bool BuildRandomPool(eItemType i_Type, Test&& i_Test);
  ItemData* DrawFromPool() const;

  // The working pool of the last random draw.
  std::vector<ItemData*> m_RandomItemList;
};

}  // namespace ZandorSDKSlim::Shop
