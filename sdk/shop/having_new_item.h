#pragma once
// The badge on a shop's entry button: lit when the balance reaches the cheapest random price
// and some item of the shop's type is still to be won (not owned, with a ticket).
#include "sdk/shop/item_enums.h"

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace ZandorSDKSlim::Shop {

class HavingNewItem : public engine::Component {
 public:
  eItemType ShopType = eItemType::Skin;
  engine::Ref<engine::GameObject> m_NotificationIcon;

  // Evaluates now and on every shop opening, closing and coin change while enabled.
  void OnEnable() override;
  void OnDisable() override;
  void Refresh();
  // Whether the badge should show now.
  static bool HasNewItem(eItemType i_Type);

 private:
  engine::ScopedConnection m_Opened;
  engine::ScopedConnection m_Coins;
};

}  // namespace ZandorSDKSlim::Shop
