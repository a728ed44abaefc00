/*
 * Switches the interface between its screens, writes the counters and plays a won level's coins
 * into the money counter. While enabled, it fills the game manager's hooks and listens for shop
 * and coin events; OnDisable undoes both. A claim runs from AnimateCoins through staggered
 * SpawnCoin calls to ReceiveCoins, which moves the counters on and finally asks for the level
 * reset. m_ShownReward ties the payout to DisplayedMoney, so the visible balance trails the stored
 * one until the coins land. StartScreenUI must run between two claims, because its ClearPayout
 * call is what makes the claim button work again.
 */
#include "game/ui/ui_manager.h"

#include "game/flow/game_manager.h"
#include "game/input/input_manager.h"

#include "sdk/core/game_config.h"
#include "sdk/core/managers.h"
#include "sdk/core/storage_manager.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/slot_machine/slot_machine_manager.h"
#include "sdk/slot_machine/sprite_lerp_anim.h"
#include "sdk/core/tween_ids.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

#include <algorithm>
#include <cstdint>
#include <string>

using ZandorSDKSlim::GameConfig;
using ZandorSDKSlim::GameManager;
using ZandorSDKSlim::StorageManager;
using ZandorSDKSlim::Assets::SlotMachine::CoinLerpAnim;
using ZandorSDKSlim::Assets::SlotMachine::SlotMachineData;
using ZandorSDKSlim::Assets::SlotMachine::SlotMachineManager;
using ZandorSDKSlim::Assets::SlotMachine::SpriteLerpAnim;
using ZandorSDKSlim::Shop::ShopManager;

namespace {

// An unset or expired reference is skipped, so a scene may leave a layer or icon unwired.
void Show(const engine::Ref<engine::GameObject>& i_Object, bool i_Show) {
  if (engine::GameObject* object = i_Object.Get()) object->SetActive(i_Show);
}

void Write(const engine::Ref<engine::Text>& i_Text, const std::string& i_Value) {
  if (engine::Text* text = i_Text.Get()) text->SetText(i_Value);
}

// The game manager when one is registered; never creates one (teardown, tests without a loop).
GameManager* ExistingGameManager() {
  if (!engine::World::CurrentOrNull() || GameManager::IsInstanceNull()) return nullptr;
  return GameManager::Instance();
}

// A finger may still be down when the screen changes; clearing the flag keeps that press from
// carrying over to the next screen.
void ReleasePointer() {
  if (InputManager* input = InputManager::Instance()) input->IsPointerDown = false;
}

}  // namespace

void UIManager::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  if (!m_Data) m_Data = SlotMachineData::Configured();
}

// The fallback is stored in m_Data, so the error is logged once and later calls reuse the same
// defaults. m_Data owns the returned object.
const SlotMachineData& UIManager::Data() {
  if (!m_Data) {
    engine::Log::Error("UIManager: no slot machine data is configured; the coin payout uses the defaults");
    m_Data = std::make_shared<SlotMachineData>();
  }
  return *m_Data;
}

void UIManager::OnEnable() {
  Singleton::OnEnable();
  // The haptics switch first, from the player's stored choice.
  const bool haptics = StorageManager::Instance()->IsHatpicEnabled();
  ZandorSDKSlim::Managers::Instance()->IsHapticEnabled = haptics;
  ShowHapticIcons(haptics);

  // The lambdas capture this, so the ids are kept for OnDisable to remove them before the object
  // goes away.
  m_SpentOrEarnedHandler = ShopManager::SpentOrEarnedCoins.Add([this] { UpdateMoney(); });
  m_ShopOpenedHandler = ShopManager::ShopOpendOrClosed.Add([this] { UpdateMoney(); });
  m_CoinSettleHandler = CoinLerpAnim::OnFinalSettleStarted.Add([this] { AddedMoneyAnime(); });
  // Each hook holds a single callback: assigning replaces whatever was there, and OnDisable
  // empties it.
  if (GameManager* game = GameManager::Instance()) {
    game->ShowStartScreen = [this] { StartScreenUI(); };
    game->ShowLevelCompletedScreen = [this] { LevelCompletedUI(); };
    game->ShowLevelFailedScreen = [this] { LevelFailedUI(); };
    game->RefreshCounters = [this] { UpdateNumKills(); };
  }
}

