/*
 * Feeds InterstitialHandler a series of level loads and checks after each whether it asked for an
 * interstitial and whether one is still owed. The handler's inputs come from three places:
 * FakeRequests gives load state, level and acceptance, StorageManager holds the cooldown, and the
 * remote settings hold the counts and switches. Play runs a table of steps on one handler, so
 * counts and debts carry over from row to row and the order of rows matters.
 */
#include "sdk/ads/interstitial_handler.h"
#include "sdk/core/remote_settings_manager.h"
#include "sdk/core/storage_manager.h"
#include "tests/sdk/core/sdk_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace ZandorSDKSlim;
using eType = InterstitialHandler::InterstitialType;

// Requests goes up even when Accept is false, so a refused request still shows as made; the
// pending flag tells the two outcomes apart.
class FakeRequests : public IInterstitialRequests {
 public:
  bool Loaded = true;
  bool Accept = true;  // the ads manager's own gates let a request through
  int Level = 5;
  int Requests = 0;
  bool IsInterstitialLoaded() const override { return Loaded; }
  bool RequestPacedInterstitial() override {
    ++Requests;
    return Accept;
  }
  int PacingLevel() const override { return Level; }
};

class PacingTest : public ZandorSDKSlim::testing::SdkTest {
 protected:
  // Storage has to exist before SetCooldownLeft, which writes through StorageManager::Instance().
  void SetUp() override {
    SdkTest::SetUp();
    engine::GameObject::Create("Storage")->AddComponent<StorageManager>();
    Remote().IsInterstitialEnabled.SetValue(true);
  }
  FirebaseRemoteConfig& Remote() { return RemoteSettingsManager::Instance()->FirebaseRemoteConfig; }

 public:
  // Public so that test bodies can write &PacingTest::SetCooldownLeft; for a protected member, a
  // derived class may form that pointer only through its own name.
  void SetCooldownLeft(int i_Seconds) { StorageManager::Instance()->InterstitialCoolDownCounter = i_Seconds; }


 protected:
  FakeRequests Requests;
  // Declared after Requests because it is constructed from it, and members are initialised in
  // declaration order.
  InterstitialHandler Handler{Requests};
};

// One level load: what the ads manager and the clock look like, and what the pacing must do.
struct Step {
  eType Type;
  bool Loaded;
  int CooldownLeft;
  bool Accept;
  bool ExpectRequest;
  bool ExpectPending;
};

void Play(PacingTest& i_Test, FakeRequests& io_Requests, InterstitialHandler& io_Handler, const std::vector<Step>& i_Steps,
          void (PacingTest::*i_SetCooldown)(int)) {
  for (size_t i = 0; i < i_Steps.size(); ++i) {
    const Step& step = i_Steps[i];
    SCOPED_TRACE("level load " + std::to_string(i + 1));
    io_Requests.Loaded = step.Loaded;
    io_Requests.Accept = step.Accept;
    (i_Test.*i_SetCooldown)(step.CooldownLeft);
    // The fake's counter runs on across steps, so each step checks the difference.
    const int before = io_Requests.Requests;
    io_Handler.TryShowInterstitial(step.Type);
    EXPECT_EQ(io_Requests.Requests - before, step.ExpectRequest ? 1 : 0);
    EXPECT_EQ(io_Handler.IsInterstitialPendingToShow(), step.ExpectPending);
  }
}

constexpr eType C = eType::LevelCompleted;
constexpr eType F = eType::LevelFailed;

TEST_F(PacingTest, EveryThirdCompletionShowsOneAndFailuresCountApart) {
  Remote().InterstitialLevelCompleteCounter.SetValue(3);
  Remote().InterstitialLevelFailedCounter.SetValue(2);
  // Completions reach 3 on row 4 and failures reach 2 on row 5. A count shared by both outcomes
  // would already stand at 3 on row 3, where no request is expected.
  Play(*this, Requests, Handler,
       {{C, true, 0, true, false, false},
        {C, true, 0, true, false, false},
        {F, true, 0, true, false, false},
        {C, true, 0, true, true, false},
        {F, true, 0, true, true, false},
        {C, true, 0, true, false, false},
        {C, true, 0, true, false, false},
        {C, true, 0, true, true, false}},
       &PacingTest::SetCooldownLeft);
}

TEST_F(PacingTest, AnInterstitialThatCannotBeShownStaysOwed) {
  Remote().InterstitialLevelCompleteCounter.SetValue(1);
  struct Case {
    const char* Name;
    std::vector<Step> Steps;
  };
  // A request is expected only in rows with an ad loaded and no cooldown left. In the last case
  // the request does go out, but Accept is false, so the ad stays owed.
  const std::vector<Case> cases = {
      {"nothing loaded when the count is reached: owed, shown at the next load of any outcome, and the load "
       "after it only restarts the count",
       {{C, false, 0, true, false, true},
        {F, true, 0, true, true, false},
        {C, true, 0, true, false, false},
        {C, true, 0, true, true, false}}},
      {"cooldown running when the count is reached: owed until the cooldown is over and one is loaded",
       {{C, true, 10, true, false, true},
        {C, true, 5, true, false, true},
        {C, false, 0, true, false, true},
        {C, true, 0, true, true, false},
        {C, true, 0, true, true, false}}},
      {"the ads manager's gates drop the request: still owed, and owed again after a dropped retry",
       {{C, true, 0, false, true, true},
        {C, true, 0, false, true, true},
        {C, true, 0, true, true, false},
        {C, true, 0, true, true, false}}},
  };
  // A new handler for each case keeps counts and debts from leaking into the next; the shared
  // cooldown is rewritten by every step.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FakeRequests requests;
    InterstitialHandler handler(requests);
    Play(*this, requests, handler, c.Steps, &PacingTest::SetCooldownLeft);
  }
}

TEST_F(PacingTest, NothingIsShownOffBelowTheMinimumLevelOrWithCountersAtZero) {
  Remote().InterstitialLevelCompleteCounter.SetValue(1);
  Remote().InterstitialMinLevel.SetValue(6);
  Handler.TryShowInterstitial(C);  // level 5 < 6: not even counted
  // The minimum is inclusive: level 6 passes a minimum of 6, and with a count of 1 this load asks
  // at once. The total then has to stay at 1 for the rest of the test.
  Requests.Level = 6;
  Handler.TryShowInterstitial(C);
  EXPECT_EQ(Requests.Requests, 1);

  Remote().InterstitialLevelCompleteCounter.SetValue(0);
  Handler.TryShowInterstitial(C);
  Handler.TryShowInterstitial(C);
  EXPECT_EQ(Requests.Requests, 1) << "counter reset to -1 reloads 0: this outcome never triggers";

  Remote().InterstitialLevelCompleteCounter.SetValue(1);
  Remote().IsInterstitialEnabled.SetValue(false);
  Handler.TryShowInterstitial(C);
  EXPECT_EQ(Requests.Requests, 1);
}

// No level count applies here: both calls with the cooldown at 0 ask, even with nothing loaded.
// The fake never restarts the cooldown, so the second call finds it still over.
TEST_F(PacingTest, TimeModeAsksWheneverTheCooldownIsOver) {
  SetCooldownLeft(3);
  Handler.TryShowInterstitial(eType::TimeBased);
  EXPECT_EQ(Requests.Requests, 0);
  SetCooldownLeft(0);
  Requests.Loaded = false;  // the ads manager's own gates decide about loading
  Handler.TryShowInterstitial(eType::TimeBased);
  Handler.TryShowInterstitial(eType::TimeBased);
  EXPECT_EQ(Requests.Requests, 2);
  EXPECT_FALSE(Handler.IsInterstitialPendingToShow());
  EXPECT_EQ(Handler.GetInterstitialCounter(eType::TimeBased), 0);
}

}  // namespace
