/*
 * Reads the slot machine's settings from content, rejects prize tables the reels could not show,
 * and answers what a spin needs from them. Configured loads the asset on first use and keeps it in
 * the game configuration for later callers. Checks that a single field's range cannot express come
 * after the fields are filled in, since they look at the values just read. At spin time
 * DrawSpinTargets picks the prizes, and the stop type selects which set of delays applies.
 */
#include "sdk/slot_machine/slot_machine_data.h"

#include "sdk/core/game_config.h"

#include <limits>
#include <set>
#include <string>

namespace ZandorSDKSlim::Assets::SlotMachine {
namespace {

// Compares the text with the name of each haptic value from 0 up to None, so None has to stay the
// last enumerator and the values must run without gaps. An absent key leaves io_Type as it was
// passed in. An unknown name fails with the list of accepted names, which is gathered during the
// search.
void ReadHaptic(engine::ContentReader& i_Reader, const char* i_Key, engine::eHapticType& io_Type) {
  if (!i_Reader.Has(i_Key)) return;
  std::string name;
  i_Reader.Field(i_Key, name);
  constexpr int k_Last = static_cast<int>(engine::eHapticType::None);
  std::string names;
  for (int i = 0; i <= k_Last; ++i) {
    const auto type = static_cast<engine::eHapticType>(i);
    if (name == engine::ToString(type)) {
      io_Type = type;
      return;
    }
    names += (i ? ", " : "") + std::string(engine::ToString(type));
  }
  i_Reader.Fail(i_Key, "one of " + names);
}

}  // namespace

void PrizeData::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("PrizeType", PrizeType)
      .Field("Name", Name)
      .Field("Icon", Icon)
      .Field("Chance", Chance, 0, 1'000'000);
  if (Name.empty()) i_Reader.Fail("Name", "a name that is not empty (the reels tell prizes apart by it)");
}

// A time the offer divides by.
static void RequireAboveZero(engine::ContentReader& i_Reader, const char* i_Key, float i_Value, const char* i_Why) {
  // Written as a negated comparison so that NaN, which compares false with everything, fails along
  // with 0 and negative numbers.
  if (!(i_Value > 0.f)) i_Reader.Fail(i_Key, std::string("a number above 0 (") + i_Why + ")");
}

void SlotMAchineStopData::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("DelayStopSpin01", DelayStopSpin01, 0.f, 60.f)
      .Field("DelayStopSpin02", DelayStopSpin02, 0.f, 60.f)
      .Field("DelayStopSpin03", DelayStopSpin03, 0.f, 60.f)
      .Field("DelayAfterSpin", DelayAfterSpin, 0.f, 60.f)
      .Field("TimeStop", TimeStop, 0.f, 60.f)
      .Field("SpeedStop", SpeedStop, engine::Range<float>::Above(0.f, 100.f));
}

void OneMoreControllerData::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("Type", Type)
      .Field("Coins", Coins, 0, 1'000'000'000)
      .Field("MultipleCoins", MultipleCoins, 0.f, 1000.f)
      .Field("TimeCoins", TimeCoins, 0.f, 3600.f)
      .Field("UseTimer", UseTimer)
      .Field("TimeRV", TimeRV, 0.f, 3600.f);
  // The countdown ring divides by its limit; without the ring the limits are not used.
  if (UseTimer) {
    RequireAboveZero(i_Reader, "TimeRV", TimeRV, "the video offer's countdown length, used while UseTimer is on");
    RequireAboveZero(i_Reader, "TimeCoins", TimeCoins, "the coins offer's countdown length, used while UseTimer is on");
  }
}

const SlotMAchineStopData& SlotMachineData::CurrentStopData() const {
  // Any type other than Hard gets the slow set.
  return StopType == eSlotMachineStopType::Hard ? StopHardData : StopSlowData;
}

float SlotMachineData::GetStopDelay(int i_Reel) const {
  const SlotMAchineStopData& data = CurrentStopData();
  if (i_Reel == 0) return data.DelayStopSpin01;
  if (i_Reel == 1) return data.DelayStopSpin02;
  return data.DelayStopSpin03;
}

bool SlotMachineData::DebugMode() const {
  const GameConfig* config = GameConfig::Instance();
  // Without a game configuration debug mode counts as off, so m_DebugWin has no effect then.
  return config && config->Debug.DebugMode();
}

