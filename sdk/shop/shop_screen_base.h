#pragma once
// What the shop manager knows of a shop screen: the item type it sells. The screen itself (tabs,
// grid, buttons, unlock actions) derives from this and lives beside it.
#include "sdk/shop/item_enums.h"

#include "engine/core/component.h"

namespace ZandorSDKSlim::Shop {

class ShopScreenBase : public engine::Component {
 public:
  // The type this screen sells (configured).
  eItemType ShopType = eItemType::Skin;
};

}  // namespace ZandorSDKSlim::Shop
