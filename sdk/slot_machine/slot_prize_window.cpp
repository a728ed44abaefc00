/*
 * Pays a won prize and plays the window around it. The grant runs before the window is opened and
 * commits the coins or the item at once; enabling the window then displays what was stored. A
 * claim press leads to closing, directly for an item and after the coin sprites have landed for
 * coins. Closing draws the next jackpot, hides the animators, reopens the machine and deactivates
 * the window. Two flags, reset at each enabling, keep the payout animation and the closing to one
 * run per showing.
 */
#include "sdk/slot_machine/slot_prize_window.h"

#include "sdk/slot_machine/slot_machine_manager.h"
#include "sdk/slot_machine/sprite_lerp_anim.h"

#include "sdk/analytics/analytics_manager.h"
#include "sdk/shop/item_selector.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/ui/extended_button.h"
#include "sdk/ui/menu_animator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace ZandorSDKSlim::Assets::SlotMachine {
namespace {

// A window that closes with nothing to pay waits this long first. unit: s.
constexpr float k_EmptyPayoutDelay = 0.2f;
// Margin after the last coin sprite should have landed before the window closes anyway. unit: s.
constexpr float k_PayoutGrace = 0.75f;

// Null while no manager exists; callers then skip the counter and the machine but still let the
// window close.
SlotMachineManager* Manager() {
  return SlotMachineManager::IsInstanceNull() ? nullptr : SlotMachineManager::Instance();
}

// Adds up the phases of one sprite's flight, for example 0.2 + 0.5 + 0.2 + 0.1 = 1.0 s. The coin
// window uses it to work out when the last sprite should have landed.
float FlightSeconds(const CoinLerpAnimData& i_Data) {
  return i_Data.InitialSizeDeltaDuration + i_Data.MoveDuration + i_Data.FinalSizeDeltaDuration +
         i_Data.FinalAnimData.Duration;
}

}  // namespace

// ---- Base -------------------------------------------------------------------------------------

void SlotPrizeWindowBase::OnEnable() {
  // Windows are reused, so both flags are reset at every showing; otherwise a second visit would
  // ignore the claim press and refuse to close.
  m_CloseButtonWorking = true;
  m_IsClosingScreen = false;
  if (UI::ExtendedButton* claim = ClaimButton.Get()) {
    // The previous claim press switched the button off, so it has to be switched on again.
    claim->GetGameObject().SetActive(true);
    m_ClaimHandler = claim->onDown.Add([this] { OnButtonDown(); });
  }
}

void SlotPrizeWindowBase::OnDisable() {
  if (UI::ExtendedButton* claim = ClaimButton.Get()) claim->onDown.Remove(m_ClaimHandler);
  m_ClaimHandler = 0;
}

void SlotPrizeWindowBase::Open() { GetGameObject().SetActive(true); }

void SlotPrizeWindowBase::OnButtonDown() {
  // Hides the button but closes nothing: each derived window decides when its payout is over.
  if (UI::ExtendedButton* claim = ClaimButton.Get()) claim->GetGameObject().SetActive(false);
}

void SlotPrizeWindowBase::Close() {
  // Lets one call through per showing. The last landing coin and the fallback timer can both ask
  // to close, and a second pass would draw the jackpot twice.
  if (!GetGameObject().ActiveInHierarchy() || m_IsClosingScreen) return;
  m_CloseButtonWorking = false;
  // Drawn before the machine reopens, because its opening writes the jackpot on the label. The
  // coin window took its own amount earlier, in GrantPrize, so the payout is unaffected.
  if (SlotMachineManager* manager = Manager()) manager->CalculateJackpot();
  m_IsClosingScreen = true;
  StartRoutine(Closing());
}

engine::Routine SlotPrizeWindowBase::Closing() {
  // The animators hide together, so the longest time covers them all; with none, the machine
  // reopens without a wait.
  float longest = 0.f;
  for (const auto& ref : MenuAnimators) {
    if (Animation::MenuAnimator* animator = ref.Get()) {
      animator->StartHideAnimation();
      longest = std::max(longest, animator->FullTimeHide());
    }
  }
  if (longest > 0.f) co_await engine::WaitUnscaled(longest);
  // The machine opens first and this window goes last, since disabling the object that runs the
  // routine would end it before the machine is back.
  if (SlotMachineManager* manager = Manager()) manager->Open();
  GetGameObject().SetActive(false);
}

