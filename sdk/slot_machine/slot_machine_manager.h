#pragma once
// The slot machine's scene singleton: opening, the coin balance and its counter, the cooldown
// clock, and the one-more counters of the running cooldown.
//
// The cooldown lives in the stored settings only ("SlotMachine_LastTimeUsed",
// "SlotMachine_AdsSeenOnCooldown", "SlotMachine_HasReceivedGift"). The clock is polled:
// TimerSecCount is read every frame or every second by the screen and the offer, and the read
// that first finds the cooldown over tells the screen (TimerFinished).
#include "sdk/slot_machine/coin_data.h"
#include "sdk/slot_machine/slot_machine_data.h"

#include "sdk/core/singleton.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Font;
class RectTransform;
class Text;
}  // namespace engine

namespace ZandorSDKSlim::Animation {
class Scaler;
}

namespace ZandorSDKSlim::Assets::SlotMachine {

// What the manager asks of the machine screen; the screen component implements it.
class ISlotMachinePanel : public engine::Component {
 public:
  virtual void Open() = 0;
  // The cooldown is over: offer the free spin.
  virtual void TimerFinished() = 0;
  // The one-more video was watched: count it and offer the spin.
  virtual void OneMoreSpinReward() = 0;
};

class SlotMachineManager : public Singleton<SlotMachineManager> {
 public:
  static constexpr std::string_view k_LastTimeUsed = "SlotMachine_LastTimeUsed";
  static constexpr std::string_view k_AdsSeenOnCooldown = "SlotMachine_AdsSeenOnCooldown";
  static constexpr std::string_view k_HasReceivedGift = "SlotMachine_HasReceivedGift";
  // The stored "never used" value.
  static constexpr std::string_view k_NeverUsed = "0";

  // The machine's asset; when the scene sets none, the game configuration's at wake.
  std::shared_ptr<SlotMachineData> Data;
  // The font SetFont gives every text of the machine.
  std::shared_ptr<engine::Font> FontAssetToUse;
  // The machine's whole interface, activated when it opens.
  engine::Ref<engine::GameObject> SlotMachineParent;
  engine::Ref<ISlotMachinePanel> SlotMachinePanel;
  // The machine's coin counter: the target of the coin prize window's coin flights.
  engine::Ref<engine::RectTransform> CoinUITargetTransform;
  engine::Ref<engine::Text> CoinText;
  // The pulse of the coin counter, restarted on every balance change.
  engine::Ref<Animation::Scaler> CoinTextScaler;

  // Takes the configured asset when none is set, then draws a jackpot.
  void OnAwakeEvent() override;

  // Activates the interface, opens the screen and reports the opening. A machine without a
  // prize table (no slot asset was found) refuses to open, with one error.
  void Open();
  // The asset can run a spin: it exists and has prizes.
  bool CanOpen() const;
  // The screen closes itself.
  void Close() {}

  // The stored coin balance.
  int CoinAmount() const { return m_CoinData.CoinAmount(); }
  // Restarts the counter's pulse, stores the balance and shows it in CoinText.
  void SetCoinAmount(int i_Value);
  // Shows i_Value in CoinText without storing it (a payout counting up to a balance already
  // stored), pulsing the counter when asked.
  void ShowCoinAmount(int i_Value, bool i_Pulse);

  // Seconds left of the cooldown; 0 or less once it is over (hugely negative when never used).
  int TimerSecCount();
  // Starts a cooldown now; no one-more spin used and no gift won in it yet.
  void InitNewTimer();
  void TimerFinished();

  // A rewarded one-more spin is allowed in this cooldown.
  bool CanHaveOneMoreSpin();
  void WatchedAds();
  void ReceivedGift();
  // Rewarded one-more spins used in this cooldown (1 before the first cooldown ever).
  int AdsSeenOnCooldown();
  bool HasReceivedGift();

  // Success of the one-more video: the screen grants the spin, then the reward is reported.
  void ReceivedOneMoreReward();
  void CalculateJackpot();
  // Set-up action: every text under SlotMachineParent, inactive ones too, takes FontAssetToUse.
  void SetFont();

  // The asset in use (a default one without prizes when nothing is configured).
  SlotMachineData& GetData();

 private:
  CoinData m_CoinData;
  // A cooldown was seen running and its end has not been reported yet.
  bool m_TimerCounting = false;
  // The last unreadable stored start reported, so a bad value is logged once, not every poll.
  std::string m_ReportedBadTimeStamp;
  bool m_ReportedNoPrizes = false;
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine
