/*
 * Plays ads from request to close through the ads manager, the adapters and the local network,
 * then compares callback order, watch counts, muting and screens. Network behaviour is fixed by
 * the settings given to Start, so a test fills them in first and calls Relaunch before starting
 * again. Answers from the network need game time, which is why requests are followed by RunUntil
 * or Simulate before the results are read. Dummy ads are the exception: they open within the call
 * itself.
 */
#include "tests/sdk/ads/network_fixture.h"

#include "engine/audio/audio_service.h"
#include "engine/platform/device.h"
#include "sdk/core/game_config.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ads_test {
namespace {

using services::eRewardTiming;

// Every callback of one rewarded-video request, in the order they came.
struct Trace {
  std::vector<std::string> Calls;
  // The callbacks capture this, so the Trace must outlive the request and stay where it is. Each
  // entry carries its placement, and failures add the code, as in "Fail:shop_random:-1", so one
  // comparison covers order, arguments and duplicates.
  void Request(AdsManagerBase& i_Ads, const std::string& i_Placement) {
    i_Ads.ShowRewardVideo([this](std::string p) { Calls.push_back("Success:" + p); }, i_Placement,
                          [this](std::string p) { Calls.push_back("Open:" + p); },
                          [this](std::string p, bool ok) { Calls.push_back(std::string(ok ? "Close(true):" : "Close(false):") + p); },
                          [this](std::string p, IAdNetworkError e) { Calls.push_back("Fail:" + p + ":" + std::to_string(e.getCode())); });
  }
};

TEST_F(NetworkTest, AWatchedVideoIsRewardedOnceWhicheverSideOfTheHideTheRewardLands) {
  struct Case {
    const char* Name;
    eRewardTiming Timing;
    float RewardAfterHide;
  };
  // The reward comes before the hide, 0.02 s after it or 0.3 s after it, and the expected trace is
  // the same for all three.
  for (const Case& c : {Case{"reward before the hide", eRewardTiming::BeforeHide, 0.0f},
                        Case{"reward just after the hide", eRewardTiming::AfterHide, 0.02f},
                        Case{"reward well after the hide", eRewardTiming::AfterHide, 0.3f}}) {
    SCOPED_TRACE(c.Name);
    Relaunch();
    services::AdNetworkSettings settings;
    settings.RewardTiming = c.Timing;
    settings.RewardAfterHideDelaySeconds = c.RewardAfterHide;
    Start(settings);
    engine::AudioService& audio = engine::AudioService::Instance();
    // The two channels start out different on purpose: code that simply unmuted everything after
    // the ad would pass the effects check but fail the music one.
    audio.SetMuted(engine::eAudioChannel::Music, true);  // the player muted music, not effects
    audio.SetMuted(engine::eAudioChannel::GameEffects, false);

    // Compared as a difference, so videos counted in earlier rounds of the loop do not matter.
    const int watched = Storage().TotalVideosWatched();
    Trace trace;
    trace.Request(*Ads, "shop_moneyreward");
    ASSERT_TRUE(RunUntil([&] { return !trace.Calls.empty(); }, 2.0f));
    EXPECT_TRUE(audio.IsMuted(engine::eAudioChannel::GameEffects)) << "silent while the video plays";
    ASSERT_TRUE(RunUntil([&] { return Screens()->IsVideoComplete(); }, settings.RewardedVideoSeconds + 1.0f));
    EXPECT_EQ(Screens()->RewardTimerText(), "Reward granted");
    ASSERT_TRUE(PressClose());
    ASSERT_TRUE(RunUntil([&] { return trace.Calls.size() >= 3; }, 2.0f));
    // Time for a late duplicate to show up: a second Success or Close would make the trace longer
    // than three entries.
    World->Simulate(1.0f);
    EXPECT_EQ(trace.Calls, (std::vector<std::string>{"Open:shop_moneyreward", "Success:shop_moneyreward",
                                                     "Close(true):shop_moneyreward"}));
    EXPECT_EQ(Storage().TotalVideosWatched(), watched + 1);
    EXPECT_TRUE(audio.IsMuted(engine::eAudioChannel::Music)) << "the player's own mute stays";
    EXPECT_FALSE(audio.IsMuted(engine::eAudioChannel::GameEffects));
    EXPECT_FALSE(Screens()->IsFullScreenAdShown());
    // The audio service is a shared instance, so the mute set above would otherwise outlast this
    // round.
    audio.SetMuted(engine::eAudioChannel::Music, false);
  }
}

TEST_F(NetworkTest, AVideoClosedEarlyGivesNoRewardAndTheNextOneIsNotGivenAStaleOne) {
  services::AdNetworkSettings settings;
  settings.RewardTiming = eRewardTiming::AfterHide;
  Start(settings);
  Trace early;
  early.Request(*Ads, "shop_unlock");
  // The wait is the skip delay plus a second, enough for the close button to appear; it is pressed
  // as soon as it does.
  ASSERT_TRUE(PressClose(settings.RewardedSkipDelaySeconds + 1.0f));
  ASSERT_TRUE(RunUntil([&] { return early.Calls.size() >= 2; }, 2.0f));
  EXPECT_EQ(early.Calls, (std::vector<std::string>{"Open:shop_unlock", "Close(false):shop_unlock"}));
  EXPECT_EQ(Storage().TotalVideosWatched(), 0);

  ASSERT_TRUE(RunUntil([&] { return Ads->IsRewardVideoLoaded(); }, 3.0f)) << "the next video loads by itself";
  Trace next;
  next.Request(*Ads, "shop_random");
  // This video is closed early too, so a Success in its trace could only be a reward left over
  // from the first one.
  ASSERT_TRUE(PressClose(settings.RewardedSkipDelaySeconds + 1.0f));
  World->Simulate(1.0f);
  EXPECT_EQ(next.Calls, (std::vector<std::string>{"Open:shop_random", "Close(false):shop_random"}));
  EXPECT_EQ(Storage().TotalVideosWatched(), 0);
}

TEST_F(NetworkTest, AVideoThatFailsToDisplayStillCloses) {
  services::AdNetworkSettings settings;
  // A rate of 1 makes every display fail, so the outcome does not depend on the seed.
  settings.DisplayFailureRate = 1.0f;
  Start(settings);
  Trace trace;
  int failed = 0;
  Ads->ShowRewardVideo([] { FAIL() << "no reward without a video"; }, [&] { ++failed; }, "shop_unlock");
  trace.Request(*Ads, "shop_random");  // turned away: the first one is still in flight
  World->Simulate(1.0f);
  EXPECT_EQ(failed, 1);
  // The refused request gets Fail and then Close(false) with no Open before them, so a caller
  // waiting for Close is released even when nothing was shown.
  EXPECT_EQ(trace.Calls, (std::vector<std::string>{"Fail:shop_random:-1", "Close(false):shop_random"}));
  EXPECT_FALSE(engine::AudioService::Instance().IsMuted(engine::eAudioChannel::GameEffects));
}

TEST_F(NetworkTest, AnInterstitialIsCountedAtDisplayAndClosesOnThePlayersTap) {
  Remote().IsInterstitialEnabled.SetValue(true);
  Remote().InterstitialCoolDown.SetValue(0);
  services::AdNetworkSettings settings;
  Start(settings);
  std::vector<std::string> calls;
  EXPECT_FALSE(Ads->ShowInterstitial({}, "None")) << "nothing loaded yet: a load is asked for instead";
  ASSERT_TRUE(RunUntil([&] { return Ads->IsInterstitialLoaded(); }, 3.0f));
  // Callbacks are passed as shown, open, close, but arrive as open, shown, close.
  EXPECT_TRUE(Ads->ShowInterstitial([&](std::string p) { calls.push_back("Shown:" + p); }, "None",
                                    [&](std::string p) { calls.push_back("Open:" + p); },
                                    [&](std::string p) { calls.push_back("Close:" + p); }));
  ASSERT_TRUE(RunUntil([&] { return calls.size() >= 2; }, 2.0f));
  // Checked while the ad is still open, which proves the count does not wait for the close.
  EXPECT_EQ(Storage().TotalInterstitialsWatched(), 1);
  // Half the close delay is too early for the button; PressClose then waits for it to appear.
  World->Simulate(settings.InterstitialCloseDelaySeconds * 0.5f);
  EXPECT_EQ(Screens()->CloseButton(), nullptr) << "the close button waits";
  ASSERT_TRUE(PressClose());
  ASSERT_TRUE(RunUntil([&] { return calls.size() >= 3; }, 2.0f));
  EXPECT_EQ(calls, (std::vector<std::string>{"Open:None", "Shown:None", "Close:None"}));
  ASSERT_TRUE(RunUntil([&] { return Ads->IsInterstitialLoaded(); }, 3.0f)) << "the next one loads after the hide";
}

TEST_F(NetworkTest, TheBannerIsCreatedOnceUntilDestroyedAndReportedUnderTheDefaultPlacement) {
  Remote().IsBannerEnabled.SetValue(true);
  Start();
  // Start alone brings the banner up, with no ShowBanner call from the test. Screens() is tested
  // first because it can still be null.
  ASSERT_TRUE(RunUntil([&] { return Screens() && Screens()->IsBannerShown(); }, 3.0f));
  EXPECT_EQ(Network->State().Banner->Placement, "banner_android");
  Ads->ShowBanner({}, "menu");
  World->Frames(2);
  EXPECT_EQ(Network->State().Banner->Placement, "banner_android") << "a second request creates no new banner";
  Ads->HideBanner();
  World->Frames(1);
  EXPECT_FALSE(Screens()->IsBannerShown());
  // Hiding is not enough to change the placement: "menu" was ignored while the first banner
  // existed and takes effect once that one is destroyed.
  Ads->DestroyBanner();
  Ads->ShowBanner({}, "menu");
  World->Frames(1);
  EXPECT_EQ(Network->State().Banner->Placement, "menu");
}

TEST_F(NetworkTest, DummyAdsOpenAtOnceAndThePlaceholderButtonsFinishThem) {
  Remote().IsInterstitialEnabled.SetValue(true);
  Start();
  // The build flag is static and outlives the test, so its old value is kept here and put back at
  // the end, along with the dummy setting.
  const bool development = engine::Application::IsDevelopmentBuild();
  engine::Application::SetDevelopmentBuild(true);
  GameConfig::Instance()->AdsMediation.SetForceUseDummyAdsOnDevice(true);
  struct Case {
    const char* Name;
    std::function<void(IRewardVideo&)> Button;
    std::vector<std::string> Expected;
    int Watched;
  };
  const std::vector<Case> cases = {
      {"close button", [](IRewardVideo& v) { v.SimulateShownSuccessAndClose(); },
       {"Open:TestPlacement", "Success:TestPlacement", "Close(true):TestPlacement"}, 1},
      {"fail button", [](IRewardVideo& v) { v.SimulateFailedRewardVideoLoad(); },
       {"Open:TestPlacement", "Fail:TestPlacement:100", "Close(false):TestPlacement"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const int watched = Storage().TotalVideosWatched();
    Trace trace;
    trace.Request(*Ads, "TestPlacement");
    EXPECT_EQ(trace.Calls, (std::vector<std::string>{"Open:TestPlacement"})) << "only Open until a button is pressed";
    c.Button(*Mediation->RewardVideo());
    World->Simulate(0.5f);
    EXPECT_EQ(trace.Calls, c.Expected);
    EXPECT_EQ(Storage().TotalVideosWatched(), watched + c.Watched);
  }

  std::vector<std::string> interstitial;
  Ads->ShowInterstitial([&](std::string p) { interstitial.push_back("Shown:" + p); }, "None",
                        [&](std::string p) { interstitial.push_back("Open:" + p); },
                        [&](std::string p) { interstitial.push_back("Close:" + p); });
  // No frames are run in this part: Open arrives inside ShowInterstitial, and Shown and Close
  // inside the simulated button press.
  EXPECT_EQ(interstitial, (std::vector<std::string>{"Open:None"}));
  Mediation->Interstitial()->SimulateShownSuccessAndClose();
  EXPECT_EQ(interstitial, (std::vector<std::string>{"Open:None", "Shown:None", "Close:None"}));
  EXPECT_EQ(Storage().TotalInterstitialsWatched(), 1);
  EXPECT_TRUE(!Screens() || !Screens()->IsFullScreenAdShown()) << "the network's own screens stay away";

  GameConfig::Instance()->AdsMediation.SetForceUseDummyAdsOnDevice(false);
  engine::Application::SetDevelopmentBuild(development);
}

TEST_F(NetworkTest, TheSameSeedGivesTheSameAnswers) {
  services::AdNetworkSettings settings;
  // At one half, fills and misses both can occur and the seed decides; a rate of 0 or 1 would
  // answer alike for any seed and prove nothing.
  settings.InterstitialFillRate = 0.5f;
  std::vector<std::string> runs[2];
  for (std::vector<std::string>& run : runs) {
    Relaunch();
    Start(settings, 11);
    for (int i = 0; i < 8; ++i) {
      services::AdNetwork::Current()->LoadInterstitial("unit-" + std::to_string(i));
      // Each load gets a second to be answered before the next is sent, which keeps answers from
      // overlapping.
      World->Simulate(1.0f);
    }
    // Copied before the next round, where Start replaces the network and its state.
    run = Network->State().RecentCallbacks;
  }
  EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
}  // namespace ads_test