void SlotPrizeWindowBase::SetRefs() {
  std::vector<Animation::MenuAnimator*> animators;
  GetGameObject().GetComponentsInChildren<Animation::MenuAnimator>(animators, true);
  MenuAnimators.assign(animators.begin(), animators.end());
}

// ---- Coins ------------------------------------------------------------------------------------

void SlotPrizeWindowCoins::GrantPrize(const PrizeData&) {
  SlotMachineManager* manager = Manager();
  // The amount comes from the shared jackpot and not from the prize record, whose parameter is
  // unused. Without a manager it is 0.
  const int jackpot = manager ? manager->GetData().WinData.CoinAmount : 0;
  // Read before the coins are earned, so the counter has an old value to climb from. With 500
  // coins and a jackpot of 300, the balance becomes 800 while the counter starts at 500.
  m_BalanceBefore = Shop::ShopManager::PlayerMoney();
  // A negative jackpot pays nothing; it must not take coins away.
  m_Credited = std::max(0, jackpot);
  m_ShownBalance = m_BalanceBefore;
  // One committed write, before anything is animated.
  Shop::ShopManager::Instance()->EarnMoney(m_Credited);
  OnCoinsCredited.Raise(m_Credited);
}

void SlotPrizeWindowCoins::OnEnable() {
  SlotPrizeWindowBase::OnEnable();
  if (engine::Text* text = PrizeText.Get()) text->SetText(std::to_string(m_Credited));
  // The coins are already in the balance, so the counter is put back to the old value for the
  // flight to count up.
  m_ShownBalance = m_BalanceBefore;
  if (SlotMachineManager* manager = Manager()) manager->ShowCoinAmount(m_ShownBalance, false);

  engine::Transform* parent = m_CoinsData.Parent.Get();
  // The falling coins are decoration: without a parent or template the window still pays and
  // closes.
  if (!parent || !m_CoinsData.Coin3DTemplate) return;
  for (int i = 0; i < m_CoinsData.Count; ++i) {
    engine::GameObject* coin = engine::Instantiate(m_CoinsData.Coin3DTemplate, parent);
    if (!coin) continue;
    engine::Transform& t = coin->GetTransform();
    // Offsets follow the parent's own axes, so the spread turns with it.
    t.SetPosition(parent->Position() +
                  parent->Right() * engine::Random::Range(-m_CoinsData.PositionXMax, m_CoinsData.PositionXMax) +
                  parent->Forward() * engine::Random::Range(-m_CoinsData.PositionZMax, m_CoinsData.PositionZMax));
    t.SetEulerAngles({engine::Random::Range(0.f, 360.f), engine::Random::Range(0.f, 360.f),
                      engine::Random::Range(0.f, 360.f)});
    t.SetLocalScale(glm::vec3(m_CoinsData.Scale));
    if (auto* body = coin->GetComponent<engine::Rigidbody>()) body->SetVelocity({0.f, -m_CoinsData.Velocity.Value(), 0.f});
  }
}

void SlotPrizeWindowCoins::OnDisable() {
  SlotPrizeWindowBase::OnDisable();
  // The pending calls capture this window, so they are cancelled before they can spawn coins or
  // close it after it has been disabled.
  for (engine::DelayedCall& pending : m_Pending) pending.Cancel();
  m_Pending.clear();
  m_Fallback.Cancel();
  // Landed coins stay in the list after ReceiveCoins destroys them, so those already being
  // destroyed are skipped.
  for (const auto& coin : m_Flying)
    if (engine::GameObject* object = coin.Get(); object && !object->IsDestroying()) engine::GameObject::Destroy(object);
  m_Flying.clear();
  // The 3D coins go too, a bounded number of them: whatever else sits there stays.
  if (engine::Transform* parent = m_CoinsData.Parent.Get()) {
    engine::GameObject& holder = parent->GetGameObject();
    // For 12 coins the limit is 15 + 1 = 16 objects.
    const int cap = static_cast<int>(1.25 * m_CoinsData.Count) + 1;
    int destroyed = 0;
    // The child count is read once and the index keeps moving, which relies on Destroy marking a
    // child and not removing it from the list at once.
    for (size_t i = 0, n = holder.ChildCount(); i < n && destroyed < cap; ++i) {
      engine::GameObject* child = holder.ChildObject(i);
      if (!child || child->IsDestroying()) continue;
      engine::GameObject::Destroy(child);
      ++destroyed;
    }
  }
}

