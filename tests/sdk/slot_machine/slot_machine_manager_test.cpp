/*
 * Checks the slot machine manager: its cooldown clock, the offer of one more spin, the stored coin
 * balance, its calls to the panel, and the text form of durations. The fixture wakes a manager on
 * an in-memory store and a clock that stands still until the test moves it. Cooldown tests start a
 * timer with InitNewTimer, move the clock and poll TimerSecCount; that poll also notices the end
 * of a cooldown and tells the panel. Store, clock, log sink and time zone are shared by the whole
 * process, so whoever replaces one has to put it back.
 */
#include "sdk/slot_machine/cooldown_time_stamp.h"
#include "sdk/slot_machine/hours_minutes_time.h"
#include "sdk/slot_machine/slot_machine_manager.h"

#include "tests/engine/core/test_world.h"

#include "services/analytics/app_metrica.h"
#include "services/analytics/event_log.h"
#include "services/analytics/facebook.h"
#include "services/analytics/game_analytics.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace ZandorSDKSlim::Assets::SlotMachine;
using engine::PlayerPrefs;

// A machine never used counts as idle for this many seconds, so with the 300 s cooldown it reports
// 300 - 2147483647 = -2147483347 seconds left.
constexpr int k_IntMax = std::numeric_limits<int>::max();
constexpr int64_t k_Second = CooldownTimeStamp::k_TicksPerSecond;

// Counts the manager's notifications instead of reacting to them, so a test can tell one call from
// two.
class FakePanel : public ISlotMachinePanel {
 public:
  int Opened = 0;
  int Finished = 0;
  int Rewarded = 0;
  void Open() override { ++Opened; }
  void TimerFinished() override { ++Finished; }
  void OneMoreSpinReward() override { ++Rewarded; }
};

// Every call the analytics services received while recording, as one text.
std::string RecordedAnalytics() {
  std::string text;
  // The text is grouped by service, not by time, so it can show that an event was sent but not in
  // which order.
  for (services::EventLog* log : {&services::FB::Log(), &services::GameAnalytics::Log(), &services::AppMetrica::Log()}) {
    for (const auto& line : log->Recorded()) text += line.dump() + "\n";
  }
  return text;
}

// Sets the process time zone for one test and restores the previous one.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* i_Zone) {
    // Copied into a string before setenv runs, because the pointer from getenv may stop being
    // valid once the variable changes.
    if (const char* old = std::getenv("TZ")) m_Old = old;
    setenv("TZ", i_Zone, 1);
    // The C library keeps the zone it last read; tzset makes it read TZ again, so local time
    // conversions follow the new value.
    tzset();
  }
  ~ScopedTimeZone() {
    // With nothing saved the variable is removed, since an empty TZ is commonly read as UTC and
    // not as the system's own zone.
    if (m_Old.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", m_Old.c_str(), 1);
    }
    tzset();
  }

 private:
  std::string m_Old;
};

// A world with a slot machine manager, an in-memory store and a clock the test moves.
class SlotMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::SetStore(&m_Store);
    // The lambda reads m_NowTicks at each call, so moving the clock needs no new SetClock. It
    // holds this, which is why TearDown must remove it before the fixture is destroyed.
    engine::Device::SetClock([this] { return engine::LocalDateTime::FromTicks(m_NowTicks); });
    SetNow(m_Start);
    engine::GameObject* object = engine::GameObject::Create("SlotMachine");
    // Kept inactive while components are added, so the manager does not wake before it has its
    // data and its panel.
    object->SetActive(false);
    m_Manager = object->AddComponent<SlotMachineManager>();
    m_Manager->Data = std::make_shared<SlotMachineData>();
    // A machine without prizes refuses to open, so the test that calls Open needs at least this
    // one default entry.
    m_Manager->Data->Prizes.push_back(PrizeData{});
    // Waking draws the jackpot from this range.
    m_Manager->Data->WinData.CoinAmountRange = {7, 8};
    m_Panel = object->AddComponent<FakePanel>();
    m_Manager->SlotMachinePanel = m_Panel;
    // The manager wakes here. Everything it reads on waking, such as the store, the clock and
    // Data, has to be in place by now.
    object->SetActive(true);
  }
  void TearDown() override {
    engine::Device::SetClock({});
    PlayerPrefs::SetStore(nullptr);
  }

  void SetNow(const engine::LocalDateTime& i_Now) { m_NowTicks = i_Now.Ticks(); }
  void SetNow(int64_t i_Ticks) { m_NowTicks = i_Ticks; }
  // Counts from m_Start, not from the current time: After(10) followed by After(299) stands at 299
  // s, not 309 s. Negative values move the clock to before the start.
  void After(double i_Seconds) { m_NowTicks = m_Start.Ticks() + static_cast<int64_t>(i_Seconds * k_Second); }

  engine::MemoryKeyValueStore m_Store;
  engine::testing::TestWorld m_World;
  const engine::LocalDateTime m_Start{2026, 3, 10, 12, 0, 0, 0};
  int64_t m_NowTicks = 0;
  SlotMachineManager* m_Manager = nullptr;
  FakePanel* m_Panel = nullptr;
};

// ---- Cooldown clock ----

TEST_F(SlotMachineTest, FreshInstallIsReadyButOffersNoOneMoreSpinUntilTheFirstCooldown) {
  // Seconds left are the cooldown length minus the seconds since the last use. With no last use
  // the result is far below 0, which means ready.
  EXPECT_EQ(m_Manager->TimerSecCount(), 300 - k_IntMax);
  EXPECT_EQ(PlayerPrefs::GetString(SlotMachineManager::k_LastTimeUsed, "absent"), "0");
  // The ads-seen counter starts at 1, so the default limit of 1 is already used up.
  EXPECT_FALSE(m_Manager->CanHaveOneMoreSpin());
  // The fallback -7 is a value the manager does not store here, so a match proves that the key was
  // really written.
  EXPECT_EQ(PlayerPrefs::GetInt(SlotMachineManager::k_AdsSeenOnCooldown, -7), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(SlotMachineManager::k_HasReceivedGift, -7), 0);
  EXPECT_EQ(m_Panel->Finished, 0) << "a machine never used has no cooldown to end";

  // Starting a cooldown stamps the current time, sets the ads counter to 0 and clears the gift
  // flag. With 0 ads seen and a limit of 1, one more spin becomes available.
  m_Manager->InitNewTimer();
  EXPECT_EQ(m_Manager->AdsSeenOnCooldown(), 0);
  EXPECT_FALSE(m_Manager->HasReceivedGift());
  EXPECT_TRUE(m_Manager->CanHaveOneMoreSpin());
  EXPECT_EQ(m_Manager->TimerSecCount(), 300);
  // Local times are stored with bit 63 set: a negative decimal.
  EXPECT_EQ(PlayerPrefs::GetString(SlotMachineManager::k_LastTimeUsed, "").front(), '-');
}

// Only full seconds count as elapsed: 0.5 s still leaves 300, and 299.9 s counts as 299 and leaves
// 1. The result is not clamped at 0, so 3600 s gives 300 - 3600 = -3300.
TEST_F(SlotMachineTest, RemainingSecondsAfterACooldownStarts) {
  m_Manager->InitNewTimer();
  const struct {
    double After;
    int Remaining;
  } cases[] = {
      {0.0, 300},     {0.5, 300},       {1.0, 299},   {299.9, 1},
      {300.0, 0},     {301.0, -1},      {3600.0, -3300},
      {-100.0, 400},  // a clock moved back lengthens the cooldown; it is not corrected
  };
  for (const auto& c : cases) {
    After(c.After);
    EXPECT_EQ(m_Manager->TimerSecCount(), c.Remaining) << c.After << " s after the start";
  }
}

