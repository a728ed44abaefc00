/*
 * Runs the slot machine's scene side: it opens the screen, keeps the coin counter, and works out
 * from stored settings whether a free or a one-more spin is due. InitNewTimer stamps the start of
 * a cooldown and resets the records tied to it. Nothing ticks by itself after that: TimerSecCount
 * compares the stamp with the device clock whenever it is polled. WatchedAds and ReceivedGift
 * update the records that CanHaveOneMoreSpin weighs against the asset's limits.
 */
#include "sdk/slot_machine/slot_machine_manager.h"

#include "sdk/slot_machine/cooldown_time_stamp.h"

#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/stored_settings.h"
#include "sdk/ui/animators.h"

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/text.h"

#include <limits>

namespace ZandorSDKSlim::Assets::SlotMachine {

using engine::PlayerPrefs;

void SlotMachineManager::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  if (!Data) Data = SlotMachineData::Configured();
  // Goes through GetData, so Data is filled here even when no asset is configured.
  CalculateJackpot();
}

SlotMachineData& SlotMachineManager::GetData() {
  // Asked before the manager woke, the configured asset still comes first. Without one the
  // defaults hold; they have no prizes, so Open refuses (and says so).
  if (!Data) Data = SlotMachineData::Configured();
  // The default is kept in Data, so later calls return it and do not look for the configured asset
  // again.
  if (!Data) Data = std::make_shared<SlotMachineData>();
  return *Data;
}

bool SlotMachineManager::CanOpen() const { return Data && !Data->Prizes.empty(); }

void SlotMachineManager::Open() {
  // A refusal returns before the activation and the analytics call, so refused attempts are not
  // reported as openings.
  if (!CanOpen()) {
    if (!m_ReportedNoPrizes) {
      engine::Log::Error("SlotMachineManager: no slot machine asset with prizes is configured (expected {} with "
                         "1 to {} prizes); the machine does not open",
                         SlotMachineData::k_ResourcePath, SlotMachineData::k_MaxPrizes);
      m_ReportedNoPrizes = true;
    }
    return;
  }
  if (engine::GameObject* parent = SlotMachineParent.Get()) parent->SetActive(true);
  if (ISlotMachinePanel* panel = SlotMachinePanel.Get()) panel->Open();
  if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SlotMachineOpen();
}

void SlotMachineManager::SetCoinAmount(int i_Value) {
  if (Animation::Scaler* pulse = CoinTextScaler.Get()) {
    // Stopped first so that a change arriving in mid-pulse begins the pulse again.
    pulse->StopAnimation();
    pulse->StartAnimation();
  }
  m_CoinData.SetCoinAmount(i_Value);
  // Reads the balance back, so the counter shows what m_CoinData holds and not simply i_Value.
  if (engine::Text* text = CoinText.Get()) text->SetText(std::to_string(m_CoinData.CoinAmount()));
}

void SlotMachineManager::ShowCoinAmount(int i_Value, bool i_Pulse) {
  if (Animation::Scaler* pulse = CoinTextScaler.Get(); pulse && i_Pulse) {
    pulse->StopAnimation();
    pulse->StartAnimation();
  }
  if (engine::Text* text = CoinText.Get()) text->SetText(std::to_string(i_Value));
}

int SlotMachineManager::TimerSecCount() {
  if (!PlayerPrefs::HasKey(k_LastTimeUsed)) PlayerPrefs::SetString(k_LastTimeUsed, k_NeverUsed);
  const std::string stored = PlayerPrefs::GetString(k_LastTimeUsed, k_NeverUsed);
  std::optional<int64_t> startTicks;
  if (const std::optional<int64_t> value = CooldownTimeStamp::Parse(stored)) {
    startTicks = CooldownTimeStamp::ToUtcTicks(*value);
  }
  if (!startTicks) {
    // Unreadable: counts as never used, and stays as stored until the next cooldown replaces it.
    if (stored != m_ReportedBadTimeStamp) {
      engine::Log::Error("SlotMachineManager: stored \"{}\" holds \"{}\", which is not a date value; "
                         "the machine counts as never used",
                         k_LastTimeUsed, stored);
      m_ReportedBadTimeStamp = stored;
    }
    startTicks = 0;
  }
  const int elapsed = CooldownTimeStamp::ElapsedSeconds(
      *startTicks, CooldownTimeStamp::LocalToUtcTicks(engine::Device::LocalNow()));
  // In 64 bits: a clock set far back makes elapsed hugely negative.
  const int64_t remaining64 = static_cast<int64_t>(GetData().SecCooldown) - elapsed;
  // With a cooldown of 300 and elapsed at the lowest int, the difference is 2,147,483,948, which
  // is beyond int and is cut to 2,147,483,647.
  const int remaining = remaining64 > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
                        : remaining64 < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                                        : static_cast<int>(remaining64);
  // The flag makes the end of a cooldown a single event. With a cooldown of 300, a poll at 120
  // seconds returns 180 and sets it; a poll at 301 returns -1, clears it and calls TimerFinished;
  // later polls only return the number. It is cleared before the call, so a screen that polls
  // again from inside TimerFinished does not set off a second report. A cooldown that ran out
  // before the first poll is not reported.
  if (remaining > 0) {
    m_TimerCounting = true;
  } else if (m_TimerCounting) {
    m_TimerCounting = false;
    TimerFinished();
  }
  return remaining;
}