std::vector<const PrizeData*> SlotMachineData::DrawSpinTargets(int i_ReelCount,
                                                               const Shop::ShopData* i_Shop) const {
  // DebugWin is tested first, so a debug win skips the chance roll.
  const bool forcedWin = DebugWin() || WinData.Chance.Value();
  // A forced win draws once and points every reel at this result. Otherwise each reel draws for
  // itself and this one goes unused, so a spin of 3 reels calls GetPrize four times.
  const PrizeData& shared = GetPrize(i_Shop);
  std::vector<const PrizeData*> targets;
  for (int reel = 0; reel < i_ReelCount; ++reel) targets.push_back(forcedWin ? &shared : &GetPrize(i_Shop));
  return targets;
}

std::shared_ptr<SlotMachineData> SlotMachineData::LoadAsset(const std::filesystem::path& i_Path) {
  return std::make_shared<SlotMachineData>(engine::LoadRecord<SlotMachineData>(i_Path));
}

std::shared_ptr<SlotMachineData> SlotMachineData::Configured() {
  GameConfig* config = GameConfig::Instance();
  if (!config) return nullptr;
  // The loaded asset is stored on the configuration, so callers share one object. A missing file
  // stores nothing, and a later call looks for it again; a load that throws also leaves Data
  // unset.
  if (!config->SlotMachine.Data) {
    const std::filesystem::path path = AssetResources::Root() / config->SlotMachine.DataPath;
    if (std::filesystem::exists(path)) config->SlotMachine.Data = LoadAsset(path);
  }
  return config->SlotMachine.Data;
}

void SlotMachineData::Read(engine::ContentReader& i_Reader) {
  // The upper limit is 100 days, or 8,640,000 seconds. With 0 a cooldown is over the moment it
  // starts.
  i_Reader.Field("SecCooldown", SecCooldown, 0, 100 * 24 * 3600)
      // Below 0: one-more spins without limit.
      .Field("AmountAdsWeCanSeeOnCooldown", AmountAdsWeCanSeeOnCooldown, std::numeric_limits<int>::min(), 1000)
      .Field("StopWatchingAdsAfterGift", StopWatchingAdsAfterGift);
  ReadHaptic(i_Reader, "SlotMachineItemLeverHaptic", SlotMachineItemLeverHaptic);
  ReadHaptic(i_Reader, "SlotMachineItemWonHaptic", SlotMachineItemWonHaptic);
  ReadHaptic(i_Reader, "SlotMachineItemStopHaptic", SlotMachineItemStopHaptic);
  i_Reader.Field("Prizes", Prizes)
      .Field("Line1Speed", Line1Speed, engine::Range<float>::Above(0.f, 100.f))
      .Field("Line2Speed", Line2Speed, engine::Range<float>::Above(0.f, 100.f))
      .Field("Line3Speed", Line3Speed, engine::Range<float>::Above(0.f, 100.f))
      .Field("StopType", StopType)
      .Field("StopSlowData", StopSlowData)
      .Field("StopHardData", StopHardData)
      .Field("WinData", WinData)
      .Field("OneMore", OneMore)
      .Field("DelayAfterStopWin", DelayAfterStopWin, 0.f, 60.f)
      .Field("DelayAfterStopFail", DelayAfterStopFail, 0.f, 60.f)
      .Field("DelayNoThanks", DelayNoThanks, 0.f, 60.f)
      .Field("MachineScalerPerAspectRatio", MachineScalerPerAspectRatio, glm::vec2(0.01f), glm::vec2(100.f))
      .Field("Data", Data)
      .Field("m_DebugWin", m_DebugWin);
  // The draw falls back to the first prize, so the table can never be empty; and every prize
  // must fit on a reel.
  if (Prizes.empty() || Prizes.size() > static_cast<size_t>(k_MaxPrizes)) {
    // Sizes 1 and 10 pass; 0 and 11 end up here.
    i_Reader.Fail("Prizes", "1 to 10 prizes (each reel carries 10 pictures)");
  }
  std::set<std::string> names;
  for (const PrizeData& prize : Prizes) {
    // The set refuses a name it already holds, which exposes the duplicate. The comparison is
    // exact, so names differing only in letter case count as different.
    if (!names.insert(prize.Name).second) {
      i_Reader.Fail("Prizes", "prizes with different names (\"" + prize.Name +
                                  "\" twice would make two prizes one on the reels)");
    }
  }
}

}  // namespace ZandorSDKSlim::Assets::SlotMachine