TEST_F(SlotMachineTest, StoredStartsOfEveryFormAndBadOnesCountAsNeverUsed) {
  // In UTC the local, unmarked and UTC-marked forms of m_Start name the same instant, so all three
  // must give 300 - 10 = 290.
  const ScopedTimeZone zone("UTC");
  std::vector<std::string> errors;
  engine::Log::SetSink([&](engine::eLogLevel i_Level, std::string_view i_Line) {
    if (i_Level == engine::eLogLevel::Error) errors.emplace_back(i_Line);
  });
  const int64_t start = m_Start.Ticks();
  // A start almost 7000 years ahead leaves over 200 billion seconds, far more than an int holds,
  // so the result must stop at k_IntMax.
  const int64_t future = engine::LocalDateTime{9000, 1, 1, 0, 0, 0, 0}.Ticks();
  const struct {
    const char* Why;
    // The top two bits tell the kind: bit 63 for local, bit 62 for UTC, neither for an unmarked
    // wall clock. In -1 both are set, which is no valid kind.
    std::string Stored;
    int Remaining;
    // True when the value must be logged as an error. The machine is then treated as never used,
    // so a damaged store does not lock the player out.
    bool Bad;
  } cases[] = {
      {"never", "0", 300 - k_IntMax, false},
      {"local", std::to_string(CooldownTimeStamp::EncodeLocal(m_Start)), 290, false},
      {"unmarked wall clock", std::to_string(start), 290, false},
      {"marked UTC", std::to_string(start | (int64_t{1} << 62)), 290, false},
      // Saturates instead of overflowing.
      {"far in the future", std::to_string(CooldownTimeStamp::EncodeLocal(engine::LocalDateTime::FromTicks(future))),
       k_IntMax, false},
      {"not a number", "yesterday", 300 - k_IntMax, true},
      {"empty", "", 300 - k_IntMax, true},
      {"trailing text", "12345x", 300 - k_IntMax, true},
      {"both kind marks", "-1", 300 - k_IntMax, true},
      {"beyond the last date", std::to_string(CooldownTimeStamp::k_MaxTicks + 1), 300 - k_IntMax, true},
  };
  After(10.0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Why);
    errors.clear();
    // Written to the store behind the manager's back, so the poll has to notice the new text and
    // not answer from an earlier reading.
    PlayerPrefs::SetString(SlotMachineManager::k_LastTimeUsed, c.Stored);
    EXPECT_EQ(m_Manager->TimerSecCount(), c.Remaining);
    // Polled a second time on purpose: the result must hold, and a bad value must not be logged
    // again.
    EXPECT_EQ(m_Manager->TimerSecCount(), c.Remaining);
    if (c.Bad) {
      ASSERT_EQ(errors.size(), 1u) << "one line, not one per poll";
      EXPECT_NE(errors.front().find("SlotMachine_LastTimeUsed"), std::string::npos) << errors.front();
      EXPECT_NE(errors.front().find(c.Stored), std::string::npos) << errors.front();
      EXPECT_EQ(PlayerPrefs::GetString(SlotMachineManager::k_LastTimeUsed, "absent"), c.Stored)
          << "left as found";
    } else {
      // The message after << is evaluated only when the check fails, so front() is not called on
      // an empty vector.
      EXPECT_TRUE(errors.empty()) << errors.front();
    }
  }
  // The sink refers to the local errors vector, so it has to be removed before that vector goes
  // away.
  engine::Log::SetSink({});
}

TEST_F(SlotMachineTest, CooldownCountsRealSecondsAcrossADaylightSavingChange) {
  // The zone's rules come from the system's time zone database, which must know this name for the
  // clock changes to apply.
  const ScopedTimeZone zone("Europe/Berlin");
  // Clocks jump from 02:00 to 03:00 on this night.
  SetNow(engine::LocalDateTime{2026, 3, 29, 1, 58, 0, 0});
  m_Manager->InitNewTimer();
  SetNow(engine::LocalDateTime{2026, 3, 29, 3, 1, 0, 0});
  // 01:58 winter time is 00:58 UTC and 03:01 summer time is 01:01 UTC, so 180 s passed although
  // the wall clock moved by 63 minutes.
  EXPECT_EQ(m_Manager->TimerSecCount(), 300 - 180) << "three minutes passed, not sixty-three";
  // And back in autumn (03:00 summer time becomes 02:00): 01:58 to 03:01 is 2 h 3 min.
  m_Manager->Data->SecCooldown = 8000;
  // 01:58 summer time is 23:58 UTC of the day before and 03:01 winter time is 02:01 UTC: 7380 s.
  // The cooldown of 8000 s keeps the result positive, at 620.
  SetNow(engine::LocalDateTime{2026, 10, 25, 1, 58, 0, 0});
  m_Manager->InitNewTimer();
  SetNow(engine::LocalDateTime{2026, 10, 25, 3, 1, 0, 0});
  EXPECT_EQ(m_Manager->TimerSecCount(), 8000 - 7380);
}

