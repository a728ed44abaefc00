/*
 * Lights a shop badge when a random purchase is affordable and there is an item to win. It
 * refreshes on enabling and on shop events until disabled.
 */
#include "sdk/shop/having_new_item.h"

#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_manager.h"

#include "engine/core/game_object.h"

namespace ZandorSDKSlim::Shop {

bool HavingNewItem::HasNewItem(eItemType i_Type) {
  ShopData* data = ShopManager::ShopsData();
  // Without shop data the badge stays dark; the item search runs only if the money suffices.
  return data && data->ShopSettings.HasEnoughMoneyForRandom(ShopManager::PlayerMoney()) &&
         data->GetRandomItem(i_Type, false) != nullptr;
}

void HavingNewItem::OnEnable() {
  Refresh();
  // The handlers hold a Ref, not a bare pointer, and do nothing once it no longer yields the
  // badge.
  engine::Ref<HavingNewItem> self(this);
  auto refresh = [self] {
    if (HavingNewItem* badge = self.Get()) badge->Refresh();
  };
  m_Opened = engine::ScopedConnection(ShopManager::ShopOpendOrClosed, refresh);
  m_Coins = engine::ScopedConnection(ShopManager::SpentOrEarnedCoins, refresh);
}

void HavingNewItem::OnDisable() {
  m_Opened.Disconnect();
  m_Coins.Disconnect();
}

void HavingNewItem::Refresh() {
  if (engine::GameObject* icon = m_NotificationIcon.Get()) icon->SetActive(HasNewItem(ShopType));
}

}  // namespace ZandorSDKSlim::Shop
