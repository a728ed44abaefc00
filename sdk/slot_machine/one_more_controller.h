#pragma once
// The one-more offer shown while the machine cools down, in place of the spin button: a button
// that plays a rewarded video for one more spin, or one priced in coins, and the time left
// until the next free spin. OneMoreRV shrinks an offer away after a configured time;
// RewardVideoController shows an element only while a rewarded video is ready.
//
// Only a watched video gives the video offer's spin; the coins offer gives it once the price
// is spent. Both count against the one-more spins of the cooldown.
#include "sdk/slot_machine/hours_minutes_time.h"
#include "sdk/slot_machine/one_more_controller_data.h"

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ZandorSDKSlim::UI {
class ExtendedButton;
}

namespace ZandorSDKSlim::Assets::SlotMachine {

class OneMoreController : public engine::Component {
 public:
  static constexpr const char* k_Placement = "RV_SlotMachineOneMore";

  engine::Ref<engine::GameObject> m_OneMoreRV;
  engine::Ref<UI::ExtendedButton> m_OneMoreRVButton;
  engine::Ref<engine::GameObject> m_OneMoreCoins;
  engine::Ref<UI::ExtendedButton> m_OneMoreCoinsButton;
  engine::Ref<HoursMinutesTime> m_TimerText;
  engine::Ref<engine::Text> m_Coins;

  // Re-reads the offer: which button shows, and the price.
  void OnEnable() override;
  void OnDisable() override;
  // The time left, and the switch back to the spin button once the cooldown is over.
  void Update() override;

  // The coins offer's price: OneMore.Coins multiplied m_Multipler times by MultipleCoins, each
  // time rounded to the nearest integer (halves to even); at most the largest int.
  int Cost() const;
  static int Cost(const OneMoreControllerData& i_Data, int i_Multipler);
  void ClearMultipler() { m_Multipler = 0; }
  void AddMultipler() { ++m_Multipler; }

  // Asks the ads manager for the one-more video; a watched video gives the spin.
  void OneMoreDownRV();
  // Spends the price through the shop and gives the spin; nothing when the balance is short.
  void OneMoreDownCoins();

 private:
  int m_Multipler = 0;
  engine::EventHandlerId m_RVHandler = 0;
  engine::EventHandlerId m_CoinsHandler = 0;
};

// The countdown ring of an offer: its fill shows the time left, and once the time is up the
// offer shrinks away. Only while OneMore.UseTimer is on.
class OneMoreRV : public engine::Component {
 public:
  engine::Ref<engine::Transform> m_Root;
  engine::Ref<engine::Image> m_Progress;
  eOneMoreType m_Type = eOneMoreType::RV;

  void OnEnable() override;
  void Update() override;
  float Time() const { return m_Time; }

 private:
  float m_Time = 0.f;
  bool m_Shrinking = false;
};

// m_Root shows exactly while the ads manager has a rewarded video ready.
class RewardVideoController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> m_Root;

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  void Refresh();
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine
