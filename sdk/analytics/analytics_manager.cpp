/*
 * Reports shop and slot-machine moments in three steps: LogEvent with the current level, then a
 * GameAnalytics event under a shared name, then AppMetrica with the details. Item selections
 * arrive through a subscription made at awake.
 */
#include "sdk/analytics/analytics_manager.h"

namespace ZandorSDKSlim {

void AnalyticsManager::OnAwakeEvent() {
  AnalyticsManagerBase::OnAwakeEvent();
  m_ItemSelectedConnection = engine::ScopedConnection(
      Shop::ItemData::OnItemSelected, [this](const Shop::ItemData& i_Item) { SelectedItem(i_Item); });
}

void AnalyticsManager::StoreOpen(Shop::eItemType i_Type) {
  // LogEvent also reaches GameAnalytics, so that service gets two events here: at level 7
  // \"StoreOpen:LevelId:7\", then the one named by k_Store.
  LogEvent("StoreOpen", "LevelId", CurrentLevelText(), 0);
  LogGameAnalyticsEvent(k_Store);
  LogAppMetricaEvent(k_Store, {{"action", std::string("open")}, {"type", std::string(Shop::ToString(i_Type))}});
}

void AnalyticsManager::ItemBuy(const Shop::ItemData& i_Item, const std::string& i_UnlockType) {
  // The item's identifier travels as a parameter, which Facebook receives and
  // LogGameAnalyticsEvent ignores.
  LogEvent("ItemBuy", "LevelId", CurrentLevelText(), 0, {kv("Item_Aquired : ", i_Item.Identifier())});
  LogGameAnalyticsEvent(k_SkinUnlock);
  LogAppMetricaEvent(k_SkinUnlock, {{k_SkinType, std::string(Shop::ToString(i_Item.ItemType))},
                                    {k_SkinName, i_Item.Identifier()},
                                    {k_SkinRarity, std::string(Shop::ToString(i_Item.ItemRarity))},
                                    {k_UnlockType, i_UnlockType}});
}

void AnalyticsManager::SelectedItem(const Shop::ItemData& i_Item) {
  LogEvent("SelectedItem", "LevelId", CurrentLevelText(), 0, {kv("Item_Selected : ", i_Item.Identifier())});
  LogGameAnalyticsEvent(k_SkinSelect);
  LogAppMetricaEvent(k_SkinSelect, {{k_SkinType, std::string(Shop::ToString(i_Item.ItemType))},
                                    {k_SkinName, i_Item.Identifier()},
                                    {k_SkinRarity, std::string(Shop::ToString(i_Item.ItemRarity))}});
}

// i_Category keeps the actions apart in LogEvent. The two calls after it share k_SlotMachine, so
// in AppMetrica only the \"action\" value tells a spin from an opening.
void AnalyticsManager::LogSlotMachine(const char* i_Category, const char* i_Action) {
  LogEvent(i_Category, "LevelId", CurrentLevelText(), 0);
  LogGameAnalyticsEvent(k_SlotMachine);
  LogAppMetricaEvent(k_SlotMachine, {{"action", std::string(i_Action)}});
}

void AnalyticsManager::SlotMachineOpen() { LogSlotMachine("SlotMachineOpen", "open"); }
void AnalyticsManager::SlotMachineOneMore() { LogSlotMachine("SlotMachineOneMore", "more_spin"); }
void AnalyticsManager::SlotMachineSpin() { LogSlotMachine("SlotMachineSpin", "spin"); }

}  // namespace ZandorSDKSlim
