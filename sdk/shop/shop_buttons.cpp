/*
 * Decides which unlock buttons a shop screen shows, which can be pressed and what prices they
 * carry, and passes presses on to the screen. UpdateButtons works from the selection, rarity and
 * items it is given plus the stored level, balance and catalogue, and needs no screen. The press
 * handlers do need one: they go through ResolveShop, which looks for it on the parent when none is
 * set.
 */
#include "sdk/shop/shop_buttons.h"

#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/shop/shop_screen.h"

#include "sdk/core/storage_manager.h"

#include "engine/core/game_object.h"

#include <string>

namespace ZandorSDKSlim::Shop {

namespace {
// An unset reference is skipped here and in the two helpers below, so a layout may leave out a
// button or a text.
void Show(const engine::Ref<engine::Button>& i_Button, bool i_Visible) {
  if (engine::Button* button = i_Button.Get()) button->GetGameObject().SetActive(i_Visible);
}
void Enable(const engine::Ref<engine::Button>& i_Button, bool i_Interactable) {
  if (engine::Button* button = i_Button.Get()) button->SetInteractable(i_Interactable);
}
void Write(const engine::Ref<engine::Text>& i_Text, int i_Value) {
  if (engine::Text* text = i_Text.Get()) text->SetText(std::to_string(i_Value));
}
}  // namespace

void ShopButtons::Start() {
  if (!m_Shop) {
    if (engine::Transform* parent = GetTransform().Parent())
      m_Shop = parent->GetGameObject().GetComponent<ZandorSDKSlim::Shop::Shop>();
  }
}

Shop* ShopButtons::ResolveShop() {
  // Start changes nothing once a screen is set, so it can be repeated; a press that comes before
  // Start, or after a failed search, looks again.
  if (!m_Shop) Start();
  return m_Shop.Get();
}

void ShopButtons::UpdateButtons(const ItemData* i_SelectedItem, eItemRarity i_Rarity,
                                const std::vector<ItemData*>& i_Items) {
  // Everything is hidden first, so the branches below need only show what applies and nothing
  // stays from the previous selection.
  for (const auto* button : {&m_AD_MoneyReward_Button, &m_AD_RandomItem_Button, &m_AD_Unlock_Button,
                             &m_Money_Random_Button, &m_Money_Unlock_Button})
    Show(*button, false);
  if (engine::GameObject* owned = m_AlreadyOwned.Get()) owned->SetActive(false);

  // An unowned selection offers only its own unlock method; for methods other than Money and
  // WatchAD the row stays hidden. With an owned selection or none, the random unlocks are offered
  // instead.
  if (i_SelectedItem && !i_SelectedItem->IsOwned()) {
    if (i_SelectedItem->UnlockMethod == eItemUnlockMethod::Money) Show(m_Money_Unlock_Button, true);
    if (i_SelectedItem->UnlockMethod == eItemUnlockMethod::WatchAD) Show(m_AD_Unlock_Button, true);
  } else {
    StorageManager* storage = StorageManager::Instance();
    const int level = storage ? storage->HighScoreLevel() : 0;
    // Counts what a random unlock could still give from i_Items: unowned, of the Random method and
    // within the player's level. Items above that level do not count, so the marker can show while
    // some are still locked.
    int left = 0;
    for (const ItemData* item : i_Items)
      if (item && !item->IsOwned() && item->UnlockMethod == eItemUnlockMethod::Random && item->RequiredLevel <= level)
        ++left;
    if (left == 0) {
      if (engine::GameObject* owned = m_AlreadyOwned.Get()) owned->SetActive(true);
    } else {
      Show(m_Money_Random_Button, true);
      Show(i_Rarity == eItemRarity::Common ? m_AD_RandomItem_Button : m_AD_MoneyReward_Button, true);
    }
  }

  const ShopData* data = ShopManager::ShopsData();
  const int money = ShopManager::PlayerMoney();
  const int randomPrice = data ? data->ShopSettings.GetPriceByRarity(i_Rarity) : 0;
  for (const auto* button : {&m_AD_MoneyReward_Button, &m_AD_RandomItem_Button, &m_AD_Unlock_Button})
    Enable(*button, true);
  // Too little money greys the button out but leaves it visible. With the default Rare price of
  // 800, a balance of 799 disables it and 800 enables it.
  Enable(m_Money_Random_Button, money >= randomPrice);
  if (i_SelectedItem) Enable(m_Money_Unlock_Button, money >= i_SelectedItem->RequiredMoney);

  Write(m_AD_RewardAmountText, data ? data->ShopSettings.Ad_RewardAmount : 0);
  Write(m_Money_RandomPrice, randomPrice);
  if (i_SelectedItem) Write(m_Money_UnlockPrice, i_SelectedItem->RequiredMoney);
}

// This and the next four handlers only forward the press and do nothing without a screen; price
// and ownership are not checked here.
void ShopButtons::On_AD_MoneyReward() {
  if (Shop* shop = ResolveShop()) shop->AD_MoneyReward_Callback();
}
void ShopButtons::On_AD_Unlock() {
  if (Shop* shop = ResolveShop()) shop->AD_Unlock_Callback();
}
void ShopButtons::On_Money_Unlock() {
  if (Shop* shop = ResolveShop()) shop->Money_Unlock_Callback();
}
void ShopButtons::On_AD_Random() {
  if (Shop* shop = ResolveShop()) shop->AD_Random_Callback();
}
void ShopButtons::On_Money_Random() {
  if (Shop* shop = ResolveShop()) shop->Money_Random_Callback();
}

glm::vec3 ShopButtons::MoneyReward_Button_Position() const {
  // Without that button the coins start from the row itself.
  if (const engine::Button* button = m_AD_MoneyReward_Button.Get()) return button->GetTransform().Position();
  return GetTransform().Position();
}

}  // namespace ZandorSDKSlim::Shop
