/*
 * Loads the item catalogue and answers lookups and weighted random draws over it. Lookups walk the
 * list of one item type and return pointers to its entries. Random draws go through
 * BuildRandomPool, which fills the shared m_RandomItemList with one ticket per point of Chance and
 * shuffles it; DrawFromPool then picks from it, or GetRandomItemList returns the whole pool. Each
 * draw overwrites the pool of the one before.
 */
#include "sdk/shop/shop_data.h"

#include "engine/core/random.h"
#include "engine/platform/player_prefs.h"

#include <utility>

namespace ZandorSDKSlim::Shop {

std::shared_ptr<ShopData> ShopData::LoadAsset(const std::filesystem::path& i_Path) {
  return std::make_shared<ShopData>(engine::LoadRecord<ShopData>(i_Path));
}

void ShopData::Read(engine::ContentReader& i_Reader) {
  // These names are the keys in the content file, so renaming one means changing the content too.
  i_Reader.Field("ShopItems", ShopItems)
      .Field("ShopSettings", ShopSettings)
      .Field("ColorSettings", ColorSettings);
}

int ShopData::GetSelectedItemIndex(eItemType i_Type) const {
  return engine::PlayerPrefs::GetInt(ToString(i_Type), 0);
}

ItemData* ShopData::GetSelectedItem(eItemType i_Type) {
  // Null when no item of the type has the stored index, for instance after an item was removed
  // from the content.
  return GetItemByIndex(i_Type, GetSelectedItemIndex(i_Type));
}

ItemData* ShopData::GetItemByIndex(eItemType i_Type, int i_Index) {
  for (ItemData* item : ShopItems.GetItemList(i_Type)) {
    if (item->ItemType == i_Type && item->Index == i_Index) return item;
  }
  return nullptr;
}

std::vector<ItemData*> ShopData::GetItemsByRarity(eItemType i_Type, eItemRarity i_Rarity) {
  std::vector<ItemData*> items;
  for (ItemData* item : ShopItems.GetItemList(i_Type)) {
    if (item->ItemRarity == i_Rarity) items.push_back(item);
  }
  return items;
}

std::vector<ItemData*> ShopData::GetItemByLevelBetween(eItemType i_Type, eItemRarity i_Rarity,
                                                       int i_Min, int i_Max) {
  std::vector<ItemData*> items;
  for (ItemData* item : ShopItems.GetItemList(i_Type)) {
    // The lower bound is excluded and the upper included: 4 to 7 gives levels 5, 6 and 7. Ranges
    // that follow on from each other, such as 4 to 7 and 7 to 9, report no item twice.
    if (item->ItemRarity == i_Rarity && i_Min < item->RequiredLevel && item->RequiredLevel <= i_Max) {
      items.push_back(item);
    }
  }
  return items;
}

std::vector<ItemData*> ShopData::GetItemByLevelBetween(eItemType i_Type, int i_Min, int i_Max) {
  std::vector<ItemData*> items;
  for (ItemData* item : ShopItems.GetItemList(i_Type)) {
    if (i_Min < item->RequiredLevel && item->RequiredLevel <= i_Max) items.push_back(item);
  }
  return items;
}

template <class Test>
bool ShopData::BuildRandomPool(eItemType i_Type, Test&& i_Test) {
  m_RandomItemList.clear();
  for (ItemData* item : ShopItems.GetItemList(i_Type)) {
    if (!i_Test(*item)) continue;
    // Items with Chance 3 and 1 make a pool of four tickets, three of them for the first. A Chance
    // of 0 or less adds none, so such an item cannot be drawn even if it passes the test.
    for (int ticket = 0; ticket < item->Chance; ++ticket) m_RandomItemList.push_back(item);
  }
  if (m_RandomItemList.empty()) return false;
  const int count = static_cast<int>(m_RandomItemList.size());
  // Swaps each place with one from itself onwards, so places already filled stay put. The order
  // matters to callers of GetRandomItemList, who receive the list as it stands.
  for (int i = 0; i < count; ++i) {
    const int j = engine::Random::Range(i, count);
    std::swap(m_RandomItemList[static_cast<std::size_t>(i)],
              m_RandomItemList[static_cast<std::size_t>(j)]);
  }
  return true;
}

ItemData* ShopData::DrawFromPool() const {
  // Needs a pool with at least one ticket; callers come here only after BuildRandomPool returned
  // true.
  const int position = engine::Random::Range(0, static_cast<int>(m_RandomItemList.size()));
  return m_RandomItemList[static_cast<std::size_t>(position)];
}

ItemData* ShopData::GetRandomItem(eItemType i_Type) {
  if (!BuildRandomPool(i_Type, [&](const ItemData& i_Item) { return i_Item.ItemType == i_Type; })) {
    return nullptr;
  }
  return DrawFromPool();
}

ItemData* ShopData::GetRandomItem(eItemType i_Type, bool i_Owned) {
  const bool any = BuildRandomPool(i_Type, [&](const ItemData& i_Item) {
    return i_Item.ItemType == i_Type && i_Item.IsOwned() == i_Owned;
  });
  return any ? DrawFromPool() : nullptr;
}

std::optional<std::vector<ItemData*>> ShopData::GetRandomItemList(
    eItemType i_Type, eItemRarity i_Rarity, eItemUnlockMethod i_UnlockMethod,
    const ItemData* i_ItemToLeaveOut, int i_RequiredLevel, bool i_Owned) {
  // The tests run in this order and stop at the first failure, so IsOwned (which writes for
  // the item with Index 0) runs only for items that passed the first four.
  const bool any = BuildRandomPool(i_Type, [&](const ItemData& i_Item) {
    // The item to leave out is matched by address, so it must be a pointer from this catalogue;
    // null leaves nothing out.
    return i_Item.ItemType == i_Type && i_Item.ItemRarity == i_Rarity &&
           &i_Item != i_ItemToLeaveOut && i_Item.RequiredLevel <= i_RequiredLevel &&
           i_Item.IsOwned() == i_Owned && i_Item.UnlockMethod == i_UnlockMethod;
  });
  if (!any) return std::nullopt;
  // Returned as a copy, which the next draw does not touch.
  return m_RandomItemList;
}

}  // namespace ZandorSDKSlim::Shop