// The end is reported by the poll that finds 0 or less after an earlier poll saw time left. The
// polls whose result is dropped therefore matter: they are what sees the cooldown running.
TEST_F(SlotMachineTest, TheEndOfACooldownIsReportedOnceToTheScreen) {
  m_Manager->InitNewTimer();
  After(10);
  m_Manager->TimerSecCount();
  After(299);
  m_Manager->TimerSecCount();
  EXPECT_EQ(m_Panel->Finished, 0);
  After(300);
  EXPECT_EQ(m_Manager->TimerSecCount(), 0);
  EXPECT_EQ(m_Panel->Finished, 1) << "0 seconds left is over for the clock";
  After(500);
  m_Manager->TimerSecCount();
  EXPECT_EQ(m_Panel->Finished, 1);

  // A cooldown that ran out while nobody polled is not reported: nothing saw it running.
  m_Manager->InitNewTimer();
  // The second cooldown began at 500 s, so 400 of its 300 s have passed at this first poll.
  After(900);
  m_Manager->TimerSecCount();
  EXPECT_EQ(m_Panel->Finished, 1);
}

// ---- One-more eligibility ----

TEST_F(SlotMachineTest, OneMoreSpinEligibility) {
  const struct {
    bool StopAfterGift;
    bool Gift;
    int Limit;
    int Seen;
    bool Allowed;
  } cases[] = {
      {true, true, 1, 0, false},   // a prize ends the offers of this cooldown
      {true, true, -1, 0, false},  // even when unlimited
      {false, true, 1, 0, true},
      {false, true, -1, 50, true},  // unlimited and not stopped by gifts: always
      {true, false, 1, 0, true},
      {true, false, 1, 1, false},
      {true, false, 3, 2, true},
      {true, false, 3, 3, false},
      {true, false, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stop " << c.StopAfterGift << " gift " << c.Gift << " limit "
                                    << c.Limit << " seen " << c.Seen);
    m_Manager->Data->StopWatchingAdsAfterGift = c.StopAfterGift;
    m_Manager->Data->AmountAdsWeCanSeeOnCooldown = c.Limit;
    // Clears the ads counter and gift flag left by the previous row, so each row starts from zero.
    m_Manager->InitNewTimer();
    for (int i = 0; i < c.Seen; ++i) m_Manager->WatchedAds();
    if (c.Gift) m_Manager->ReceivedGift();
    EXPECT_EQ(m_Manager->AdsSeenOnCooldown(), c.Seen);
    EXPECT_EQ(m_Manager->HasReceivedGift(), c.Gift);
    EXPECT_EQ(m_Manager->CanHaveOneMoreSpin(), c.Allowed);
  }
}

TEST_F(SlotMachineTest, PanelIsToldOfOpeningAndOfTheOneMoreRewardAndBothAreReported) {
  services::AnalyticsLogs::StartRecording();
  engine::GameObject* parent = engine::GameObject::Create("SlotMachineParent");
  // Starts inactive, so finding it active later proves that Open switched it on.
  parent->SetActive(false);
  m_Manager->SlotMachineParent = parent;
  m_Manager->Open();
  EXPECT_TRUE(parent->ActiveSelf());
  EXPECT_EQ(m_Panel->Opened, 1);
  m_Manager->ReceivedOneMoreReward();
  EXPECT_EQ(m_Panel->Rewarded, 1);
  m_Manager->Close();
  EXPECT_TRUE(parent->ActiveSelf()) << "the screen closes itself";

  // Taken as a copy before the logs are cleared, since the checks below still need it.
  const std::string reported = RecordedAnalytics();
  services::AnalyticsLogs::StopRecording();
  services::AnalyticsLogs::ClearRecorded();
  EXPECT_NE(reported.find("SlotMachineOpen"), std::string::npos) << reported;
  EXPECT_NE(reported.find("SlotMachineOneMore"), std::string::npos) << reported;
}

