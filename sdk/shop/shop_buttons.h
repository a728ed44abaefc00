#pragma once
// The button row of a shop screen: coins for a video, a random unlock for a video, one video
// towards the selected item, a random unlock for coins, the selected item for coins, and the
// marker shown when nothing is left to unlock at random. Which buttons show, and which can be
// pressed, follows the selection, the open tab and the balance.
#include "sdk/shop/item_data.h"
#include "sdk/shop/item_enums.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

#include <glm/vec3.hpp>

#include <vector>

namespace ZandorSDKSlim::Shop {

class Shop;

class ShopButtons : public engine::Component {
 public:
  engine::Ref<Shop> m_Shop;
  engine::Ref<engine::Button> m_AD_MoneyReward_Button;
  engine::Ref<engine::Button> m_AD_RandomItem_Button;
  engine::Ref<engine::Button> m_AD_Unlock_Button;
  engine::Ref<engine::Button> m_Money_Random_Button;
  engine::Ref<engine::Button> m_Money_Unlock_Button;
  engine::Ref<engine::GameObject> m_AlreadyOwned;
  engine::Ref<engine::Text> m_AD_RewardAmountText;
  engine::Ref<engine::Text> m_Money_RandomPrice;
  engine::Ref<engine::Text> m_Money_UnlockPrice;

  // Without a screen, the parent's.
  void Start() override;

  void UpdateButtons(const ItemData* i_SelectedItem, eItemRarity i_Rarity, const std::vector<ItemData*>& i_Items);

  void On_AD_MoneyReward();
  void On_AD_Unlock();
  void On_Money_Unlock();
  void On_AD_Random();
  void On_Money_Random();

  // Where the coins of the coins-for-video reward start (world).
  glm::vec3 MoneyReward_Button_Position() const;

 private:
  Shop* ResolveShop();
};

}  // namespace ZandorSDKSlim::Shop
