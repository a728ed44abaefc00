/*
 * Pins down what the storage manager persists and what a write sets off elsewhere: defaults on a
 * fresh install, a key per property, booleans kept as 1 or 0, and setters that also move other
 * values. The tests write through the manager, then look through its getters or straight into the
 * fixture's Store. Relaunch begins a new run over the same stored keys, so the tests fetch the
 * manager again after it.
 */
#include "engine/core/time.h"
#include "sdk/core/storage_manager.h"
#include "tests/sdk/core/sdk_fixture.h"

#include <functional>

namespace ZandorSDKSlim {
namespace {

class StorageTest : public testing::SdkTest {
 protected:
  StorageManager& Storage() { return *StorageManager::Instance(); }
};

// Every key the storage managers keep, with its default on a fresh install.
struct IntKey {
  // Key only labels a failure in the output; the value itself comes through Read.
  std::string_view Key;
  int Default;
  std::function<int(StorageManager&)> Read;
};

TEST_F(StorageTest, AFreshInstallReadsEveryDefaultAndCreatesOnlyTheLaunchCount) {
  const IntKey k_Ints[] = {
      {"HighScoreLevel", 1, [](StorageManager& s) { return s.HighScoreLevel(); }},
      {"CurrentLevelAttempts", 0, [](StorageManager& s) { return s.CurrentLevelAttempts(); }},
      {"TotalAttempts", 0, [](StorageManager& s) { return s.TotalAttempts(); }},
      {"TotalGameWins", 0, [](StorageManager& s) { return s.TotalGameWins(); }},
      {"HighScore", 0, [](StorageManager& s) { return s.HighScore(); }},
      {"CoinsAmount", 0, [](StorageManager& s) { return s.CoinsAmount(); }},
      {"Money", 0, [](StorageManager& s) { return s.Money(); }},
      {"TotalVideosWatched", 0, [](StorageManager& s) { return s.TotalVideosWatched(); }},
      {"TotalInterstitialsWatched", 0, [](StorageManager& s) { return s.TotalInterstitialsWatched(); }},
      {"SelectedSkin", 0, [](StorageManager& s) { return s.SelectedSkin(); }},
      {"SelectedBike", 0, [](StorageManager& s) { return s.SelectedBike(); }},
      {"IsSFXMuted", 0, [](StorageManager& s) { return int(s.IsSFXMuted()); }},
      {"IsMusicMuted", 0, [](StorageManager& s) { return int(s.IsMusicMuted()); }},
      {"IsVibrationOn", 1, [](StorageManager& s) { return int(s.IsVibrationOn()); }},
      {"IsHatpicEnabled", 1, [](StorageManager& s) { return int(s.IsHatpicEnabled()); }},
  };
  StorageManager& storage = Storage();
  for (const IntKey& key : k_Ints) EXPECT_EQ(key.Read(storage), key.Default) << key.Key;
  // The test wrote nothing, so this 1 comes from bringing the manager up, and it accounts for the
  // single key counted below.
  EXPECT_EQ(storage.GameLaunchCount(), 1);
  EXPECT_TRUE(storage.IsFirstLaunch());
  EXPECT_TRUE(storage.IsFirstAttempt());
  // Reading never creates a key.
  EXPECT_EQ(Store.Count(), 1u);
  EXPECT_TRUE(Store.HasKey("GameLaunchCount"));

  // The stored count survives the relaunch and goes from 1 to 2, which also ends the first launch.
  Relaunch();
  EXPECT_EQ(Storage().GameLaunchCount(), 2);
  EXPECT_FALSE(Storage().IsFirstLaunch());
}

TEST_F(StorageTest, EachPropertyWritesItsOwnKey) {
  StorageManager& s = Storage();
  struct Write {
    std::string_view Key;
    std::function<void()> Set;
  };
  // The lambdas hold the manager by reference, so the table is valid only for this run and must
  // not be used across a Relaunch.
  const Write k_Writes[] = {
      {"HighScoreLevel", [&] { s.SetHighScoreLevel(7); }},       {"CurrentLevelAttempts", [&] { s.SetCurrentLevelAttempts(7); }},
      {"TotalAttempts", [&] { s.SetTotalAttempts(7); }},         {"TotalGameWins", [&] { s.SetTotalGameWins(7); }},
      {"HighScore", [&] { s.SetHighScore(7); }},                 {"CoinsAmount", [&] { s.SetCoinsAmount(7); }},
      {"Money", [&] { s.SetMoney(7); }},                         {"TotalVideosWatched", [&] { s.SetTotalVideosWatched(7); }},
      {"TotalInterstitialsWatched", [&] { s.SetTotalInterstitialsWatched(7); }},
      {"SelectedSkin", [&] { s.SetSelectedSkin(7); }},           {"SelectedBike", [&] { s.SetSelectedBike(7); }},
      {"GameLaunchCount", [&] { s.SetGameLaunchCount(7); }},
  };
  for (const Write& write : k_Writes) {
    write.Set();
    // The value 7 differs from the defaults, and the fallback of -1 shows up if the setter wrote
    // to some other key.
    EXPECT_EQ(Store.GetInt(write.Key, -1), 7) << write.Key;
  }
}

struct BoolKey {
  std::string_view Key;
  std::function<bool(StorageManager&)> Read;
  std::function<void(StorageManager&, bool)> Write;
};

// A stored value counts as true only when it equals 1. Other non-zero values read false, even for
// the two vibration settings whose default is on, so the default applies to a missing key and not
// to an odd value.
TEST_F(StorageTest, BooleansAreStoredAsOneOrZeroAndOnlyOneReadsTrue) {
  const BoolKey k_Bools[] = {
      {"IsSFXMuted", [](StorageManager& s) { return s.IsSFXMuted(); }, [](StorageManager& s, bool v) { s.SetIsSFXMuted(v); }},
      {"IsMusicMuted", [](StorageManager& s) { return s.IsMusicMuted(); },
       [](StorageManager& s, bool v) { s.SetIsMusicMuted(v); }},
      {"IsVibrationOn", [](StorageManager& s) { return s.IsVibrationOn(); },
       [](StorageManager& s, bool v) { s.SetIsVibrationOn(v); }},
      {"IsHatpicEnabled", [](StorageManager& s) { return s.IsHatpicEnabled(); },
       [](StorageManager& s, bool v) { s.SetIsHatpicEnabled(v); }},
  };
  StorageManager& storage = Storage();
  for (const BoolKey& key : k_Bools) {
    // The first element names std::pair so that the list's element type can be deduced; the bare
    // braces after it convert to that type.
    for (const auto& [stored, expected] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
      Store.SetInt(key.Key, stored);
      EXPECT_EQ(key.Read(storage), expected) << key.Key << " stored as " << stored;
    }
    key.Write(storage, true);
    // The fallback of -5 is neither 1 nor 0, so a key that was never written cannot pass for
    // either.
    EXPECT_EQ(Store.GetInt(key.Key, -5), 1) << key.Key;
    key.Write(storage, false);
    EXPECT_EQ(Store.GetInt(key.Key, -5), 0) << key.Key;
  }
}

TEST_F(StorageTest, HighScoreLevelDefaultsToTheScenesStartLevel) {
  StorageManager& storage = Storage();
  // The field changes after the manager exists and is still honoured, because no HighScoreLevel
  // key is stored and the getter falls back to it.
  storage.DefaultStartlevel = 4;
  EXPECT_EQ(storage.HighScoreLevel(), 4);
}

TEST_F(StorageTest, CurrentLevelRaisesTheHighScoreLevelAndResetsAttemptsOnlyOnAChange) {
  StorageManager& storage = Storage();
  storage.SetCurrentLevel(5);
  // The high score level is set to 5 explicitly, so its later rise to 6 can be credited to the
  // level change alone.
  storage.SetHighScoreLevel(5);
  storage.SetCurrentLevelAttempts(3);

  storage.SetCurrentLevel(5);  // the same level
  EXPECT_EQ(storage.CurrentLevelAttempts(), 3);

  storage.SetCurrentLevel(6);  // the win of level 5
  EXPECT_EQ(storage.HighScoreLevel(), 6);
  EXPECT_EQ(storage.CurrentLevelAttempts(), 0);

  storage.SetCurrentLevelAttempts(2);
  // Going back from 6 to 3 still clears the attempts, since the reset depends on the level being
  // different and not on it being higher. The high score level stays at 6.
  storage.SetCurrentLevel(3);
  EXPECT_EQ(storage.HighScoreLevel(), 6);
  EXPECT_EQ(storage.CurrentLevelAttempts(), 0);
  EXPECT_EQ(storage.CurrentLevel(), 3);
}

TEST_F(StorageTest, CurrentScoreRaisesTheStoredHighScoreOnly) {
  StorageManager& storage = Storage();
  storage.SetCurrentScore(40);
  // A lower score replaces the current score but not the record, so 40 followed by 10 leaves 10
  // and 40.
  storage.SetCurrentScore(10);
  EXPECT_EQ(storage.CurrentScore(), 10);
  EXPECT_EQ(storage.HighScore(), 40);
}

TEST_F(StorageTest, SessionAttemptsCountStoredTotalsOnlyWhenTheyRise) {
  StorageManager& storage = Storage();
  storage.SetGameOverSessionAttempts(2);
  // The baselines are read after the first raise, so the checks depend on differences and not on
  // what the jump from 0 to 2 added.
  const int level = storage.CurrentLevelAttempts();
  const int total = storage.TotalAttempts();
  // Writing the same count again is not a rise, so neither total moves; the step from 2 to 3 below
  // adds one to both.
  storage.SetGameOverSessionAttempts(2);
  EXPECT_EQ(storage.CurrentLevelAttempts(), level);
  EXPECT_EQ(storage.TotalAttempts(), total);
  storage.SetGameOverSessionAttempts(3);
  EXPECT_EQ(storage.CurrentLevelAttempts(), level + 1);
  EXPECT_EQ(storage.TotalAttempts(), total + 1);
  storage.SetGameOverSessionAttempts(0);  // the reset at start
  EXPECT_EQ(storage.TotalAttempts(), total + 1);
  EXPECT_EQ(storage.GameOverSessionAttempts(), 0);
  // The session count is back at 0 here, so the first-attempt flag cannot rest on that count
  // alone.
  EXPECT_FALSE(storage.IsFirstAttempt());
}

TEST_F(StorageTest, AWinEndsTheFirstAttemptAndCountsOnce) {
  StorageManager& storage = Storage();
  EXPECT_TRUE(storage.IsFirstAttempt());
  storage.SetGameWonSessionAttempts(1);
  EXPECT_FALSE(storage.IsFirstAttempt());
  EXPECT_EQ(storage.TotalGameWins(), 1);
  // Repeating the value 1 is no new win, so the stored total stays at 1.
  storage.SetGameWonSessionAttempts(1);
  EXPECT_EQ(storage.TotalGameWins(), 1);
}

TEST_F(StorageTest, EveryCoinsWriteRaisesTheEventWithTheWrittenAmount) {
  StorageManager& storage = Storage();
  std::vector<int> raised;
  // The event belongs to the class and not to this test, so the connection must end with the
  // scope. It is declared after the vector and therefore destroyed first, which keeps the handler
  // from writing to a dead vector.
  engine::ScopedConnection connection(StorageManagerBase::OnCoinsAmountChanged, [&](int i_Coins) { raised.push_back(i_Coins); });
  storage.SetCoinsAmount(30);
  // The amount is unchanged, yet the event is raised a second time: listeners hear about writes,
  // not differences.
  storage.SetCoinsAmount(30);
  EXPECT_EQ(raised, (std::vector<int>{30, 30}));
}

TEST_F(StorageTest, TheInterstitialCooldownCountsWholeSecondsOfGameTime) {
  for (const float scale : {1.f, 0.5f}) {
    Relaunch();
    StorageManager& storage = Storage();
    engine::Time::SetTimeScale(scale);
    storage.InterstitialCoolDownCounter = 3;
    // Simulated seconds are divided by the scale to give game time: at 0.5 the three counted
    // seconds take 6 s. The checks then fall at 5.9 and 6.25 s, or at 2.9 and 3.25 s for a scale
    // of 1.
    const float seconds = 3.f / scale;
    World->Simulate(seconds - 0.1f);
    EXPECT_GT(storage.InterstitialCoolDownCounter, 0) << "time scale " << scale;
    World->Simulate(0.35f);
    EXPECT_EQ(storage.InterstitialCoolDownCounter, 0) << "time scale " << scale;
    World->Simulate(2.f);
    EXPECT_EQ(storage.InterstitialCoolDownCounter, 0) << "never below zero";
  }
}

TEST_F(StorageTest, HapticsSwitchedOffStayOffAfterARestart) {
  // The default for this setting is on, so only a stored 0 can make it read false after the
  // relaunch.
  Storage().SetIsHatpicEnabled(false);
  Relaunch();
  EXPECT_FALSE(Storage().IsHatpicEnabled());
}

TEST_F(StorageTest, TheMaintenanceActionErasesEveryStoredSetting) {
  Storage().SetMoney(100);
  // The erase is called on the class, and it removes the launch count written at start-up along
  // with Money.
  StorageManagerBase::DeleteAllStoredSettings();
  EXPECT_EQ(Store.Count(), 0u);
}

}  // namespace
}  // namespace ZandorSDKSlim
