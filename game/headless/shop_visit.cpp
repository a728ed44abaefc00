/*
 * Runs a shop trip as a state machine that Step advances by at most one state per call. A won
 * level makes a trip due, ChoosePlan picks the cheapest purchase, and the steps then open the
 * shop, select, buy, try the video offer and close. No step blocks: it taps, sets m_Wait and lets
 * a later call look at what the screen has become. The wait and give-up counts are therefore
 * counts of calls, which suits one call per frame.
 */
#include "game/headless/shop_visit.h"

#include "sdk/core/game_manager_base.h"
#include "sdk/core/storage_manager.h"
#include "sdk/shop/having_new_item.h"
#include "sdk/shop/item_thumbnail.h"
#include "sdk/shop/rarity_tab.h"
#include "sdk/shop/shop_buttons.h"
#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/shop/shop_reward_video.h"
#include "sdk/shop/shop_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

#include <vector>

namespace Shop = ZandorSDKSlim::Shop;

namespace {
constexpr int k_SettleFrames = 80;   // a tab's slots grow in a wave; the finger waits it out
constexpr int k_TapGapFrames = 8;
constexpr int k_GiveUpFrames = 3000;  // a visit that gets nowhere in a minute of game time ends
constexpr int k_MaxPurchasesPerVisit = 3;

// All four conditions matter: a tap on a hidden or disabled button would do nothing, yet the state
// machine would move on as if it had.
bool Pressable(const engine::Button* i_Button) {
  return i_Button && i_Button->IsActiveAndEnabled() && i_Button->GetGameObject().ActiveInHierarchy() &&
         i_Button->IsInteractable();
}

glm::vec2 CentreOf(const engine::Component& i_Component) {
  const auto* rect = dynamic_cast<const engine::RectTransform*>(&i_Component.GetTransform());
  return rect ? rect->WorldRect().Center() : glm::vec2(0.f);
}

int HighScoreLevel() {
  ZandorSDKSlim::StorageManager* storage = ZandorSDKSlim::StorageManager::Instance();
  return storage ? storage->HighScoreLevel() : 0;
}
}  // namespace

// The win only sets a flag, so several wins before the next idle Step still lead to one trip.
ShopVisit::ShopVisit(std::function<void(glm::vec2)> i_Tap)
    : m_Tap(std::move(i_Tap)), m_Won(ZandorSDKSlim::GameManagerBase::OnLevelCompleted, [this] { m_Due = true; }) {}

// Keeps the lowest price seen so far in best, with -1 for none. With 500 coins, an item at 400
// sets best to 400, then a random Common unlock at 300 replaces it and leaves Item null. A later
// weapon at 300 does not, since equal prices keep the earlier find. o_Plan is left untouched when
// nothing fits.
bool ShopVisit::ChoosePlan(Plan& o_Plan) {
  Shop::ShopData* data = Shop::ShopManager::ShopsData();
  if (!data) return false;
  const int money = Shop::ShopManager::PlayerMoney();
  const int level = HighScoreLevel();
  int best = -1;
  for (const Shop::eItemType type : {Shop::eItemType::Skin, Shop::eItemType::Weapon}) {
    for (Shop::ItemData* item : data->ShopItems.GetItemList(type)) {
      if (item->UnlockMethod != Shop::eItemUnlockMethod::Money || item->IsOwned() || item->RequiredLevel > level) continue;
      if (item->RequiredMoney > money || (best >= 0 && item->RequiredMoney >= best)) continue;
      best = item->RequiredMoney;
      o_Plan = {type, item->ItemRarity, item};
    }
    for (const Shop::eItemRarity rarity : {Shop::eItemRarity::Common, Shop::eItemRarity::Rare, Shop::eItemRarity::Epic}) {
      const int price = data->ShopSettings.GetPriceByRarity(rarity);
      if (price > money || (best >= 0 && price >= best)) continue;
      // A price alone is not enough: without this check a cheap rarity with nothing left to win
      // would be chosen over a dearer one that still has something.
      if (!data->GetRandomItemList(type, rarity, Shop::eItemUnlockMethod::Random, nullptr, level, false)) continue;
      best = price;
      o_Plan = {type, rarity, nullptr};
    }
  }
  return best >= 0;
}

Shop::Shop* ShopVisit::OpenScreen() const {
  if (Shop::ShopManager::IsInstanceNull()) return nullptr;
  for (const auto& [type, screen] : Shop::ShopManager::Instance()->ShopList)
    if (screen && screen->GetGameObject().ActiveInHierarchy()) return static_cast<Shop::Shop*>(screen.Get());
  return nullptr;
}

bool ShopVisit::TapEntryButton() {
  for (Shop::HavingNewItem* entry : engine::World::Current().FindObjectsOfType<Shop::HavingNewItem>()) {
    if (entry->ShopType != m_Plan.Type) continue;
    auto* button = entry->GetComponent<engine::Button>();
    if (!Pressable(button)) continue;
    m_Tap(CentreOf(*button));
    return true;
  }
  return false;
}

bool ShopVisit::Step() {
  // Wait(8) makes the next eight calls return here and the ninth act. They return true so that the
  // pilot does not use the finger while the screen settles.
  if (m_Wait > 0) {
    --m_Wait;
    return true;
  }
  Shop::Shop* shop = OpenScreen();
  if (m_Step == eStep::Idle) {
    // A shop already open while idle was not opened by this trip, so it is left alone and the trip
    // stays due.
    if (shop || !m_Due) return false;
    m_Due = false;
    // The due flag is already cleared, so a balance that buys nothing, or a missing entry button,
    // drops the trip until the next win.
    if (!ChoosePlan(m_Plan) || !TapEntryButton()) return false;
    m_Step = eStep::Opening;
    m_Frames = 0;
    m_VisitPurchases = 0;
    m_LookedForOffer = false;
    Wait(k_TapGapFrames);
    return true;
  }
  // Counted before the busy check below, so a shop that stays busy still runs into the limit and
  // turns to Closing.
  if (++m_Frames > k_GiveUpFrames) m_Step = eStep::Closing;
  if (!shop) {
    // Closed (or never opened): the visit is over.
    m_Step = eStep::Idle;
    return false;
  }
  if (shop->IsBusy() && m_Step != eStep::Closing) return true;
  Shop::ShopButtons* row = shop->m_ShopButtons.Get();
  switch (m_Step) {
    case eStep::Idle:
      return false;
    case eStep::Opening:
    case eStep::Choosing: {
      // The tab is checked again after the wait and tapped again if it has not changed, so nothing
      // is bought from the wrong rarity.
      if (shop->SelectedRarity != m_Plan.Rarity) {
        for (const auto& tab : shop->m_Tabs) {
          if (tab && tab->TabRarity == m_Plan.Rarity) m_Tap(CentreOf(*tab));
        }
        m_Step = eStep::Choosing;
        Wait(k_SettleFrames);
        return true;
      }
      // The right tab was already selected on opening, but its slots still need their time to
      // settle before one is tapped.
      if (m_Step == eStep::Opening) {
        m_Step = eStep::Choosing;
        Wait(k_SettleFrames);
        return true;
      }
      if (m_Plan.Item && shop->SelectedItem != m_Plan.Item) {
        if (Shop::ItemThumbnail* slot = shop->ThumbnailOf(m_Plan.Item)) m_Tap(CentreOf(*slot));
        m_Step = eStep::Buying;
        Wait(k_TapGapFrames);
        return true;
      }
      m_Step = eStep::Buying;
      return true;
    }
    case eStep::Buying: {
      // An item for coins and a random unlock have separate buttons. Without a button row buy is
      // null, and the step passes on without a tap or a count.
      engine::Button* buy = row ? (m_Plan.Item ? row->m_Money_Unlock_Button.Get() : row->m_Money_Random_Button.Get()) : nullptr;
      if (Pressable(buy)) {
        m_Tap(CentreOf(*buy));
        ++m_Purchases;
        ++m_VisitPurchases;
      }
      m_Step = eStep::WaitingForGrant;
      Wait(k_TapGapFrames);
      return true;
    }
    case eStep::WaitingForGrant: {
      // Another purchase while the balance allows, else the video offer.
      Plan next;
      // The plan is made anew from the current balance. It must be of the same type because the
      // open shop sells only that type: if a weapon is now the cheapest buy during a skin visit,
      // buying ends here.
      if (m_VisitPurchases < k_MaxPurchasesPerVisit && ChoosePlan(next) && next.Type == m_Plan.Type) {
        m_Plan = next;
        m_Step = eStep::Choosing;
        return true;
      }
      m_Step = eStep::Offer;
      return true;
    }
    case eStep::Offer: {
      // The coins-for-video offer shows in the Rare and Epic tabs while something is left there.
      engine::Button* offer = row ? row->m_AD_MoneyReward_Button.Get() : nullptr;
      if (Pressable(offer) && Shop::ShopRewardVideo::Current().IsRewardVideoLoaded()) {
        m_Tap(CentreOf(*offer));
        m_Step = eStep::WaitingForCoins;
        Wait(k_TapGapFrames);
        return true;
      }
      // From the Common tab the finger moves to Rare once and stays in this step, so the offer is
      // looked for again after the wait. The flag stops a second switch.
      if (!m_LookedForOffer && shop->SelectedRarity == Shop::eItemRarity::Common &&
          Shop::ShopRewardVideo::Current().IsRewardVideoLoaded()) {
        for (const auto& tab : shop->m_Tabs)
          if (tab && tab->TabRarity == Shop::eItemRarity::Rare) m_Tap(CentreOf(*tab));
        m_LookedForOffer = true;
        Wait(k_SettleFrames);
        return true;
      }
      m_Step = eStep::Closing;
      return true;
    }
    case eStep::WaitingForCoins:
      m_Step = eStep::Closing;
      return true;
    // Taps Close again after each gap until OpenScreen finds no shop; the check above the switch
    // then returns the machine to Idle.
    case eStep::Closing: {
      if (shop->IsBusy()) return true;
      if (engine::Transform* close = shop->GetTransform().FindDeepChild("Close")) {
        if (auto* button = close->GetGameObject().GetComponent<engine::Button>(); Pressable(button))
          m_Tap(CentreOf(*button));
      }
      Wait(k_TapGapFrames);
      return true;
    }
  }
  return false;
}