int SlotPrizeWindowCoins::FlyingCoins() const {
  // Counts live objects, because the list's size would include coins that have already landed.
  int count = 0;
  for (const auto& coin : m_Flying)
    if (engine::GameObject* object = coin.Get(); object && !object->IsDestroying()) ++count;
  return count;
}

void SlotPrizeWindowCoins::OnButtonDown() {
  SlotPrizeWindowBase::OnButtonDown();
  // One payout flight per showing: the flag falls at the first claim, and Close clears it too.
  if (!m_CloseButtonWorking) return;
  m_CloseButtonWorking = false;
  FullAmountCoinsToReceive = m_Credited;
  SlotMachineManager* manager = Manager();
  // With nothing to fly, the window closes after a short delay of its own.
  if (FullAmountCoinsToReceive <= 0 || !manager) {
    AmountCoinsReceivedPerAnim = 0;
    Invoke(k_EmptyPayoutDelay, [this] { Close(); });
    return;
  }
  const CoinUIAnimSettings& settings = manager->GetData().WinData.CoinUIAnimData;
  // Never more sprites than coins, and at least one: a setting of 10 with 4 coins gives 4 sprites.
  const int sprites = std::max(1, std::min(settings.Amount, FullAmountCoinsToReceive));
  // Rounds the share up so that the sprites together cover the full amount. 100 coins on 8 sprites
  // give 107 / 8 = 13 each, and the last one brings the remaining 9. The sum is made in 64 bits
  // because it could overflow an int.
  AmountCoinsReceivedPerAnim =
      static_cast<int>((static_cast<int64_t>(FullAmountCoinsToReceive) + sprites - 1) / sprites);
  // Sprite i starts i delays after the press; the handles are kept so that OnDisable can cancel
  // them.
  for (int i = 0; i < sprites; ++i)
    m_Pending.push_back(Invoke(settings.DelayBetweenCoins * static_cast<float>(i), [this] { SpawnFlyingCoin(); }));
  // Whatever happens to the sprites, the window closes once they should all have landed.
  const float last = settings.DelayBetweenCoins * static_cast<float>(sprites - 1) + FlightSeconds(settings.AnimData);
  // For 8 sprites 0.1 s apart with a flight of 1.0 s, the last lands at 1.7 s and this fires at
  // 2.45 s. It sets the counter to the full total first, since a sprite that never arrived would
  // have left it short.
  m_Fallback = Invoke(last + k_PayoutGrace, [this] {
    if (!IsClosingScreen()) {
      m_ShownBalance = m_BalanceBefore + m_Credited;
      if (SlotMachineManager* m = Manager()) m->ShowCoinAmount(m_ShownBalance, false);
      Close();
    }
  });
}

void SlotPrizeWindowCoins::SpawnFlyingCoin() {
  SlotMachineManager* manager = Manager();
  engine::RectTransform* target = manager ? manager->CoinUITargetTransform.Get() : nullptr;
  engine::RectTransform* spawn = CoinUISpawnTransform.Get();
  // Giving up here leaves the amount still to receive untouched, so landings alone can't close the
  // window and the fallback does.
  if (!CoinEarnTemplate || !target || !spawn) return;
  engine::GameObject* coin = engine::Instantiate(CoinEarnTemplate, target);
  if (!coin) return;
  auto* flight = coin->GetComponent<CoinLerpAnim>();
  if (!flight) {
    engine::Log::Error("SlotPrizeWindowCoins: the coin template '{}' carries no CoinLerpAnim", coin->Name());
    engine::GameObject::Destroy(coin);
    return;
  }
  // Awake is called directly, so the flight is set up before it is given a position and started.
  flight->Awake();
  m_Flying.emplace_back(coin);
  flight->SetPosScale(spawn->Position(), spawn->Size());
  // The counter's size times its own scale gives the final sprite size: 100 x 100 at scale 0.5
  // ends at 50 x 50.
  const glm::vec2 targetSize = target->Size() * glm::vec2(target->LocalScale());
  // The landing callback captures this window, which is why OnDisable destroys coins that are
  // still in flight.
  flight->Animate(targetSize, *target, manager->GetData().WinData.CoinUIAnimData.AnimData,
                  [this](SpriteLerpAnim& i_Coin) { ReceiveCoins(i_Coin); });
}

