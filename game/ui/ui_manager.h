#pragma once
// The in-game interface: switches between the start screen, the head-up display, the level-failed
// and the level-completed screens (the level and haptics layer shows with each), keeps their
// texts, shows a won level's coins (stored with the win) arrive with a flight of coin sprites into
// the coin counter and keeps the haptics switch. The game loop reaches it through the game manager's interface hooks, which
// it fills while enabled; buttons and touch surfaces call its public operations.
//
// The layout of a portrait phone is built by BuildInGameInterface (in_game_interface.cpp).
#include "sdk/core/singleton.h"
#include "sdk/slot_machine/slot_machine_data.h"

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/scheduler.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <memory>
#include <vector>

namespace ZandorSDKSlim::Assets::SlotMachine {
class SpriteLerpAnim;
}

class UIManager : public ZandorSDKSlim::Singleton<UIManager> {
 public:
  // Delay between the last coin credited (or a payout with nothing to pay) and the reset.
  static constexpr float k_ContinueDelay = 0.2f;  // unit: s

  // The five layers this interface switches; the last shows with every screen.
  engine::Ref<engine::GameObject> InGameCanvas;
  engine::Ref<engine::GameObject> StartScreenCanvas;
  engine::Ref<engine::GameObject> LevelFailedCanvas;
  engine::Ref<engine::GameObject> LevelCompletedCanvas;
  engine::Ref<engine::GameObject> LevelAndHapticsCanvas;

  engine::Ref<engine::Text> LevelText;
  engine::Ref<engine::Text> AliveText;
  engine::Ref<engine::Text> PlayerKillsText;
  engine::Ref<engine::Text> PlayerKillsTextWinScreen;
  engine::Ref<engine::Text> MoneyText;
  engine::Ref<engine::Text> MoneyWinAmountText;

  // One direction arrow per rider, child i for rider i of the level; the camera places them.
  engine::Ref<engine::Transform> PlayerIndicatorsHolder;
  engine::Ref<engine::GameObject> ClaimButtonWinScreen;

  // One flying coin, carrying a CoinLerpAnim; made under CoinUITargetTransform.
  engine::Template CoinEarnTemplate;
  engine::Ref<engine::RectTransform> CoinUITargetTransform;
  engine::Ref<engine::RectTransform> CoinUISpawnTransform;

  // The two faces of the haptics switch: HapticOffIcon shows while haptics are on (tapping it
  // turns them off), HapticOnIcon while they are off.
  engine::Ref<engine::GameObject> HapticOnIcon;
  engine::Ref<engine::GameObject> HapticOffIcon;

  // Wired by the scene; no behaviour here touches them.
  engine::Ref<engine::GameObject> TopBar;
  engine::Ref<engine::GameObject> SkinShopCanvas;
  engine::Ref<engine::GameObject> BikeShopCanvas;
  engine::Ref<engine::GameObject> FadeOverlay;

  // The slot machine's data asset (the coin flight settings); the configured one at wake when
  // the scene sets none.
  std::shared_ptr<const ZandorSDKSlim::Assets::SlotMachine::SlotMachineData> m_Data;

  void OnAwakeEvent() override;
  // Haptics switch from the stored setting, then the coin and game-loop subscriptions.
  void OnEnable() override;
  void OnDisable() override;

  // ---- Called by the game loop and gameplay ----
  void StartScreenUI();
  void InGameScreenUI();
  void LevelCompletedUI();
  void LevelFailedUI();
  void UpdateNumKills();
  // The coin counter's pulse, as each coin begins its final settle.
  void AddedMoneyAnime();
  void DisableAllCanvases();

  // ---- Bound to buttons and touch areas ----
  void TapToStart() { InGameScreenUI(); }
  void TapToRestart();
  void TapToContinue();
  void LevelComplete();
  // The claim button: the level's reward, already stored, flies into the counter as coin
  // sprites, then the level resets. A second tap does nothing.
  void AnimateCoins();
  void OpenSkinStore();
  void OpenBikeStore();
  void OpenSlotMachine();
  void EnableDisableHaptics(bool i_Enable);
  void PointerDown();
  void PointerUp();
  void BeginDrag();
  void EndDrag();
  void Drag();

  // One arriving coin: the counter shows its share arrive, the remainder counts down; resets
  // once, removes the coin.
  void ReceiveCoins(ZandorSDKSlim::Assets::SlotMachine::SpriteLerpAnim& i_Coin);

  void SetLevelText();
  void UpdateMoney();
  // The balance the counter shows: the stored one, less the part of a won level's reward that
  // has not flown in yet.
  int DisplayedMoney() const;

  int FullAmountCoinsToReceive() const { return m_FullAmountCoinsToReceive; }
  int AmountCoinsReceivedPerAnim() const { return m_AmountCoinsReceivedPerAnim; }

 private:
  const ZandorSDKSlim::Assets::SlotMachine::SlotMachineData& Data();
  void ShowHapticIcons(bool i_Enabled);
  void SpawnCoin();
  // Coins and pending spawns of a payout cut short (the reset came first) go with it.
  void ClearPayout();

  int m_FullAmountCoinsToReceive = 0;
  int m_AmountCoinsReceivedPerAnim = 0;
  // How much of the level's reward the counter shows already.
  int m_ShownReward = 0;
  bool m_ClaimStarted = false;
  bool m_PayoutDone = false;
  std::vector<engine::DelayedCall> m_PendingCoins;
  std::vector<engine::Ref<engine::GameObject>> m_Coins;
  engine::EventHandlerId m_SpentOrEarnedHandler = 0;
  engine::EventHandlerId m_ShopOpenedHandler = 0;
  engine::EventHandlerId m_CoinSettleHandler = 0;
};

// Builds the in-game interface of a portrait phone (reference 1080 × 1920, right on taller
// screens too) under i_Parent and returns the object carrying the UIManager.
engine::GameObject* BuildInGameInterface(engine::Transform* i_Parent);