void UIManager::OnDisable() {
  Singleton::OnDisable();
  ShopManager::SpentOrEarnedCoins.Remove(m_SpentOrEarnedHandler);
  ShopManager::ShopOpendOrClosed.Remove(m_ShopOpenedHandler);
  CoinLerpAnim::OnFinalSettleStarted.Remove(m_CoinSettleHandler);
  m_SpentOrEarnedHandler = m_ShopOpenedHandler = m_CoinSettleHandler = 0;
  if (GameManager* game = ExistingGameManager()) {
    game->ShowStartScreen = nullptr;
    game->ShowLevelCompletedScreen = nullptr;
    game->ShowLevelFailedScreen = nullptr;
    game->RefreshCounters = nullptr;
  }
}

// ---- Screens ----------------------------------------------------------------------------------

void UIManager::DisableAllCanvases() {
  Show(InGameCanvas, false);
  Show(StartScreenCanvas, false);
  Show(LevelFailedCanvas, false);
  Show(LevelCompletedCanvas, false);
  Show(LevelAndHapticsCanvas, false);
}

void UIManager::StartScreenUI() {
  // This precedes UpdateMoney because it zeroes m_ShownReward, which DisplayedMoney uses.
  ClearPayout();
  DisableAllCanvases();
  UpdateMoney();
  ReleasePointer();
  Show(StartScreenCanvas, true);
  Show(LevelAndHapticsCanvas, true);
  SetLevelText();
}

void UIManager::InGameScreenUI() {
  // The level starts before UpdateNumKills reads the game manager, so the first numbers shown
  // already include what LevelStarted set.
  if (GameManager* game = GameManager::Instance()) game->LevelStarted();
  DisableAllCanvases();
  UpdateNumKills();
  Show(InGameCanvas, true);
  Show(LevelAndHapticsCanvas, true);
}

void UIManager::LevelFailedUI() {
  DisableAllCanvases();
  Show(LevelFailedCanvas, true);
  ReleasePointer();
  Show(LevelAndHapticsCanvas, true);
}

void UIManager::LevelCompletedUI() {
  DisableAllCanvases();
  // AnimateCoins hides the claim button separately from its canvas, so showing the canvas alone
  // would not bring it back.
  Show(ClaimButtonWinScreen, true);
  Show(LevelCompletedCanvas, true);
  ReleasePointer();
  Show(LevelAndHapticsCanvas, true);
}

// ---- Texts ------------------------------------------------------------------------------------

void UIManager::SetLevelText() { Write(LevelText, "Level " + std::to_string(StorageManager::Instance()->CurrentLevel())); }

// With 125 coins stored, a reward of 25 and 9 already shown, 16 are still held back and the
// counter reads 109. Without a game manager the stored balance shows in full. Both steps are
// clamped at zero.
int UIManager::DisplayedMoney() const {
  const GameManager* game = ExistingGameManager();
  const int unshown = game ? std::max(0, game->LevelReward() - m_ShownReward) : 0;
  return std::max(0, StorageManager::Instance()->Money() - unshown);
}

void UIManager::UpdateMoney() { Write(MoneyText, std::to_string(DisplayedMoney())); }

void UIManager::UpdateNumKills() {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  Write(AliveText, std::to_string(game->PlayersAlive) + "/" + std::to_string(game->NumPlayers));
  Write(PlayerKillsText, std::to_string(game->PlayerKills));
  Write(PlayerKillsTextWinScreen, std::to_string(game->PlayerKills));
  Write(MoneyWinAmountText, std::to_string(game->EarnedCoinsThisGame()));
}

void UIManager::AddedMoneyAnime() {
  engine::Text* text = MoneyText.Get();
  if (!text) return;
  engine::Transform& transform = text->GetTransform();
  // Coins can settle faster than a pulse lasts. Stopping the running pulse and restoring scale 1
  // first keeps the next one from measuring an enlarged LossyScale and growing with each coin.
  engine::Tween::Kill(&transform, false);
  transform.SetLocalScale(glm::vec3(1.f));
  static const ZandorSDKSlim::TweenVariablesEditor k_Defaults;
  const GameConfig* config = GameConfig::Instance();
  const ZandorSDKSlim::TweenVariablesEditor& tweens = config ? config->Tweens : k_Defaults;
  // Spared by the level reset that follows a payout, so the counter never stays enlarged.
  engine::Tween::PunchScale(transform, transform.LossyScale() * tweens.MoneyUiTweenScaleUp, tweens.MoneyUiTweenScaleUpTime,
                            10, 1.f)
      .SetId(ZandorSDKSlim::TweenIDsBase::NoKillOnReset);
}

// ---- Buttons ----------------------------------------------------------------------------------

void UIManager::TapToRestart() {
  if (GameManager* game = GameManager::Instance()) game->ResetLevel();
}

void UIManager::TapToContinue() {
  if (GameManager* game = GameManager::Instance()) game->ResetLevel();
}

void UIManager::LevelComplete() {
  if (GameManager* game = GameManager::Instance()) game->LevelCompleted();
}

void UIManager::OpenSkinStore() { ShopManager::Instance()->Open(ZandorSDKSlim::Shop::eItemType::Skin); }

void UIManager::OpenBikeStore() { ShopManager::Instance()->Open(ZandorSDKSlim::Shop::eItemType::Weapon); }

// The layers stay hidden until one of the screen methods runs again.
void UIManager::OpenSlotMachine() {
  DisableAllCanvases();
  SlotMachineManager::Instance()->Open();
}

// Sets the live flag and the stored choice together; OnEnable reads the stored one back, so the
// two must not drift apart.
void UIManager::EnableDisableHaptics(bool i_Enable) {
  ZandorSDKSlim::Managers::Instance()->IsHapticEnabled = i_Enable;
  StorageManager::Instance()->SetIsHatpicEnabled(i_Enable);
  if (GameManager* game = GameManager::Instance()) game->Haptic(engine::eHapticType::Selection, false, true);
  ShowHapticIcons(i_Enable);
}

void UIManager::ShowHapticIcons(bool i_Enabled) {
  Show(HapticOffIcon, i_Enabled);
  Show(HapticOnIcon, !i_Enabled);
}

void UIManager::PointerDown() { InputManager::Instance()->PointerDown(); }
void UIManager::PointerUp() { InputManager::Instance()->PointerUp(); }
void UIManager::BeginDrag() { InputManager::Instance()->BeginDrag(); }
void UIManager::EndDrag() { InputManager::Instance()->EndDrag(); }
void UIManager::Drag() { InputManager::Instance()->Drag(); }

// ---- Coin payout ------------------------------------------------------------------------------

void UIManager::AnimateCoins() {
  if (m_ClaimStarted) return;
  m_ClaimStarted = true;
  Show(ClaimButtonWinScreen, false);
  GameManager* game = ExistingGameManager();
  const int earned = game ? std::max(0, game->LevelReward() - m_ShownReward) : 0;
  // With nothing to fly in, no coin would arrive to trigger the reset, so it is scheduled here.
  if (earned <= 0) {
    Invoke(k_ContinueDelay, [this] { TapToContinue(); });
    return;
  }
  const auto& settings = Data().WinData.CoinUIAnimData;
  // At least one sprite, so every payout ends.
  const int sprites = std::max(1, settings.Amount);
  m_FullAmountCoinsToReceive = earned;
  // Rounds up so the sprites together cover the whole reward: 25 coins over 10 sprites gives (25 +
  // 9) / 10 = 3 each. Rounding down would give 2 and leave 5 unpaid, so the remainder would never
  // reach zero. The 64-bit sum cannot overflow for a large reward.
  m_AmountCoinsReceivedPerAnim = static_cast<int>((static_cast<int64_t>(earned) + sprites - 1) / sprites);
  m_PayoutDone = false;
  for (int i = 0; i < sprites; ++i)
    m_PendingCoins.push_back(Invoke(settings.DelayBetweenCoins * static_cast<float>(i), [this] { SpawnCoin(); }));
}

void UIManager::SpawnCoin() {
  engine::RectTransform* target = CoinUITargetTransform.Get();
  engine::RectTransform* spawn = CoinUISpawnTransform.Get();
  if (!CoinEarnTemplate || !target || !spawn) return;
  engine::GameObject* coin = engine::Instantiate(CoinEarnTemplate, target);
  if (!coin) return;
  auto* flight = coin->GetComponent<CoinLerpAnim>();
  if (!flight) {
    engine::Log::Error("UIManager: the coin template '{}' carries no CoinLerpAnim", coin->Name());
    engine::GameObject::Destroy(coin);
    return;
  }
  // Recorded before the flight starts, so ClearPayout can remove a coin that is still in the air.
  m_Coins.emplace_back(coin);
  // The coin is a child of the target but starts with the spawn rectangle's position and size.
  flight->SetPosScale(spawn->Position(), spawn->Size());
  // Size leaves out the target's own scale, so it is multiplied in: a width of 60 at scale 0.5
  // makes the coin end 30 wide.
  const glm::vec2 targetSize = target->Size() * glm::vec2(target->LocalScale());
  flight->Animate(targetSize, *target, Data().WinData.CoinUIAnimData.AnimData,
                  [this](SpriteLerpAnim& i_Coin) { ReceiveCoins(i_Coin); });
}

// Runs once per landed coin. With 25 coins at 3 each, eight arrivals credit 24, the ninth credits
// the last 1 and leaves the remainder at -2, and a tenth credits 0.
void UIManager::ReceiveCoins(SpriteLerpAnim& i_Coin) {
  // The coins are stored already: an arrival only moves the counters on.
  const int credit = std::max(0, std::min(m_FullAmountCoinsToReceive, m_AmountCoinsReceivedPerAnim));
  m_ShownReward += credit;
  UpdateMoney();
  SlotMachineManager::Instance()->ShowCoinAmount(DisplayedMoney(), true);

  // Subtracts the full share, not the credit, so the remainder may fall below zero; the credit
  // above must be computed first.
  m_FullAmountCoinsToReceive -= m_AmountCoinsReceivedPerAnim;
  // Later arrivals carry nothing; the counter never shows a negative amount.
  Write(MoneyWinAmountText, std::to_string(std::max(0, m_FullAmountCoinsToReceive)));
  // The remainder stays at or below zero for late coins, so m_PayoutDone keeps them from
  // scheduling a second reset.
  if (m_FullAmountCoinsToReceive <= 0 && !m_PayoutDone) {
    m_PayoutDone = true;
    Write(MoneyWinAmountText, "0");
    UpdateMoney();
    Invoke(k_ContinueDelay, [this] { TapToContinue(); });
  }
  // Even a coin that credited nothing is removed. This comes last because i_Coin belongs to the
  // object being destroyed.
  engine::GameObject& coin = i_Coin.GetGameObject();
  if (!coin.IsDestroying()) engine::GameObject::Destroy(&coin);
}

// Cancelling the pending spawns keeps coins of the old payout from appearing after the reset.
// Coins that already landed are still listed in m_Coins, hence the null and IsDestroying checks.
void UIManager::ClearPayout() {
  m_ClaimStarted = false;
  m_ShownReward = 0;
  for (engine::DelayedCall& pending : m_PendingCoins) pending.Cancel();
  m_PendingCoins.clear();
  for (const engine::Ref<engine::GameObject>& coin : m_Coins)
    if (engine::GameObject* object = coin.Get(); object && !object->IsDestroying()) engine::GameObject::Destroy(object);
  m_Coins.clear();
}
