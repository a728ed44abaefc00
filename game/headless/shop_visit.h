#pragma once
// The autopilot's trips to the shop. After a claimed win, back on the start screen, when the
// balance buys something (an item for coins, or a random unlock with something left to win) the
// finger opens that shop with its start-screen button, picks the tab, the item and the buy
// button, takes the coins-for-video offer when a video is loaded, and closes the shop again.
// Every step is a tap, injected like a person's.
#include "sdk/shop/item_enums.h"

#include "engine/core/event.h"

#include <glm/vec2.hpp>

#include <functional>

namespace ZandorSDKSlim::Shop {
class ItemData;
class Shop;
}  // namespace ZandorSDKSlim::Shop

class ShopVisit {
 public:
  // i_Tap injects one tap at a screen point (pixels, origin bottom left).
  explicit ShopVisit(std::function<void(glm::vec2)> i_Tap);

  // On the start screen, before the pilot taps to start: true while the visit has the finger
  // (a tap made this frame, or a screen still settling).
  bool Step();

  // Purchases made so far (tests).
  int Purchases() const { return m_Purchases; }

 private:
  enum class eStep { Idle, Opening, Choosing, Buying, WaitingForGrant, Offer, WaitingForCoins, Closing };
  struct Plan {
    ZandorSDKSlim::Shop::eItemType Type = ZandorSDKSlim::Shop::eItemType::Skin;
    ZandorSDKSlim::Shop::eItemRarity Rarity = ZandorSDKSlim::Shop::eItemRarity::Common;
    ZandorSDKSlim::Shop::ItemData* Item = nullptr;  // null: a random unlock
  };
  // The cheapest thing the balance buys, if any.
  static bool ChoosePlan(Plan& o_Plan);
  ZandorSDKSlim::Shop::Shop* OpenScreen() const;
  bool TapEntryButton();
  void Wait(int i_Frames) { m_Wait = i_Frames; }

  std::function<void(glm::vec2)> m_Tap;
  engine::ScopedConnection m_Won;
  bool m_Due = false;
  eStep m_Step = eStep::Idle;
  Plan m_Plan;
  int m_Wait = 0;
  int m_Frames = 0;  // in the current visit, so a stuck visit gives up
  int m_Purchases = 0;
  int m_VisitPurchases = 0;
  bool m_LookedForOffer = false;
};
