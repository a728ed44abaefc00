#pragma once
// The shop's scene singleton: registers the shop screens (one per item type), opens and closes
// them, holds the coin balance and raises the three shop-wide events. Also the grant path by
// which other screens (the slot machine's prize windows) give the player an item.
//
//   ShopManager::SpentOrEarnedCoins.Add([] { RefreshMoney(); });
//   if (ShopManager::Instance()->TrySpendMoney(price)) ...
//   ShopManager::GrantItem(*ShopManager::GetPrizeItem(eItemType::Skin));
#include "sdk/shop/item_data.h"
#include "sdk/shop/item_enums.h"
#include "sdk/shop/shop_screen_base.h"

#include "sdk/core/singleton.h"

#include "engine/core/event.h"
#include "engine/core/object.h"

#include <map>
#include <vector>

namespace ZandorSDKSlim::Shop {

class ShopData;
struct ColorSettings;

class ShopManager : public Singleton<ShopManager> {
 public:
  // The selected item of some type changed (the player's rider re-applies its looks).
  static inline engine::Event<> SelectionChanged;
  // A shop screen was opened or closed.
  static inline engine::Event<> ShopOpendOrClosed;
  // The shop changed the coin balance.
  static inline engine::Event<> SpentOrEarnedCoins;
  // Every coin credited (a positive amount) and spent (negative) through EarnMoney and
  // TrySpendMoney, as it happens: run totals are summed from here.
  static inline engine::Event<int> OnCoinsEarnedOrSpent;

  // Coins of a random unlock paid for and not yet granted; stored with the charge, cleared
  // with the grant, refunded at the next wake when a launch ended in between.
  static constexpr std::string_view k_PendingRandomUnlockKey = "PendingRandomUnlockRefund";

  // The child screens, as gathered by SetScreensList.
  std::vector<engine::Ref<ShopScreenBase>> ScreensList;
  // Slot for a current screen; nothing reads it.
  engine::Ref<ShopScreenBase> m_Screen;
  // The screens registered at run time, one per type.
  std::map<eItemType, engine::Ref<ShopScreenBase>> ShopList;

  // Refunds a random unlock that was paid for and never granted.
  void OnAwakeEvent() override;
  // Registers every shop screen among the descendants, active or not.
  void OnEnable() override;

  // The first screen registered for a type wins; later ones are ignored.
  void AddShop(ShopScreenBase* i_Screen);
  // Shows the type's screen (and reports the opening) when one is registered; raises
  // ShopOpendOrClosed in every case.
  void Open(eItemType i_Type);
  void Open(int i_Type) { Open(static_cast<eItemType>(i_Type)); }
  // Hides the type's screen when one is registered; raises ShopOpendOrClosed in every case.
  void Close(eItemType i_Type);

  void OnSelectionChanged() { SelectionChanged.Raise(); }
  void OnShopOpenedOrClosed() { ShopOpendOrClosed.Raise(); }
  void OnSpentOrEarnedCoins() { SpentOrEarnedCoins.Raise(); }

  // The stored coin balance ("Money"). A value below 0 is stored as 0.
  static int PlayerMoney();
  static void SetPlayerMoney(int i_Value);
  // Spends i_Price when the balance covers it and raises SpentOrEarnedCoins; false (and nothing
  // changed) otherwise. A negative price is refused.
  bool TrySpendMoney(int i_Price);
  // Adds i_Amount (saturating; a negative amount adds nothing) and raises SpentOrEarnedCoins
  // unless told not to (a count that updates its text as each bill lands).
  void EarnMoney(int i_Amount, bool i_Notify = true);

  // The item catalogue of the game configuration, loaded from the file its Shop group names on
  // first use; null when there is no configuration or no such file. A broken file throws
  // engine::ContentError.
  static ShopData* ShopsData();
  // The catalogue's rarity colours; null without a catalogue.
  static const ZandorSDKSlim::Shop::ColorSettings* ColorSettings();

  // The item a prize gives: a random unowned item of the type, else a random item of the type
  // (null when the type has none with a ticket, or there is no catalogue).
  static ItemData* GetPrizeItem(eItemType i_Type);
  // Owned, selected, then SelectionChanged.
  static void GrantItem(const ItemData& i_Item);

  // Set-up action: ScreensList = every shop screen among the descendants, inactive ones too.
  void SetScreensList();
};

}  // namespace ZandorSDKSlim::Shop