void SlotPrizeWindowCoins::ReceiveCoins(SpriteLerpAnim& i_Coin) {
  // Limits the last share to what is left: with 9 coins remaining and 13 per sprite, 9 are added.
  const int share = std::max(0, std::min(FullAmountCoinsToReceive, AmountCoinsReceivedPerAnim));
  // Added in 64 bits and capped at the largest int, so a huge balance can't wrap to a negative
  // number.
  m_ShownBalance = static_cast<int>(
      std::min<int64_t>(static_cast<int64_t>(m_ShownBalance) + share, std::numeric_limits<int>::max()));
  if (SlotMachineManager* manager = Manager()) manager->ShowCoinAmount(m_ShownBalance, true);
  // Takes off the full share and may go below zero, 9 - 13 = -4, so the test for the end below is
  // <= 0.
  FullAmountCoinsToReceive -= AmountCoinsReceivedPerAnim;
  engine::GameObject& coin = i_Coin.GetGameObject();
  if (!coin.IsDestroying()) engine::GameObject::Destroy(&coin);
  if (FullAmountCoinsToReceive <= 0) Close();
}

// ---- Skin and weapon --------------------------------------------------------------------------

void SlotPrizeWindowItem::GrantPrize(const PrizeData& i_Prize) {
  // Overwrites the item of an earlier win even when nothing is found, so an old item can't be
  // shown as the new prize.
  m_Item = Shop::ShopManager::GetPrizeItem(ItemType());
  if (!m_Item) {
    engine::Log::Error("SlotPrizeWindow: prize \"{}\" has no {} to give", i_Prize.Name,
                       engine::EnumToString(ItemType()));
    return;
  }
  // The item is put on the stand here and once more in OnEnable, when the window is shown.
  ShowOnStand();
  Grant(*m_Item);
}

void SlotPrizeWindowItem::OnEnable() {
  SlotPrizeWindowBase::OnEnable();
  ShowOnStand();
  // Without an item the text is emptied, which removes a name left from an earlier win.
  if (engine::Text* text = ItemNameText.Get()) text->SetText(m_Item ? m_Item->Name : std::string());
}

void SlotPrizeWindowItem::ShowOnStand() const {
  if (!m_Item) return;
  if (Shop::ItemSelector* selector = Selector()) selector->SelectItem(m_Item->Index, true);
}

void SlotPrizeWindowItem::OnButtonDown() {
  SlotPrizeWindowBase::OnButtonDown();
  // Nothing has to fly, so the window closes with the press; Close itself turns away a repeated
  // one.
  Close();
}

Shop::eItemType SlotPrizeWindowSkin::ItemType() const { return Shop::eItemType::Skin; }
Shop::ItemSelector* SlotPrizeWindowSkin::Selector() const { return Skins.Get(); }

void SlotPrizeWindowSkin::Grant(const Shop::ItemData& i_Item) {
  // Reported before SetOwned, so analytics receives the skin before this grant marks it as owned.
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->ItemBuy(i_Item, AnalyticsManager::k_UnlockSlotMachine);
  i_Item.SetOwned();
  i_Item.SelectItem();
  // Raised last, so listeners find the new selection already made.
  Shop::ShopManager::SelectionChanged.Raise();
}

Shop::eItemType SlotPrizeWindowWeapon::ItemType() const { return Shop::eItemType::Weapon; }
Shop::ItemSelector* SlotPrizeWindowWeapon::Selector() const { return BikesSelector.Get(); }

void SlotPrizeWindowWeapon::Grant(const Shop::ItemData& i_Item) {
  // The weapon is owned and selected before it is reported, the reverse of the skin's order; keep
  // this in mind before merging the two.
  i_Item.SetOwned();
  i_Item.SelectItem();
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->ItemBuy(i_Item, AnalyticsManager::k_UnlockSlotMachine);
  Shop::ShopManager::SelectionChanged.Raise();
}

}  // namespace ZandorSDKSlim::Assets::SlotMachine
