/*
 * Registers the shop screens, opens and closes them, and is where coins are spent and earned and
 * items granted. Balance changes pass through PlayerMoney and SetPlayerMoney, which use the
 * StorageManager, or the stored preference when there is none. Spending and earning write the
 * balance first and raise events afterwards, so listeners read the new value. The catalogue is
 * loaded on first use and kept by the configuration.
 */
#include "sdk/shop/shop_manager.h"

#include "sdk/shop/shop_data.h"

#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/game_config.h"
#include "sdk/core/storage_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace ZandorSDKSlim::Shop {

void ShopManager::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  // A positive value is the price of a random unlock that was paid for but not granted; 0 or no
  // key means nothing is owed.
  const int refund = engine::PlayerPrefs::GetInt(k_PendingRandomUnlockKey, 0);
  if (refund <= 0) return;
  engine::Log::Warning("ShopManager: a random unlock paid last launch was never granted; {} coins refunded", refund);
  engine::StoreTransaction transaction;
  // Removing the key and crediting the coins belong together, so both happen while the transaction
  // is open: a key left behind would refund the same coins at the next launch.
  engine::PlayerPrefs::DeleteKey(k_PendingRandomUnlockKey);
  EarnMoney(refund);
}

void ShopManager::OnEnable() {
  Singleton::OnEnable();
  std::vector<ShopScreenBase*> screens;
  GetGameObject().GetComponentsInChildren<ShopScreenBase>(screens, true);
  for (ShopScreenBase* screen : screens) AddShop(screen);
}

void ShopManager::AddShop(ShopScreenBase* i_Screen) {
  if (!i_Screen) return;
  // Indexing creates an empty slot for a new type. The first living screen of a type keeps it, so
  // enabling the manager again changes nothing.
  engine::Ref<ShopScreenBase>& slot = ShopList[i_Screen->ShopType];
  // A destroyed screen no longer holds its type.
  if (!slot) slot = i_Screen;
}

void ShopManager::Open(eItemType i_Type) {
  const auto found = ShopList.find(i_Type);
  if (found != ShopList.end() && found->second) {
    found->second->GetGameObject().SetActive(true);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->StoreOpen(i_Type);
  }
  // Runs even when no screen of the type is registered, as it does in Close.
  OnShopOpenedOrClosed();
}

void ShopManager::Close(eItemType i_Type) {
  const auto found = ShopList.find(i_Type);
  if (found != ShopList.end() && found->second) found->second->GetGameObject().SetActive(false);
  OnShopOpenedOrClosed();
}

int ShopManager::PlayerMoney() {
  if (StorageManager* storage = StorageManager::Instance()) return storage->Money();
  return engine::PlayerPrefs::GetInt(StorageManager::k_MoneyKey, 0);
}

void ShopManager::SetPlayerMoney(int i_Value) {
  const int value = i_Value < 0 ? 0 : i_Value;
  if (StorageManager* storage = StorageManager::Instance()) {
    storage->SetMoney(value);
  } else {
    engine::PlayerPrefs::SetInt(StorageManager::k_MoneyKey, value);
  }
}

bool ShopManager::TrySpendMoney(int i_Price) {
  if (i_Price < 0) return false;
  const int money = PlayerMoney();
  // With 700 coins a price of 800 fails here, before the balance or any listener is touched.
  if (money < i_Price) return false;
  SetPlayerMoney(money - i_Price);
  // A price of 0 succeeds without this event, since no coins moved, but OnSpentOrEarnedCoins still
  // runs.
  if (i_Price > 0) OnCoinsEarnedOrSpent.Raise(-i_Price);
  OnSpentOrEarnedCoins();
  return true;
}

void ShopManager::EarnMoney(int i_Amount, bool i_Notify) {
  const int money = std::max(PlayerMoney(), 0);
  const int amount = std::max(i_Amount, 0);
  // Capped at the room left below the largest int: with room for 10, earning 50 credits 10, and
  // the event reports 10. A negative amount has already become 0.
  const int credited = std::min(amount, std::numeric_limits<int>::max() - money);
  SetPlayerMoney(money + credited);
  if (credited > 0) OnCoinsEarnedOrSpent.Raise(credited);
  // i_Notify holds back only this call; OnCoinsEarnedOrSpent above is raised either way.
  // MoneyDisplay passes false, so its text waits for the bills.
  if (i_Notify) OnSpentOrEarnedCoins();
}

ShopData* ShopManager::ShopsData() {
  GameConfig* config = GameConfig::Instance();
  if (!config) return nullptr;
  if (!config->Shop.Data) {
    // Loaded on first use from the file the configuration names.
    const std::filesystem::path path = AssetResources::Root() / config->Shop.DataPath;
    // A file that does not exist leaves Data empty: callers get null and the next call looks
    // again.
    if (std::filesystem::exists(path)) config->Shop.Data = ShopData::LoadAsset(path);
  }
  return config->Shop.Data.get();
}

const ZandorSDKSlim::Shop::ColorSettings* ShopManager::ColorSettings() {
  const ShopData* data = ShopsData();
  return data ? &data->ColorSettings : nullptr;
}

ItemData* ShopManager::GetPrizeItem(eItemType i_Type) {
  ShopData* data = ShopsData();
  if (!data) return nullptr;
  // Unowned items come first; once none of them can be drawn, the prize may be one the player
  // already has.
  if (ItemData* unowned = data->GetRandomItem(i_Type, false)) return unowned;
  return data->GetRandomItem(i_Type);
}

void ShopManager::GrantItem(const ItemData& i_Item) {
  i_Item.SetOwned();
  i_Item.SelectItem();
  // Raised last, so listeners find the item both owned and selected.
  SelectionChanged.Raise();
}

void ShopManager::SetScreensList() {
  std::vector<ShopScreenBase*> screens;
  GetGameObject().GetComponentsInChildren<ShopScreenBase>(screens, true);
  // Replaces the whole list. Unlike ShopList, it keeps several screens of the same type.
  ScreensList.assign(screens.begin(), screens.end());
}

}  // namespace ZandorSDKSlim::Shop
