#pragma once
// The windows that pay a won prize and then hand back to the machine: coins, a skin, a weapon.
// The machine pays the prize once, as it opens the window (GrantPrize); showing the window again
// never pays again. The claim button closes the window: its animators hide, a new jackpot is
// drawn, and the machine opens again.
#include "sdk/slot_machine/prize_data.h"
#include "sdk/slot_machine/range_value.h"

#include "sdk/shop/item_enums.h"

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scheduler.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <vector>

namespace ZandorSDKSlim::Animation {
class MenuAnimator;
}
namespace ZandorSDKSlim::UI {
class ExtendedButton;
}
namespace ZandorSDKSlim::Shop {
class ItemData;
class ItemSelector;
}  // namespace ZandorSDKSlim::Shop

namespace ZandorSDKSlim::Assets::SlotMachine {

class SpriteLerpAnim;

class SlotPrizeWindowBase : public engine::Component {
 public:
  eSlotMachinePrizeType PrizeType = eSlotMachinePrizeType::Coin;
  engine::Ref<UI::ExtendedButton> ClaimButton;
  // Every menu animator under the window; they hide as it closes.
  std::vector<engine::Ref<Animation::MenuAnimator>> MenuAnimators;

  // Claim button shown and listened to; the window may close again.
  void OnEnable() override;
  void OnDisable() override;

  // Pays i_Prize; called once by the machine just before it opens the window.
  virtual void GrantPrize(const PrizeData& i_Prize) { (void)i_Prize; }
  void Open();
  // Only while shown and not closing already.
  virtual void Close();
  // The claim press: hides the claim button.
  virtual void OnButtonDown();

  bool IsClosingScreen() const { return m_IsClosingScreen; }
  bool CloseButtonWorking() const { return m_CloseButtonWorking; }
  // Set-up action: MenuAnimators = every menu animator under the window, inactive ones too.
  void SetRefs();

 protected:
  bool m_CloseButtonWorking = false;
  bool m_IsClosingScreen = false;

 private:
  engine::Routine Closing();
  engine::EventHandlerId m_ClaimHandler = 0;
};

// Coins: the jackpot, falling 3D coins behind it, and on claim a flight of coin sprites into
// the machine's counter. The coins are in the balance from the moment the window opens; the
// flight only counts the counter up, so losing a flight loses no coin and the window still
// closes.
class SlotPrizeWindowCoins : public SlotPrizeWindowBase {
 public:
  class CoinsData {
   public:
    // Where the falling 3D coins are made.
    engine::Ref<engine::Transform> Parent;
    int Count = 12;
    // One 3D coin with a Rigidbody.
    engine::Template Coin3DTemplate;
    float Scale = 1.f;
    // Spread of the coins around Parent along its right and forward axes. unit: m.
    float PositionXMax = 1.f;
    float PositionZMax = 1.f;
    // Downward start speed. unit: m/s.
    RangeValue Velocity{1.f, 3.f};
  };

  // Raised with the coins each opening of the window credited.
  static inline engine::Event<int> OnCoinsCredited;

  // One flying coin sprite, carrying a CoinLerpAnim.
  engine::Template CoinEarnTemplate;
  engine::Ref<engine::RectTransform> CoinUISpawnTransform;
  CoinsData m_CoinsData;
  engine::Ref<engine::Text> PrizeText;
  int FullAmountCoinsToReceive = 0;
  int AmountCoinsReceivedPerAnim = 0;

  // Credits the jackpot in one write through the shop (its coin event fires).
  void GrantPrize(const PrizeData& i_Prize) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnButtonDown() override;

  // The coins this window paid, and the balance the counter counts up from.
  int CreditedCoins() const { return m_Credited; }
  int ShownBalance() const { return m_ShownBalance; }
  int FlyingCoins() const;

 private:
  void SpawnFlyingCoin();
  void ReceiveCoins(SpriteLerpAnim& i_Coin);

  int m_Credited = 0;
  int m_BalanceBefore = 0;
  int m_ShownBalance = 0;
  std::vector<engine::DelayedCall> m_Pending;
  std::vector<engine::Ref<engine::GameObject>> m_Flying;
  engine::DelayedCall m_Fallback;
};

// A skin or a weapon: a random unowned item of the type (any item of it when all are owned),
// owned and selected at once and shown on its stand.
class SlotPrizeWindowItem : public SlotPrizeWindowBase {
 public:
  // The item's name; may be unset.
  engine::Ref<engine::Text> ItemNameText;

  void GrantPrize(const PrizeData& i_Prize) override;
  void OnEnable() override;
  // Hides the claim button and closes.
  void OnButtonDown() override;

  const Shop::ItemData* GrantedItem() const { return m_Item; }

 protected:
  virtual Shop::eItemType ItemType() const = 0;
  virtual Shop::ItemSelector* Selector() const = 0;
  virtual void Grant(const Shop::ItemData& i_Item) = 0;
  void ShowOnStand() const;

 private:
  const Shop::ItemData* m_Item = nullptr;
};

class SlotPrizeWindowSkin : public SlotPrizeWindowItem {
 public:
  engine::Ref<Shop::ItemSelector> Skins;

 protected:
  Shop::eItemType ItemType() const override;
  Shop::ItemSelector* Selector() const override;
  // Reported, owned, selected, then the selection notice.
  void Grant(const Shop::ItemData& i_Item) override;
};

class SlotPrizeWindowWeapon : public SlotPrizeWindowItem {
 public:
  engine::Ref<Shop::ItemSelector> BikesSelector;

 protected:
  Shop::eItemType ItemType() const override;
  Shop::ItemSelector* Selector() const override;
  // Owned, selected, reported, then the selection notice.
  void Grant(const Shop::ItemData& i_Item) override;
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine
