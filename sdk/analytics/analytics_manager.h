#pragma once
// The game's analytics hub: the base hub plus the shop and slot-machine events.
#include "sdk/analytics/analytics_manager_base.h"
#include "sdk/shop/item_data.h"

#include <string>

namespace ZandorSDKSlim {

class AnalyticsManager : public AnalyticsManagerBase {
 public:
  static constexpr const char* k_SkinType = "skin_type";
  static constexpr const char* k_SkinName = "skin_name";
  static constexpr const char* k_SkinRarity = "skin_rarity";
  static constexpr const char* k_UnlockType = "unlock_type";
  static constexpr const char* k_SkinSelect = "skin_select";

  // Unlock types of ItemBuy.
  static constexpr const char* k_UnlockSpecificAds = "specific_ads";
  static constexpr const char* k_UnlockRandomAds = "random_ads";
  static constexpr const char* k_UnlockRandomCurrency = "random_currency";
  static constexpr const char* k_UnlockSlotMachine = "slot_Machine";

  // Item selections are reported as they are stored.
  void OnAwakeEvent() override;

  void StoreOpen(Shop::eItemType i_Type);
  void ItemBuy(const Shop::ItemData& i_Item, const std::string& i_UnlockType);
  void SelectedItem(const Shop::ItemData& i_Item);
  void SlotMachineOpen();
  void SlotMachineOneMore();
  void SlotMachineSpin();

 private:
  void LogSlotMachine(const char* i_Category, const char* i_Action);

  engine::ScopedConnection m_ItemSelectedConnection;
};

}  // namespace ZandorSDKSlim
