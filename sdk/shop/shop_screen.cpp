/*
 * Runs the browsing side of a shop screen: filling the grid for a tab, following the choice of
 * items and telling the rest of the game what is selected. OnEnable wires the child widgets back
 * to the screen, previews the equipped item and opens its tab; later changes come in through
 * SelectTab and UpdateSelection, which lead to a refresh of the button row. Both return at once
 * while m_RandomPickRunning is set, except for selections made by the random pick itself.
 * OnDisable settles a pick that is still running before the screen goes.
 */
#include "sdk/shop/shop_screen.h"

#include "sdk/shop/display_item_3d.h"
#include "sdk/shop/item_thumbnail.h"
#include "sdk/shop/money_display.h"
#include "sdk/shop/rarity_tab.h"
#include "sdk/shop/shop_buttons.h"
#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/shop/shop_reward_video.h"

#include "sdk/core/storage_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/platform/player_prefs.h"

#include <algorithm>

namespace ZandorSDKSlim::Shop {

namespace {
std::string VisitKey(eItemType i_Type) { return std::string(ToString(i_Type)) + "_Visit"; }

int HighScoreLevel() {
  StorageManager* storage = StorageManager::Instance();
  return storage ? storage->HighScoreLevel() : 0;
}

// The managers as they are: a screen closing while the scene goes must not create any.
ShopManager* ExistingShopManager() { return ShopManager::IsInstanceNull() ? nullptr : ShopManager::Instance(); }

template <class T>
std::vector<engine::Ref<T>> FindAll(engine::GameObject& i_Root) {
  std::vector<T*> found;
  // The search includes inactive children, since SelectTab switches off the slots it has no item
  // for.
  i_Root.GetComponentsInChildren<T>(found, true);
  return {found.begin(), found.end()};
}
}  // namespace

ShopData* Shop::Data() const { return ShopManager::ShopsData(); }

int Shop::LastShopVisit() const { return engine::PlayerPrefs::GetInt(VisitKey(ShopType), 0); }

void Shop::FindParts() {
  engine::GameObject& root = GetGameObject();
  m_Tabs = FindAll<RarityTab>(root);
  m_ItemHolders = FindAll<ItemThumbnail>(root);
  std::vector<ShopButtons*> buttons;
  root.GetComponentsInChildren<ShopButtons>(buttons, true);
  m_ShopButtons = buttons.empty() ? nullptr : buttons.front();
  std::vector<MoneyDisplay*> displays;
  root.GetComponentsInChildren<MoneyDisplay>(displays, true);
  m_MoneyDisplay = displays.empty() ? nullptr : displays.front();
  for (const auto& tab : m_Tabs) tab->Shop = this;
  for (const auto& slot : m_ItemHolders) slot->Shop = this;
  if (ShopButtons* row = m_ShopButtons.Get()) row->m_Shop = this;
}

void Shop::OnEnable() {
  FindParts();
  m_DummyRandomPick.Stop();
  // Reset before the calls below, because UpdateSelection and SelectTab do nothing while the flag
  // is set.
  m_RandomPickRunning = false;
  m_PaidPickPrice = 0;
  ShopData* data = Data();
  SelectedItem = data ? data->GetItemByIndex(ShopType, data->GetSelectedItemIndex(ShopType)) : nullptr;
  // With i_OnEnable true the equipped item is not treated as a second tap, which would close the
  // shop. This must come before SelectTab, which clears SelectedItem but leaves the model stand as
  // it is.
  UpdateSelection(SelectedItem, false, true);
  SelectTab(SelectedItem ? SelectedItem->ItemRarity : eItemRarity::Common, true);
  // Stored after the tab is filled, so a listener reading LastShopVisit during SelectTab still
  // gets the level of the previous visit.
  engine::PlayerPrefs::SetInt(VisitKey(ShopType), HighScoreLevel());
  engine::Ref<Shop> self(this);
  m_AvailabilityChanged = engine::ScopedConnection(ShopRewardVideo::Current().OnRewardVideoAvailabilityChange(),
                                                   [self](bool) {
                                                     if (Shop* shop = self.Get()) shop->RefreshButtons();
                                                   });
}

void Shop::OnDisable() {
  m_AvailabilityChanged.Disconnect();
  // A pick cut short by the screen going away still grants what was paid for.
  if (m_DummyRandomPick.IsRunning()) {
    // Stopped first so the routine cannot grant a second time.
    m_DummyRandomPick.Stop();
    GrantPickedItem(m_RunningPickLabel);
  }
  EndVideoWait();
}

void Shop::SelectTab(eItemRarity i_Tab, bool i_OnEnable) {
  if (m_RandomPickRunning) return;
  // Choosing the open tab again keeps the current selection.
  if (!i_OnEnable && i_Tab == SelectedRarity) return;
  SelectedItem = nullptr;
  SelectedRarity = i_Tab;
  ShopData* data = Data();
  m_CurrentDisplayItemList = data ? data->GetItemsByRarity(ShopType, i_Tab) : std::vector<ItemData*>{};
  for (size_t i = 0; i < m_ItemHolders.size(); ++i) {
    ItemThumbnail* slot = m_ItemHolders[i].Get();
    if (!slot) continue;
    // With 9 slots and 7 items, slots 0 to 6 are shown and 7 and 8 are switched off.
    const bool shown = i < m_CurrentDisplayItemList.size();
    slot->GetGameObject().SetActive(shown);
    if (shown) slot->SetItem(m_CurrentDisplayItemList[i]);
  }
  ShopTabChanged.Raise();
  RefreshButtons();
}

void Shop::UpdateSelection(ItemData* i_Item, bool i_FromRandom, bool i_OnEnable) {
  if (m_RandomPickRunning && !i_FromRandom) return;
  if (i_Item && i_Item == SelectedItem) {
    if (!i_OnEnable) {
      if (i_Item->IsOwned()) {
        // A second tap on an owned item equips it and leaves.
        i_Item->SelectItem();
        OnSelectionChangedHandling();
        CloseShop();
        return;
      }
      // A second tap on an item not owned yet takes the preview back.
      SelectedItem = nullptr;
    }
  } else {
    SelectedItem = i_Item;
    // An owned item is equipped on the first tap; one not owned is only previewed.
    if (i_Item && i_Item->IsOwned()) i_Item->SelectItem();
    if (ItemThumbnail* slot = ThumbnailOf(i_Item)) slot->PlaySelectTween();
  }
  OnSelectionChangedHandling();
}

void Shop::OnSelectionChangedHandling() {
  SelectionChanged.Raise();
  if (ShopManager* manager = ExistingShopManager()) manager->OnSelectionChanged();
  RefreshButtons();
  if (DisplayItem3D* stand = m_DisplayItem3D.Get()) stand->UpdateSelectedItem(SelectedItem);
}

void Shop::CloseShop() {
  if (m_RandomPickRunning) return;
  if (ShopManager* manager = ExistingShopManager()) manager->Close(ShopType);
}

void Shop::RefreshButtons() {
  if (ShopButtons* row = m_ShopButtons.Get()) row->UpdateButtons(SelectedItem, SelectedRarity, m_CurrentDisplayItemList);
}

ItemThumbnail* Shop::ThumbnailOf(const ItemData* i_Item) const {
  if (!i_Item) return nullptr;
  // A slot hidden by SelectTab is not given a new item, so it may still name an old one; the
  // active check skips it.
  for (const auto& slot : m_ItemHolders)
    if (ItemThumbnail* s = slot.Get(); s && s->m_Item == i_Item && s->GetGameObject().ActiveSelf()) return s;
  return nullptr;
}

std::vector<ItemData*> Shop::RandomCandidates() {
  ShopData* data = Data();
  if (!data) return {};
  auto pool = data->GetRandomItemList(ShopType, SelectedRarity, eItemUnlockMethod::Random, SelectedItem,
                                      HighScoreLevel(), false);
  return pool ? std::move(*pool) : std::vector<ItemData*>{};
}

void Shop::ClearBusy() { m_RandomPickRunning = false; }

}  // namespace ZandorSDKSlim::Shop