TEST_F(SlotMachineTest, WakingDrawsAJackpotAndTheCoinAmountIsTheStoredBalance) {
  EXPECT_EQ(m_Manager->Data->WinData.CoinAmount, 7) << "drawn at wake";
  // The upper bound is exclusive, so {9, 10} can only give 9 and the draw needs no fixed seed. The
  // range {7, 8} in SetUp works the same way.
  m_Manager->Data->WinData.CoinAmountRange = {9, 10};
  m_Manager->CalculateJackpot();
  EXPECT_EQ(m_Manager->Data->WinData.CoinAmount, 9);

  PlayerPrefs::SetInt("Money", 40);
  EXPECT_EQ(m_Manager->CoinAmount(), 40);
  // CoinText is not set yet: the balance must be stored without a text to show it.
  m_Manager->SetCoinAmount(75);
  EXPECT_EQ(PlayerPrefs::GetInt("Money", 0), 75);

  engine::Text* text = engine::GameObject::CreateWith<engine::RectTransform>("CoinText")->AddComponent<engine::Text>();
  m_Manager->CoinText = text;
  m_Manager->SetCoinAmount(m_Manager->CoinAmount() + 25);
  EXPECT_EQ(PlayerPrefs::GetInt("Money", 0), 100);
  EXPECT_EQ(text->GetText(), "100");
  // The clamp applies before both the store and the text are written, so the two agree on 0.
  m_Manager->SetCoinAmount(-5);
  EXPECT_EQ(PlayerPrefs::GetInt("Money", -1), 0) << "the balance never goes below 0";
  EXPECT_EQ(text->GetText(), "0");
}

// ---- Duration texts ----

TEST_F(SlotMachineTest, SetFontReachesInactiveTextsToo) {
  engine::GameObject* parent = engine::GameObject::CreateWith<engine::RectTransform>("Machine");
  engine::GameObject* hidden = engine::GameObject::CreateWith<engine::RectTransform>("Hidden", &parent->GetTransform());
  // The search for texts under SlotMachineParent has to include inactive children, or this one
  // would keep its old font when it is shown later.
  hidden->SetActive(false);
  engine::Text* shown = parent->AddComponent<engine::Text>();
  engine::Text* inner = hidden->AddComponent<engine::Text>();
  m_Manager->SlotMachineParent = parent;
  m_Manager->FontAssetToUse = engine::Font::DefaultBold();
  // With a null font the comparisons below could pass on texts that were never given one.
  ASSERT_NE(m_Manager->FontAssetToUse, nullptr);
  m_Manager->SetFont();
  EXPECT_EQ(shown->GetFont(), m_Manager->FontAssetToUse);
  EXPECT_EQ(inner->GetFont(), m_Manager->FontAssetToUse);
}

TEST_F(SlotMachineTest, DurationIsWrittenIntoItsText) {
  engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>("Timer");
  auto* timer = object->AddComponent<HoursMinutesTime>();
  timer->SetSeconds(300);
  EXPECT_EQ(timer->ShownText(), "05m:00s") << "no text set: only remembered";
  timer->m_Text = object->AddComponent<engine::Text>();
  // Turns off the unit letters, so 45 s is written as "45" and not "45s".
  timer->m_UseText = false;
  timer->SetSeconds(45);
  EXPECT_EQ(timer->m_Text->GetText(), "45");
}

// From one hour up the text has hours and minutes, above 10 minutes only minutes, from one minute
// up minutes and seconds, and below that bare seconds without padding. Smaller parts are cut, not
// rounded: 3723 s is 1 h 2 min 3 s and gives "01h:02m", and 3599 s gives "59m". Negative durations
// show as 0.
TEST(HoursMinutesTimeText, DurationTexts) {
  const struct {
    int Seconds;
    const char* WithUnits;
    const char* Plain;
  } cases[] = {
      {300, "05m:00s", "05:00"},
      {45, "45s", "45"},
      {3723, "01h:02m", "01:02"},
      {660, "11m", "11"},
      {600, "10m:00s", "10:00"},  // 10 minutes is not above 10
      {0, "0s", "0"},
      {5, "5s", "5"},
      {59, "59s", "59"},
      {60, "01m:00s", "01:00"},
      {3599, "59m", "59"},
      {3600, "01h:00m", "01:00"},
      {30 * 3600 + 5 * 60, "30h:05m", "30:05"},  // whole days count as hours
      {-5, "0s", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HoursMinutesTime::Format(c.Seconds, true), c.WithUnits) << c.Seconds;
    EXPECT_EQ(HoursMinutesTime::Format(c.Seconds, false), c.Plain) << c.Seconds;
  }
}

}  // namespace
