#pragma once
// The slot machine's configuration asset: cooldown, one-more limits, haptics, prize table, reel
// speeds and stops, win data and the delays of the machine screen. Read from
// content/slot_machine/SlotMachineData.json; a missing field keeps the default below.
#include "sdk/slot_machine/one_more_controller_data.h"
#include "sdk/slot_machine/prize_data.h"
#include "sdk/slot_machine/slot_machine_stop_data.h"
#include "sdk/slot_machine/win_data.h"

#include "engine/content/content_reader.h"
#include "engine/platform/haptics.h"

#include <glm/vec2.hpp>

#include <filesystem>
#include <memory>
#include <vector>

namespace ZandorSDKSlim::Shop {
class ShopData;
}

namespace ZandorSDKSlim::Assets::SlotMachine {

// Room for a project's own settings; this game adds none.
class SlotMachineCustomData {
 public:
  void Read(engine::ContentReader&) {}
};

class SlotMachineData {
 public:
  static constexpr const char* k_ResourcePath = "slot_machine/SlotMachineData.json";
  // Each reel carries this many pictures, and every prize must fit on it.
  static constexpr int k_MaxPrizes = 10;

  // Cooldown length. unit: seconds.
  int SecCooldown = 300;
  // Rewarded one-more spins allowed per cooldown; negative: unlimited.
  int AmountAdsWeCanSeeOnCooldown = 1;
  // No more one-more spins in a cooldown once a prize has been won in it.
  bool StopWatchingAdsAfterGift = true;
  engine::eHapticType SlotMachineItemLeverHaptic = engine::eHapticType::Selection;
  engine::eHapticType SlotMachineItemWonHaptic = engine::eHapticType::Selection;
  engine::eHapticType SlotMachineItemStopHaptic = engine::eHapticType::Selection;
  // 1 to k_MaxPrizes entries; the first is the fallback prize and should pay coins.
  std::vector<PrizeData> Prizes;
  // Reel speeds. unit: strips (full turns) per second.
  float Line1Speed = 1.f;
  float Line2Speed = 1.f;
  float Line3Speed = 1.f;
  eSlotMachineStopType StopType = eSlotMachineStopType::Slow;
  SlotMAchineStopData StopSlowData;
  SlotMAchineStopData StopHardData;
  SlotMachine::WinData WinData;
  OneMoreControllerData OneMore;
  // Pauses after a spin before the win or the lose handling. unit: seconds.
  float DelayAfterStopWin = 0.5f;
  float DelayAfterStopFail = 0.25f;
  // Delay before the no-thanks button shows while a one-more spin is on offer. unit: seconds.
  float DelayNoThanks = 1.5f;
  // Machine scale on a 16:9 screen (x) and on a 19.5:9 screen (y).
  glm::vec2 MachineScalerPerAspectRatio{1.f, 0.9f};
  SlotMachineCustomData Data;
  // Every spin wins while the game's debug mode is on.
  bool m_DebugWin = false;

  // The stop data of StopType.
  const SlotMAchineStopData& CurrentStopData() const;
  float DelayAfterSpin() const { return CurrentStopData().DelayAfterSpin; }
  // DelayStopSpin01 for reel 0, 02 for reel 1, 03 for any other reel.
  float GetStopDelay(int i_Reel) const;

  bool DebugMode() const;
  bool NotDebugMode() const { return !DebugMode(); }
  bool DebugWin() const { return DebugMode() && m_DebugWin; }

  // WinData's prize draw over this table.
  const PrizeData& GetPrize(const Shop::ShopData* i_Shop) const { return WinData.GetPrize(Prizes, i_Shop); }
  // The targets of one spin, one per reel: all the same prize on a forced win (DebugWin, or
  // WinData.Chance coming out true), otherwise an independent draw per reel.
  std::vector<const PrizeData*> DrawSpinTargets(int i_ReelCount, const Shop::ShopData* i_Shop) const;

  static std::shared_ptr<SlotMachineData> LoadAsset(const std::filesystem::path& i_Path);
  // The game configuration's asset, loaded from the file its SlotMachine group names on first
  // use; null when there is no configuration or no such file. A broken file throws
  // engine::ContentError.
  static std::shared_ptr<SlotMachineData> Configured();
  void Read(engine::ContentReader& i_Reader);
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine
