/*
 * Checks the slot machine's settings record: how it loads and refuses JSON, what it defaults to,
 * and how it draws chances, jackpots and prizes. Loading tests pass text through ReadJson, where a
 * bad field surfaces as a ContentError carrying its path. Draw tests fill a record by hand and
 * count results over many seeded draws, so a failure can be repeated. The random source,
 * preference store, log sink and loaded configuration are shared by the whole process, so tests
 * that replace the sink, store or configuration put it back.
 */
#include "sdk/slot_machine/range_value.h"
#include "sdk/slot_machine/slot_machine_data.h"

#include "sdk/shop/shop_data.h"

#include "sdk/core/game_config.h"
#include "sdk/core/singleton.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/device.h"
#include "engine/platform/player_prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace ZandorSDKSlim::Assets::SlotMachine;
namespace Shop = ZandorSDKSlim::Shop;

// The fallback is a relative path, so without the variable the asset tests depend on the working
// directory.
std::filesystem::path ContentRoot() {
  const char* root = std::getenv("SA_TEST_CONTENT");
  return root ? std::filesystem::path(root) : std::filesystem::path("content");
}

// Opens no file: the name handed to the reader is a label that comes back in ContentError::File.
// Text that is not valid JSON throws the JSON library's own exception before the reader exists.
SlotMachineData ReadJson(const std::string& i_Json) {
  SlotMachineData data;
  const nlohmann::json json = nlohmann::json::parse(i_Json);
  engine::ContentReader reader(json, "SlotMachineData.json");
  data.Read(reader);
  return data;
}

// Fields not set here keep the record's defaults, so a prize made this way has no icon of its own.
PrizeData Prize(eSlotMachinePrizeType i_Type, const char* i_Name, int i_Chance) {
  PrizeData prize;
  prize.PrizeType = i_Type;
  prize.Name = i_Name;
  prize.Chance = i_Chance;
  return prize;
}

// Base for tests that draw prizes or touch ownership and configuration. It gives each test an
// empty in-memory preference store, a fixed seed and no loaded configuration.
class StoredSettingsTest : public ::testing::Test {
 protected:
  // A configuration cached by an earlier test of this process would hide the one a test loads.
  void SetUp() override {
    ZandorSDKSlim::GameConfig::Unload();
    engine::PlayerPrefs::SetStore(&m_Store);
    engine::Random::InitState(20240601u);
  }
  void TearDown() override {
    // The store is a member of this fixture, so the global pointer to it has to be cleared before
    // the fixture is destroyed.
    engine::PlayerPrefs::SetStore(nullptr);
    ZandorSDKSlim::GameConfig::Unload();
  }
  engine::MemoryKeyValueStore m_Store;
};

// ---- The shipped asset and the record defaults ----

TEST(SlotMachineAsset, ShippedAssetLoadsCleanlyWithAFallbackCoinPrizeFirst) {
  std::vector<std::string> warnings;
  engine::Log::SetSink([&](engine::eLogLevel i_Level, std::string_view i_Line) {
    if (i_Level >= engine::eLogLevel::Warning) warnings.emplace_back(i_Line);
  });
  const auto data = SlotMachineData::LoadAsset(ContentRoot() / SlotMachineData::k_ResourcePath);
  // The sink holds a reference to the local list, so it must be removed before the list goes out
  // of scope. Removing it ahead of the assertions also covers an early return from a failed
  // ASSERT.
  engine::Log::SetSink({});
  EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? "" : warnings.front());

  // ASSERT rather than EXPECT, because front() below needs at least one prize.
  ASSERT_GE(data->Prizes.size(), 3u);
  ASSERT_LE(data->Prizes.size(), static_cast<size_t>(SlotMachineData::k_MaxPrizes));
  // A skin or weapon prize with nothing left to give falls back to the first entry.
  EXPECT_EQ(data->Prizes.front().PrizeType, eSlotMachinePrizeType::Coin);
  std::map<eSlotMachinePrizeType, int> types;
  for (const PrizeData& prize : data->Prizes) {
    ++types[prize.PrizeType];
    EXPECT_GT(prize.Chance, 0) << prize.Name;
    EXPECT_FALSE(prize.Icon.empty()) << prize.Name;
  }
  EXPECT_EQ(types.size(), 3u) << "every prize type is on the reels";
  EXPECT_GT(data->WinData.Chance.Chance, 0.f);
  // The upper bound is not drawn, and an equal pair would pay the same jackpot on each draw, so
  // the shipped range has to be a real one.
  EXPECT_LT(data->WinData.CoinAmountRange.x, data->WinData.CoinAmountRange.y);
  EXPECT_GE(data->WinData.CoinUIAnimData.Amount, 1);
}

TEST(SlotMachineAsset, TheShippedConfigurationNamesTheAssetAndItIsLoadedOnce) {
  const std::filesystem::path savedRoot = ZandorSDKSlim::AssetResources::Root();
  ZandorSDKSlim::AssetResources::SetRoot(ContentRoot());
  const std::shared_ptr<SlotMachineData> first = SlotMachineData::Configured();
  const std::shared_ptr<SlotMachineData> second = SlotMachineData::Configured();
  // The global root and configuration are restored before the first ASSERT, which could leave the
  // test early. The two shared pointers keep the asset alive past the unload.
  ZandorSDKSlim::GameConfig::Unload();
  ZandorSDKSlim::AssetResources::SetRoot(savedRoot);
  ASSERT_NE(first, nullptr);
  // Compares addresses, not contents: two equal copies would fail here.
  EXPECT_EQ(first, second) << "one asset, so a jackpot drawn by one reader is seen by all";
  EXPECT_FALSE(first->Prizes.empty());
}

TEST(SlotMachineAsset, NewRecordHoldsTheDocumentedDefaults) {
  // Nothing is read into this record, so the checks see the initial values alone.
  const SlotMachineData data;
  EXPECT_EQ(data.SecCooldown, 300);
  EXPECT_EQ(data.AmountAdsWeCanSeeOnCooldown, 1);
  EXPECT_TRUE(data.StopWatchingAdsAfterGift);
  EXPECT_EQ(data.SlotMachineItemLeverHaptic, engine::eHapticType::Selection);
  EXPECT_EQ(data.StopType, eSlotMachineStopType::Slow);
  EXPECT_FLOAT_EQ(data.StopSlowData.DelayStopSpin02, 0.5f);
  EXPECT_FLOAT_EQ(data.StopHardData.TimeStop, 0.8f);
  EXPECT_FLOAT_EQ(data.StopHardData.SpeedStop, 0.25f);
  EXPECT_EQ(data.WinData.CoinAmountRange, glm::ivec2(500, 2000));
  EXPECT_EQ(data.WinData.CoinAmount, 1000);
  EXPECT_EQ(data.OneMore.Type, eOneMoreType::RV);
  EXPECT_FLOAT_EQ(data.OneMore.MultipleCoins, 3.f);
  EXPECT_FLOAT_EQ(data.DelayNoThanks, 1.5f);
  EXPECT_EQ(data.MachineScalerPerAspectRatio, glm::vec2(1.f, 0.9f));
  EXPECT_FALSE(data.m_DebugWin);
}

TEST(SlotMachineAsset, BadContentIsRefusedNamingTheField) {
  // The number in the name makes entries distinct. Without it the list of eleven would also break
  // the rule on repeated names, which reports the same path, and the count limit would go
  // untested.
  const std::string prize = R"({"PrizeType": "Coin", "Name": "P%d", "Chance": 1})";
  auto prizes = [&](int i_Count) {
    std::string list = "[";
    for (int i = 0; i < i_Count; ++i) {
      std::string entry = prize;
      entry.replace(entry.find("%d"), 2, std::to_string(i));
      // The comma goes in front of each entry but the first, which keeps the list valid JSON for
      // any count, including one.
      list += (i ? "," : "") + entry;
    }
    return list + "]";
  };
  // A valid table for the cases that spoil some other field, so that the spoiled field is the sole
  // reason for refusal.
  const std::string two = prizes(2);
  // Faults of the table as a whole point at /Prizes, while a fault inside an entry points at its
  // index and field. The repeated-name row gives its entries different types to show that the name
  // alone decides.
  const struct {
    const char* Why;
    std::string Json;
    const char* Pointer;
  } cases[] = {
      {"no prize at all", R"({"Prizes": []})", "/Prizes"},
      {"a missing table", R"({})", "/Prizes"},
      {"more prizes than a reel carries", "{\"Prizes\": " + prizes(11) + "}", "/Prizes"},
      {"two prizes of one name",
       R"({"Prizes": [{"Name": "A"}, {"Name": "A", "PrizeType": "Skin"}]})", "/Prizes"},
      {"a nameless prize", R"({"Prizes": [{"Name": ""}]})", "/Prizes/0/Name"},
      {"a negative weight", R"({"Prizes": [{"Name": "A", "Chance": -1}]})", "/Prizes/0/Chance"},
      {"an unknown prize type", R"({"Prizes": [{"Name": "A", "PrizeType": "Gem"}]})",
       "/Prizes/0/PrizeType"},
      {"an unknown haptic", "{\"Prizes\": " + two + R"(, "SlotMachineItemWonHaptic": "Buzz"})",
       "/SlotMachineItemWonHaptic"},
      {"a jackpot range upside down",
       "{\"Prizes\": " + two + R"(, "WinData": {"CoinAmountRange": [900, 100]}})",
       "/WinData/CoinAmountRange"},
      {"a chance above 1", "{\"Prizes\": " + two + R"(, "WinData": {"Chance": {"Chance": 1.5}}})",
       "/WinData/Chance/Chance"},
      {"a payout of no coin sprite",
       "{\"Prizes\": " + two + R"(, "WinData": {"CoinUIAnimData": {"Amount": 0}}})",
       "/WinData/CoinUIAnimData/Amount"},
      {"an unknown ease",
       "{\"Prizes\": " + two +
           R"(, "WinData": {"CoinUIAnimData": {"AnimData": {"MoveEase": "Wobbly"}}}})",
       "/WinData/CoinUIAnimData/AnimData/MoveEase"},
      {"a negative cooldown", "{\"Prizes\": " + two + R"(, "SecCooldown": -1})", "/SecCooldown"},
      // Speeds and countdowns the reels and the offer divide by.
      {"a reel that does not turn", "{\"Prizes\": " + two + R"(, "Line2Speed": 0})", "/Line2Speed"},
      {"a slow stop at no speed", "{\"Prizes\": " + two + R"(, "StopSlowData": {"SpeedStop": 0}})",
       "/StopSlowData/SpeedStop"},
      {"a hard stop at no speed", "{\"Prizes\": " + two + R"(, "StopHardData": {"SpeedStop": 0}})",
       "/StopHardData/SpeedStop"},
      {"a video countdown of no time",
       "{\"Prizes\": " + two + R"(, "OneMore": {"UseTimer": true, "TimeRV": 0, "TimeCoins": 5}})", "/OneMore/TimeRV"},
      {"a coins countdown of no time",
       "{\"Prizes\": " + two + R"(, "OneMore": {"UseTimer": true, "TimeRV": 5, "TimeCoins": 0}})",
       "/OneMore/TimeCoins"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Why);
    try {
      ReadJson(c.Json);
      // Reached when nothing was thrown. It records the failure and lets the remaining cases run,
      // and the trace above says which case it was.
      ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& error) {
      EXPECT_EQ(error.Pointer, c.Pointer) << error.what();
      EXPECT_EQ(error.File, "SlotMachineData.json");
    }
  }
  // Ten prizes fit.
  EXPECT_EQ(ReadJson("{\"Prizes\": " + prizes(10) + "}").Prizes.size(), 10u);
  // A negative allowance means one-more spins without limit.
  EXPECT_EQ(ReadJson("{\"Prizes\": " + two + R"(, "AmountAdsWeCanSeeOnCooldown": -1})").AmountAdsWeCanSeeOnCooldown, -1);
  // Without the countdown ring its limits are not read by anything, so 0 stays allowed.
  EXPECT_EQ(ReadJson("{\"Prizes\": " + two + R"(, "OneMore": {"UseTimer": false, "TimeRV": 0}})").OneMore.TimeRV, 0.f);
}

TEST(SlotMachineAsset, StopDelaysFollowTheStopType) {
  SlotMachineData data;
  // Filled by position, so the field order of the struct matters: the first three values are the
  // delays of reels 0 to 2 and the fourth is the wait after the spin. The two sets differ in those
  // four, so reading the wrong set shows up.
  data.StopSlowData = {0.1f, 0.2f, 0.3f, 0.4f, 0.8f, 0.25f};
  data.StopHardData = {1.1f, 1.2f, 1.3f, 1.4f, 0.8f, 0.25f};
  // Reel 7 is past the third delay and gets that last one, 0.3, so a reel index above 2 is still
  // answered.
  const struct {
    eSlotMachineStopType Type;
    int Reel;
    float Delay;
  } cases[] = {
      {eSlotMachineStopType::Slow, 0, 0.1f}, {eSlotMachineStopType::Slow, 1, 0.2f},
      {eSlotMachineStopType::Slow, 2, 0.3f}, {eSlotMachineStopType::Slow, 7, 0.3f},
      {eSlotMachineStopType::Hard, 0, 1.1f}, {eSlotMachineStopType::Hard, 2, 1.3f},
  };
  for (const auto& c : cases) {
    data.StopType = c.Type;
    EXPECT_FLOAT_EQ(data.GetStopDelay(c.Reel), c.Delay) << "reel " << c.Reel;
  }
  data.StopType = eSlotMachineStopType::Slow;
  EXPECT_FLOAT_EQ(data.DelayAfterSpin(), 0.4f);
  data.StopType = eSlotMachineStopType::Hard;
  EXPECT_FLOAT_EQ(data.DelayAfterSpin(), 1.4f);
}

// ---- Value types ----

TEST(SlotMachineValues, ChanceAndRangeDrawFromTheSeededSource) {
  engine::Random::InitState(7u);
  const ChanceValue always(1.f);
  const ChanceValue never(0.f);
  const RangeValue range(2.f, 3.f);
  // Counted and checked once after the loop, so a broken chance gives one failure instead of up to
  // 2000.
  int neverHits = 0;
  for (int i = 0; i < 2000; ++i) {
    EXPECT_TRUE(always.Value());
    neverHits += never.Value() ? 1 : 0;
    const float v = range.Value();
    // Both ends are accepted for this float range, unlike the whole-number jackpot draw, which
    // leaves out its upper end.
    EXPECT_GE(v, 2.f);
    EXPECT_LE(v, 3.f);
  }
  EXPECT_EQ(neverHits, 0);
  // With one argument both ends are 4, so the draw has a single possible result.
  EXPECT_FLOAT_EQ(RangeValue(4.f).Value(), 4.f);

  // One seed, one sequence of draws.
  engine::Random::InitState(99u);
  const float first = range.Value();
  engine::Random::InitState(99u);
  // Reseeding puts the source back to the same point, so equal results also show that Clone takes
  // no draw of its own.
  EXPECT_FLOAT_EQ(range.Clone().Value(), first);
  EXPECT_FLOAT_EQ(ChanceValue(0.25f).Clone().Chance, 0.25f);

  EXPECT_EQ(RangeValue(1.f, 2.5f).ToString(), "RangeValue min = 1 max = 2.5");
  EXPECT_EQ(RangeValue().ToString(), "RangeValue min = 0 max = 0");
}

TEST(SlotMachineValues, OneMoreShowsTimeOnlyForATimedVideoOffer) {
  OneMoreControllerData data;
  // A new offer is a video with its timer off. The steps below turn on the timer and then change
  // the type, showing that both conditions are needed.
  EXPECT_FALSE(data.ShouldShowTime());
  data.UseTimer = true;
  EXPECT_TRUE(data.ShouldShowTime());
  data.Type = eOneMoreType::Coins;
  EXPECT_FALSE(data.ShouldShowTime());
}

TEST(SlotMachineValues, JackpotIsDrawnFromTheHalfOpenRange) {
  engine::Random::InitState(3u);
  WinData win;
  // Three possible results over 600 draws: the chance that one of them never turns up by luck is
  // negligible.
  win.CoinAmountRange = {10, 13};
  std::map<int, int> seen;
  for (int i = 0; i < 600; ++i) {
    win.CalculateNewJackpot();
    ++seen[win.CoinAmount];
  }
  ASSERT_EQ(seen.size(), 3u) << "10, 11 and 12, never 13";
  EXPECT_EQ(seen.begin()->first, 10);
  EXPECT_EQ(seen.rbegin()->first, 12);
  // An equal pair leaves no value in the half-open range, and the draw then yields the lower
  // bound, 700.
  win.CoinAmountRange = {700, 700};
  win.CalculateNewJackpot();
  EXPECT_EQ(win.CoinAmount, 700);
}

// ---- Prize draw ----

// Counts over many seeded draws, by prize name.
std::map<std::string, int> CountDraws(const SlotMachineData& i_Data, const Shop::ShopData* i_Shop,
                                      int i_Draws) {
  std::map<std::string, int> counts;
  // A prize that was not drawn gets no entry at all, so callers have to treat a missing name as
  // zero.
  for (int i = 0; i < i_Draws; ++i) ++counts[i_Data.GetPrize(i_Shop).Name];
  return counts;
}

TEST_F(StoredSettingsTest, PrizeDrawWeighsEntriesAndTheFirstHasOneExtraTicket) {
  // Weights 1, 2 and 3 make seven tickets, r = 0 to 6: the first entry takes 0 and 1, the second 2
  // and 3, the third 4 to 6. That gives the shares 2/7, 2/7 and 3/7.
  const struct {
    const char* Why;
    std::vector<int> Chances;
    // Expected share of each entry: (chance + 1 for the first) / (sum + 1).
    std::vector<double> Shares;
  } cases[] = {
      {"weights 1, 2, 3", {1, 2, 3}, {2 / 7.0, 2 / 7.0, 3 / 7.0}},
      {"a first entry of weight 0 still wins at r = 0", {0, 0, 5}, {1 / 6.0, 0.0, 5 / 6.0}},
      {"all weights 0", {0, 0}, {1.0, 0.0}},
  };
  // At this count the random spread of a share is below 0.005, so the tolerance of 0.02 leaves
  // room for chance but not for a wrong weight.
  constexpr int k_Draws = 12000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Why);
    SlotMachineData data;
    for (size_t i = 0; i < c.Chances.size(); ++i) {
      data.Prizes.push_back(Prize(eSlotMachinePrizeType::Coin, ("P" + std::to_string(i)).c_str(), c.Chances[i]));
    }
    const auto counts = CountDraws(data, nullptr, k_Draws);
    for (size_t i = 0; i < c.Shares.size(); ++i) {
      const auto found = counts.find("P" + std::to_string(i));
      const double share = found == counts.end() ? 0.0 : found->second / double(k_Draws);
      // A zero share is compared exactly, because the tolerance would let an entry that must not
      // win take up to 2% of the draws.
      if (c.Shares[i] == 0.0) {
        EXPECT_EQ(share, 0.0) << "entry " << i;
      } else {
        EXPECT_NEAR(share, c.Shares[i], 0.02) << "entry " << i;
      }
    }
  }
}

TEST_F(StoredSettingsTest, ItemPrizesNeedAnUnownedItemElseTheFirstEntryPays) {
  Shop::ShopData shop;
  for (int i = 0; i < 3; ++i) {
    Shop::Skin skin;
    skin.Index = i;
    skin.Name = "S" + std::to_string(i);
    shop.ShopItems.SkinList.push_back(skin);
    Shop::Weapon weapon;
    weapon.Index = i;
    weapon.Name = "W" + std::to_string(i);
    shop.ShopItems.WeaponList.push_back(weapon);
  }
  SlotMachineData data;
  // The coin entry has weight 0 but keeps its extra ticket, so each item prize holds 1000 of 2001
  // tickets. In 2000 draws that is about 1000 wins, well above the floor of 800.
  data.Prizes = {Prize(eSlotMachinePrizeType::Coin, "Coins", 0),
                 Prize(eSlotMachinePrizeType::Skin, "Skin", 1000),
                 Prize(eSlotMachinePrizeType::Weapon, "Bike", 1000)};

  auto counts = CountDraws(data, &shop, 2000);
  EXPECT_GT(counts["Skin"], 800);
  EXPECT_GT(counts["Bike"], 800);

  // Every skin owned: a drawn skin prize becomes the first entry; weapons still pay.
  for (const Shop::Skin& skin : shop.ShopItems.SkinList) skin.SetOwned();
  counts = CountDraws(data, &shop, 2000);
  // The tickets of the skin prize are not shared out again: they go to the first entry, which now
  // wins about 1001 of 2001 draws.
  EXPECT_EQ(counts.count("Skin"), 0u);
  EXPECT_GT(counts["Coins"], 800);
  EXPECT_GT(counts["Bike"], 800);

  // One weapon left unowned is enough for weapon prizes.
  shop.ShopItems.WeaponList[0].SetOwned();
  shop.ShopItems.WeaponList[1].SetOwned();
  EXPECT_GT(CountDraws(data, &shop, 2000)["Bike"], 800);

  // Without a catalogue nothing can be given.
  counts = CountDraws(data, nullptr, 500);
  // The size is checked before the lookup below, since operator[] would add an entry for a missing
  // name.
  EXPECT_EQ(counts.size(), 1u);
  EXPECT_EQ(counts["Coins"], 500);
}

TEST_F(StoredSettingsTest, SpinTargetsAreOnePrizeOnAForcedWinAndIndependentOtherwise) {
  SlotMachineData data;
  for (int i = 0; i < 5; ++i) {
    data.Prizes.push_back(Prize(eSlotMachinePrizeType::Coin, ("P" + std::to_string(i)).c_str(), 10));
  }
  data.WinData.Chance = ChanceValue(1.f);
  for (int spin = 0; spin < 50; ++spin) {
    const auto targets = data.DrawSpinTargets(3, nullptr);
    ASSERT_EQ(targets.size(), 3u);
    // The targets are pointers into Prizes, so equal pointers mean the same entry. They hold as
    // long as the vector is not changed.
    EXPECT_EQ(targets[0], targets[1]);
    EXPECT_EQ(targets[1], targets[2]);
  }
  data.WinData.Chance = ChanceValue(0.f);
  int mixed = 0;
  for (int spin = 0; spin < 50; ++spin) {
    const auto targets = data.DrawSpinTargets(3, nullptr);
    for (const PrizeData* target : targets) {
      EXPECT_GE(target, data.Prizes.data());
      EXPECT_LT(target, data.Prizes.data() + data.Prizes.size()) << "targets point into the table";
    }
    mixed += (targets[0] != targets[1] || targets[1] != targets[2]) ? 1 : 0;
  }
  // Independent draws can still agree. With 11 tickets of 51 for the first prize and 10 for each
  // other, three match about 4% of the time, so about 48 of 50 spins should be mixed.
  EXPECT_GT(mixed, 40);
}

TEST_F(StoredSettingsTest, DebugWinForcesEverySpinOnlyInADevelopmentBuildInDebugMode) {
  auto config = std::make_shared<ZandorSDKSlim::GameConfig>();
  config->Debug.SetDebugSwitches(true, false, false, false, false);
  ZandorSDKSlim::GameConfig::AddLoaded(config);
  SlotMachineData data;
  for (int i = 0; i < 5; ++i) {
    data.Prizes.push_back(Prize(eSlotMachinePrizeType::Coin, ("P" + std::to_string(i)).c_str(), 10));
  }
  // With no chance of a regular win, a long row of matching spins can come only from the debug
  // switch or from luck.
  data.WinData.Chance = ChanceValue(0.f);
  // Stops at the first mixed spin. Luck would need a 4% match thirty times in a row, so a true
  // result means the win was forced.
  auto allSame = [&] {
    for (int spin = 0; spin < 30; ++spin) {
      const auto targets = data.DrawSpinTargets(3, nullptr);
      if (targets[0] != targets[1] || targets[1] != targets[2]) return false;
    }
    return true;
  };
  const struct {
    bool Development;
    bool DebugWin;
    bool Forced;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const auto& c : cases) {
    // This flag belongs to the whole process, so it is cleared after the loop. The checks inside
    // are EXPECTs, which do not return early and skip that reset.
    engine::Application::SetDevelopmentBuild(c.Development);
    data.m_DebugWin = c.DebugWin;
    EXPECT_EQ(data.DebugWin(), c.Forced);
    EXPECT_EQ(allSame(), c.Forced) << "development " << c.Development << ", m_DebugWin " << c.DebugWin;
  }
  engine::Application::SetDevelopmentBuild(false);
  ZandorSDKSlim::GameConfig::Unload();
}

}  // namespace
