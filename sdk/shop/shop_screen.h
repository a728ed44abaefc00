#pragma once
// A shop screen: the items of one type in three rarity tabs, a grid of thumbnails, the button
// row of the five unlock actions, the selected item dancing on the model stand and the money
// display. A random unlock plays a run of flips over the candidates before it grants one.
//
// While busy (a video showing, a pick or a coin count running) the screen ignores taps on
// items, tab changes and closing; every path that sets the flag clears it again, whatever the
// ad network answers or fails to answer.
#include "sdk/shop/item_data.h"
#include "sdk/shop/item_enums.h"
#include "sdk/shop/shop_screen_base.h"

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scheduler.h"

#include <string>
#include <vector>

namespace ZandorSDKSlim::Shop {

class RarityTab;
class ItemThumbnail;
class ShopButtons;
class DisplayItem3D;
class MoneyDisplay;
class ShopData;

class Shop : public ShopScreenBase {
 public:
  // How long a requested video may stay silent (no open, no close) before the screen stops
  // waiting for it. Unit: s, real time.
  static constexpr float k_VideoAnswerTimeout = 5.f;

  engine::Event<> ShopTabChanged;
  engine::Event<> SelectionChanged;
  engine::Event<> ItemChanged;  // declared for listeners; nothing raises it

  std::vector<engine::Ref<RarityTab>> m_Tabs;
  eItemRarity SelectedRarity = eItemRarity::Common;
  // The item being previewed or selected on this screen; null for none.
  ItemData* SelectedItem = nullptr;
  std::vector<ItemData*> m_CurrentDisplayItemList;
  std::vector<engine::Ref<ItemThumbnail>> m_ItemHolders;
  engine::Ref<ShopButtons> m_ShopButtons;
  engine::Ref<DisplayItem3D> m_DisplayItem3D;
  engine::Ref<MoneyDisplay> m_MoneyDisplay;
  std::vector<ItemData*> m_DummyRandomItems;

  // Stored "<type>_Visit": the HighScoreLevel when this shop was last opened.
  int LastShopVisit() const;

  void OnEnable() override;
  void OnDisable() override;

  void SelectTab(eItemRarity i_Tab, bool i_OnEnable);
  void UpdateSelection(ItemData* i_Item, bool i_FromRandom, bool i_OnEnable);
  void CloseShop();
  // The button row for the current selection and tab.
  void RefreshButtons();

  // ---- The five unlock actions ----
  void Money_Unlock_Callback();
  void Money_Random_Callback();
  void AD_Random_Callback();
  void AD_Unlock_Callback();
  void AD_MoneyReward_Callback();

  bool IsBusy() const { return m_RandomPickRunning; }
  bool IsRandomPickRunning() const { return m_DummyRandomPick.IsRunning(); }
  // The candidates of a random unlock in the open tab as the next flip would draw them (one
  // entry per ticket; empty when nothing can be won).
  std::vector<ItemData*> RandomCandidates();
  // The thumbnail showing i_Item, or null.
  ItemThumbnail* ThumbnailOf(const ItemData* i_Item) const;

 private:
  ShopData* Data() const;
  void FindParts();
  void OnSelectionChangedHandling();
  void StartRandomPick(const std::string& i_Label);
  engine::Routine RandomPick(std::string i_Label);
  void Flip();
  void GrantPickedItem(const std::string& i_Label);
  // Asks for a video; false (busy cleared, nothing asked) when none can be shown.
  bool RequestVideo(const char* i_Placement, std::function<void()> i_Success);
  void EndVideoWait();
  void ReportCallbackError(const char* i_Action, const std::string& i_Detail, const std::string& i_Message);
  void ClearBusy();

  bool m_RandomPickRunning = false;
  engine::RoutineHandle m_DummyRandomPick;
  std::string m_RunningPickLabel;
  int m_PaidPickPrice = 0;  // coins charged for the running pick (refunded if it cannot grant)
  engine::DelayedCall m_VideoWatchdog;
  engine::ScopedConnection m_VideoOpened;
  engine::ScopedConnection m_AvailabilityChanged;
};

}  // namespace ZandorSDKSlim::Shop