void SlotMachineManager::InitNewTimer() {
  // m_TimerCounting is not set here; the next poll that finds time remaining does it.
  const int64_t value = CooldownTimeStamp::EncodeLocal(engine::Device::LocalNow());
  PlayerPrefs::SetString(k_LastTimeUsed, CooldownTimeStamp::ToText(value));
  PlayerPrefs::SetInt(k_AdsSeenOnCooldown, 0);
  StoredSettings::SetBool(k_HasReceivedGift, false);
}

void SlotMachineManager::TimerFinished() {
  if (ISlotMachinePanel* panel = SlotMachinePanel.Get()) panel->TimerFinished();
}

int SlotMachineManager::AdsSeenOnCooldown() {
  // A missing counter is stored as 1, while InitNewTimer writes 0. Under a limit of 1 this means
  // no one-more spin is allowed until a first cooldown has started.
  if (!PlayerPrefs::HasKey(k_AdsSeenOnCooldown)) PlayerPrefs::SetInt(k_AdsSeenOnCooldown, 1);
  return PlayerPrefs::GetInt(k_AdsSeenOnCooldown, 1);
}

bool SlotMachineManager::HasReceivedGift() {
  if (!PlayerPrefs::HasKey(k_HasReceivedGift)) StoredSettings::SetBool(k_HasReceivedGift, false);
  return StoredSettings::GetBool(k_HasReceivedGift, false);
}

// A gift already won overrides even an unlimited allowance when StopWatchingAdsAfterGift is on.
// With a limit of 1, a fresh cooldown has 0 used and allows a spin; after WatchedAds the count is
// 1 and the answer is false.
bool SlotMachineManager::CanHaveOneMoreSpin() {
  const SlotMachineData& data = GetData();
  if (data.StopWatchingAdsAfterGift && HasReceivedGift()) return false;
  if (data.AmountAdsWeCanSeeOnCooldown < 0) return true;
  return AdsSeenOnCooldown() < data.AmountAdsWeCanSeeOnCooldown;
}

void SlotMachineManager::WatchedAds() {
  const int seen = AdsSeenOnCooldown();
  // The count stays at the largest int, because adding one there would overflow.
  PlayerPrefs::SetInt(k_AdsSeenOnCooldown, seen == std::numeric_limits<int>::max() ? seen : seen + 1);
}

void SlotMachineManager::ReceivedGift() { StoredSettings::SetBool(k_HasReceivedGift, true); }

void SlotMachineManager::ReceivedOneMoreReward() {
  if (ISlotMachinePanel* panel = SlotMachinePanel.Get()) panel->OneMoreSpinReward();
  if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SlotMachineOneMore();
}

void SlotMachineManager::CalculateJackpot() { GetData().WinData.CalculateNewJackpot(); }

void SlotMachineManager::SetFont() {
  engine::GameObject* parent = SlotMachineParent.Get();
  // Without a font the texts keep the ones they have.
  if (!parent || !FontAssetToUse) return;
  std::vector<engine::Text*> texts;
  parent->GetComponentsInChildren<engine::Text>(texts, true);
  // Every text of this interface is of the one signed-distance kind, so there is no older kind
  // to report.
  for (engine::Text* text : texts) text->SetFont(FontAssetToUse);
}

}  // namespace ZandorSDKSlim::Assets::SlotMachine
