// The five unlock actions of a shop screen and the random pick.
#include "sdk/shop/shop_screen.h"

#include "sdk/shop/item_thumbnail.h"
#include "sdk/shop/money_display.h"
#include "sdk/shop/shop_buttons.h"
#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/shop/shop_reward_video.h"

#include "sdk/ads/ads_manager_base.h"
#include "sdk/analytics/analytics_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/stack_trace.h"
#include "engine/platform/player_prefs.h"

#include <fmt/format.h>

#include <cstdlib>
#include <exception>

namespace ZandorSDKSlim::Shop {

namespace {
// RequestVideo also compares these with the placement the open event reports, to tell whether its
// own video has started.
constexpr const char* k_PlacementMoneyReward = "shop_moneyreward";
constexpr const char* k_PlacementUnlock = "shop_unlock";
constexpr const char* k_PlacementRandom = "shop_random";

std::string ItemText(const ItemData* i_Item) { return i_Item ? i_Item->Identifier() : "null"; }

void ReportItemBuy(const ItemData& i_Item, const char* i_Label) {
  if (!AnalyticsManager::IsInstanceNull()) AnalyticsManager::Instance()->ItemBuy(i_Item, i_Label);
}
}  // namespace

// ---- Coins ------------------------------------------------------------------------------------

void Shop::Money_Unlock_Callback() {
  // Exits before writing anything when the item is missing, already owned or too dear. A balance
  // equal to the price is enough: 500 coins buy an item at 500.
  ItemData* item = SelectedItem;
  ShopManager* manager = ShopManager::Instance();
  if (!item || !manager || item->IsOwned() || ShopManager::PlayerMoney() < item->RequiredMoney) return;
  {
    // The grant and the charge reach the store together: a launch that ends in between keeps
    // neither, so no coin is ever lost without the item.
    engine::StoreTransaction transaction;
    item->SetOwned();
    item->SelectItem();
    if (!manager->TrySpendMoney(item->RequiredMoney)) return;
  }
  OnSelectionChangedHandling();
}

void Shop::Money_Random_Callback() {
  if (m_RandomPickRunning) return;
  // Claimed before the checks, so each early return below has to clear it again.
  m_RandomPickRunning = true;
  ShopData* data = Data();
  ShopManager* manager = ShopManager::Instance();
  const int price = data ? data->ShopSettings.GetPriceByRarity(SelectedRarity) : 0;
  // Nothing to win charges nothing.
  if (!data || !manager || ShopManager::PlayerMoney() < price || RandomCandidates().empty()) {
    ClearBusy();
    return;
  }
  {
    // Paid together with a note of the debt: a launch that ends before the grant refunds it.
    engine::StoreTransaction transaction;
    if (!manager->TrySpendMoney(price)) {
      ClearBusy();
      return;
    }
    engine::PlayerPrefs::SetInt(ShopManager::k_PendingRandomUnlockKey, price);
  }
  // Kept in memory for GrantPickedItem, which refunds it when the pick wins nothing new; the
  // stored note covers a launch that ends first.
  m_PaidPickPrice = price;
  StartRandomPick(AnalyticsManager::k_UnlockRandomCurrency);
}

// ---- Videos -----------------------------------------------------------------------------------

bool Shop::RequestVideo(const char* i_Placement, std::function<void()> i_Success) {
  // The caller must already have set the busy flag. A refusal, a failed video or a timeout clears
  // it here; after a success that is left to i_Success, since a random pick stays busy after the
  // video closes.
  IShopRewardVideo& ads = ShopRewardVideo::Current();
  if (!ads.IsRewardVideoLoaded()) {
    engine::Log::Info("Shop {}: no rewarded video to show for \"{}\"", ToString(ShopType), i_Placement);
    ClearBusy();
    return false;
  }
  engine::Ref<Shop> self(this);
  // A request the ads manager cannot serve answers nothing: stop waiting after a while, unless
  // the video has started by then.
  EndVideoWait();
  // Listening and the timer are set up before ShowRewardVideo, so an answer given during that call
  // finds them in place and ends them.
  m_VideoOpened = engine::ScopedConnection(AdsManagerBase::RewardVideoEventsGlobal.OpenEvent,
                                           [self, placement = std::string(i_Placement)](std::string i_Opened) {
                                             Shop* shop = self.Get();
                                             if (shop && i_Opened == placement) shop->m_VideoWatchdog.Cancel();
                                           });
  m_VideoWatchdog = Invoke(
      k_VideoAnswerTimeout,
      [self, placement = std::string(i_Placement)] {
        Shop* shop = self.Get();
        if (!shop) return;
        engine::Log::Warning("Shop {}: the rewarded video \"{}\" never answered; the screen stops waiting",
                             ToString(shop->ShopType), placement);
        shop->m_VideoOpened.Disconnect();
        shop->ClearBusy();
        shop->RefreshButtons();
      },
      engine::eTimeKind::Unscaled);
  ads.ShowRewardVideo(
      [self, success = std::move(i_Success)] {
        Shop* shop = self.Get();
        if (!shop) return;
        // The wait ends before the reward, or the timer could later clear the busy flag under a
        // running pick.
        shop->EndVideoWait();
        success();
      },
      [self] {
        Shop* shop = self.Get();
        if (!shop) return;
        shop->EndVideoWait();
        shop->ClearBusy();
        shop->RefreshButtons();
      },
      i_Placement);
  return true;
}

void Shop::EndVideoWait() {
  m_VideoWatchdog.Cancel();
  m_VideoOpened.Disconnect();
}

// Called from the catch blocks of the video rewards, so an exception does not travel back into the
// ads code. The error is logged in every case and sent to analytics only when that manager exists.
void Shop::ReportCallbackError(const char* i_Action, const std::string& i_Detail, const std::string& i_Message) {
  const std::string stack = engine::StackTrace();
  engine::Log::Error("{} Error: {} Stack: {}", i_Action, i_Message, stack);
  if (!AnalyticsManager::IsInstanceNull()) AnalyticsManager::Instance()->LogGAException(i_Action, i_Detail, stack);
  // The screen must stay usable (closable) after a failed reward.
  ClearBusy();
  RefreshButtons();
}

void Shop::AD_Random_Callback() {
  if (m_RandomPickRunning) return;
  m_RandomPickRunning = true;
  // No video is worth watching when nothing can be won.
  if (RandomCandidates().empty()) {
    ClearBusy();
    return;
  }
  engine::Ref<Shop> self(this);
  RequestVideo(k_PlacementRandom, [self] {
    Shop* shop = self.Get();
    if (!shop) return;
    try {
      // A pick paid by video has no coins behind it; a price left here could be refunded by
      // GrantPickedItem.
      shop->m_PaidPickPrice = 0;
      shop->StartRandomPick(AnalyticsManager::k_UnlockRandomAds);
    } catch (const std::exception& e) {
      shop->ReportCallbackError("AD_Random_Callback", fmt::format("Exception={}", e.what()), e.what());
    } catch (...) {
      shop->ReportCallbackError("AD_Random_Callback", "Exception=unknown exception", "unknown exception");
    }
  });
}

void Shop::AD_Unlock_Callback() {
  ItemData* item = SelectedItem;
  if (m_RandomPickRunning || !item || item->UnlockMethod != eItemUnlockMethod::WatchAD || item->IsOwned()) return;
  m_RandomPickRunning = true;
  engine::Ref<Shop> self(this);
  RequestVideo(k_PlacementUnlock, [self, item] {
    Shop* shop = self.Get();
    if (!shop) return;
    try {
      item->OnAdWatched();
      shop->OnSelectionChangedHandling();
      // One watched video need not complete the unlock, so the owned effect and the purchase
      // report wait until IsOwned turns true.
      if (item->IsOwned()) {
        if (ItemThumbnail* slot = shop->ThumbnailOf(item)) slot->PlayNowOwned();
        ReportItemBuy(*item, AnalyticsManager::k_UnlockSpecificAds);
      }
      shop->ClearBusy();
      shop->RefreshButtons();
    } catch (const std::exception& e) {
      shop->ReportCallbackError("AD_Unlock_Callback",
                                fmt::format("SelectedItem={0} Exception={1}", ItemText(item), e.what()), e.what());
    } catch (...) {
      shop->ReportCallbackError("AD_Unlock_Callback",
                                fmt::format("SelectedItem={0} Exception={1}", ItemText(item), "unknown exception"),
                                "unknown exception");
    }
  });
}

void Shop::AD_MoneyReward_Callback() {
  if (m_RandomPickRunning) return;
  m_RandomPickRunning = true;
  engine::Ref<Shop> self(this);
  const bool asked = RequestVideo(k_PlacementMoneyReward, [self] {
    Shop* shop = self.Get();
    if (!shop) return;
    auto detail = [shop](const char* i_Message) {
      MoneyDisplay* display = shop->m_MoneyDisplay.Get();
      ShopButtons* row = shop->m_ShopButtons.Get();
      return fmt::format("m_MoneyDisplay={0} ShopTabChanged={1} m_ShopButtons={2} Exception={3}",
                         display ? display->GetGameObject().Name() : "null",
                         fmt::format("{} handlers", shop->ShopTabChanged.Count()),
                         row ? row->GetGameObject().Name() : "null", i_Message);
    };
    try {
      ShopData* data = shop->Data();
      const int amount = data ? data->ShopSettings.Ad_RewardAmount : 0;
      ShopButtons* row = shop->m_ShopButtons.Get();
      const glm::vec3 start = row ? row->MoneyReward_Button_Position() : shop->GetTransform().Position();
      engine::Ref<Shop> again(shop);
      auto done = [again] {
        if (Shop* s = again.Get()) {
          s->RefreshButtons();
          s->ClearBusy();
        }
      };
      // With a display, the screen stays busy until the display calls done; without one, the coins
      // are added and done runs at once.
      if (MoneyDisplay* display = shop->m_MoneyDisplay.Get()) {
        display->TweenMoneyAmount(amount, start, done);
      } else if (ShopManager* manager = ShopManager::Instance()) {
        // Not notified here because OnSpentOrEarnedCoins below raises the event once for both
        // branches.
        manager->EarnMoney(amount, false);
        done();
      }
      if (ShopManager* manager = ShopManager::Instance()) manager->OnSpentOrEarnedCoins();
    } catch (const std::exception& e) {
      shop->ReportCallbackError("AD_MoneyReward_Callback", detail(e.what()), e.what());
    } catch (...) {
      shop->ReportCallbackError("AD_MoneyReward_Callback", detail("unknown exception"), "unknown exception");
    }
  });
  // The row shows the request at once (the buttons follow the busy screen).
  if (asked) {
    ShopTabChanged.Raise();
    RefreshButtons();
  }
}

// ---- The random pick --------------------------------------------------------------------------

void Shop::StartRandomPick(const std::string& i_Label) {
  // An earlier pick is stopped so that two cannot grant. The label is stored as well as passed,
  // because OnDisable needs it to finish a pick whose routine it has stopped.
  m_DummyRandomPick.Stop();
  m_RandomPickRunning = true;
  m_RunningPickLabel = i_Label;
  m_DummyRandomPick = StartRoutine(RandomPick(i_Label));
}

// Draws one candidate and selects it, which also makes it the current prize. An item holding 3 of
// 4 entries is drawn three times in four. The list is rebuilt on each flip because it depends on
// SelectedItem, which the last flip changed.
void Shop::Flip() {
  m_DummyRandomItems = RandomCandidates();
  if (m_DummyRandomItems.empty()) return;
  const int pick = engine::Random::Range(0, static_cast<int>(m_DummyRandomItems.size()));
  UpdateSelection(m_DummyRandomItems[static_cast<size_t>(pick)], true, false);
}

// Flips through candidates, lengthening the wait by the factor each time, then grants whichever is
// selected last. With the defaults of 2 s, 0.1 s and 1.1 the waits run 0.1, 0.11, 0.121 and so on:
// the twelfth uses up the time after about 2.14 s. The label is taken by value because the routine
// outlives the caller's string.
engine::Routine Shop::RandomPick(std::string i_Label) {
  ShopData* data = Data();
  const AnimationSettings timing = data ? data->ShopSettings.RandomAnimationSettings : AnimationSettings{};
  float remaining = timing.RandomAnimationTime;
  float step = timing.RandomAnimationStep;
  m_DummyRandomItems = RandomCandidates();
  if (m_DummyRandomItems.size() == 1) {
    remaining = 0.f;
    UpdateSelection(m_DummyRandomItems.front(), true, false);
  }
  // Waits that never add up would never end the pick: each step is at least the first one.
  const float factor = std::max(timing.RandomAnimationStepIncrease, 1.f);
  // The 0.01 s floor bounds the number of flips: a step of 0.001 with a factor of 1 gives about
  // 200 in 2 s instead of 2000.
  const float minimumStep = std::max(step, 0.01f);
  while (remaining > 0.f) {
    Flip();
    const float wait = std::max(step, minimumStep);
    co_await engine::Wait(wait);
    remaining -= wait;
    step *= factor;
  }
  co_await engine::NextFrame();
  GrantPickedItem(i_Label);
}

void Shop::GrantPickedItem(const std::string& i_Label) {
  ShopData* data = Data();
  ItemData* item = SelectedItem;
  // With nothing selected the equipped item stands in; if it is owned already, the pick counts as
  // not won.
  if (!item && data) item = data->GetItemByIndex(ShopType, data->GetSelectedItemIndex(ShopType));
  // Read before SetOwned, after which no pick would count as won.
  const bool won = item && !item->IsOwned();
  {
    // Grant, note and refund are stored as one. Say a pick at 500 took the balance from 800 to
    // 300: a win drops the note and leaves 300, and no win drops it and returns to 800.
    engine::StoreTransaction transaction;
    if (item) {
      item->SetOwned();
      item->SelectItem();
    }
    engine::PlayerPrefs::DeleteKey(ShopManager::k_PendingRandomUnlockKey);
    // Coins paid for a pick that found nothing new to grant go back.
    if (!won && m_PaidPickPrice > 0) {
      if (!ShopManager::IsInstanceNull()) ShopManager::Instance()->EarnMoney(m_PaidPickPrice);
    }
  }
  m_PaidPickPrice = 0;
  if (item) {
    if (ItemThumbnail* slot = ThumbnailOf(item)) {
      slot->PlaySelectTween();
      slot->PlayNowOwned();
    }
  }
  OnSelectionChangedHandling();
  if (item && won) ReportItemBuy(*item, i_Label.c_str());
  // Cleared after the listeners have run, so they cannot close the screen or change tab midway.
  // The row was last drawn while busy and needs another refresh.
  ClearBusy();
  RefreshButtons();
}

}  // namespace ZandorSDKSlim::Shop
