/*
 * Drives the ads manager against a fake network, from start-up to rewarded videos, interstitials,
 * banners and availability notices. A test usually sets remote switches, calls StartAds and then
 * Initialise, and makes a request or raises a game event. The fake counts the calls it gets and
 * keeps the callback record of the ad being shown, so the test plays the network's part by raising
 * outcomes on that record. Time moves only when the test runs the world, so delays and polls
 * happen at chosen moments.
 */
#include "tests/sdk/ads/ads_fixture.h"

#include "engine/platform/device.h"

#include <gtest/gtest.h>

namespace ads_test {
namespace {

// Counters rather than flags, so that an action run twice is noticed.
struct Outcome {
  int Success = 0;
  int Fail = 0;
};

TEST_F(AdsTest, ARewardedVideoThatCannotBeServedAnswersFailAndCloseFalse) {
  struct Case {
    const char* Name;
    bool Initialise;
    bool AdsEnabled;
    bool VideosEnabled;
    bool Loaded;
  };
  // Each row takes away just one condition and leaves the others met, so a refusal can only come
  // from that one.
  for (const Case& c : {Case{"not initialised", false, true, true, true}, Case{"ads off", true, false, true, true},
                        Case{"videos off", true, true, false, true}, Case{"none loaded", true, true, true, false}}) {
    SCOPED_TRACE(c.Name);
    Relaunch();
    StartAds();
    if (c.Initialise) Initialise();
    // The switches change only after start-up. With ads off any earlier, mediation would not
    // start, and the row would test a missing initialisation instead.
    Remote().IsAdsEnabled.SetValue(c.AdsEnabled);
    Remote().IsRewardVideosEnabled.SetValue(c.VideosEnabled);
    Network->RewardVideoReady = c.Loaded;

    Outcome outcome;
    std::vector<std::string> record;
    Ads->ShowRewardVideo([&] { ++outcome.Success; }, [&] { ++outcome.Fail; }, "shop_unlock");
    Ads->ShowRewardVideo({}, "shop_random", {}, [&](std::string p, bool ok) { record.push_back("close:" + p + (ok ? ":1" : ":0")); },
                         [&](std::string p, IAdNetworkError e) { record.push_back("fail:" + p + ":" + std::to_string(e.getCode())); });
    EXPECT_EQ(outcome.Fail, 0) << "answered on a later frame, not inside the request";
    // The answers are deferred, so the world has to run before either form of the request hears
    // anything.
    World->Frames(2);
    EXPECT_EQ(outcome.Fail, 1);
    EXPECT_EQ(outcome.Success, 0);
    // The full form hears the failure first, with code -1, and then a close with false. A
    // requester that waits only for the close is therefore still released.
    EXPECT_EQ(record, (std::vector<std::string>{"fail:shop_random:-1", "close:shop_random:0"}));
    EXPECT_EQ(Network->RewardVideoRecord, nullptr) << "the network was not asked";
    EXPECT_EQ(Storage().TotalVideosWatched(), 0);
    // The next row runs its start-up before setting its own switches, so ads have to be on again
    // by then.
    Remote().IsAdsEnabled.SetValue(true);
    Remote().IsRewardVideosEnabled.SetValue(true);
  }
}

TEST_F(AdsTest, TheTwoOutcomeFormRunsOneActionAtCloseAndAWatchedVideoIsCounted) {
  Remote().RewardVideoCoolDown.SetValue(25);
  StartAds();
  Initialise();
  Network->RewardVideoReady = true;

  Outcome first;
  Ads->ShowRewardVideo([&] { ++first.Success; }, [&] { ++first.Fail; }, "shop_moneyreward");
  ASSERT_NE(Network->RewardVideoRecord, nullptr);
  EXPECT_EQ(Network->RewardVideoRecord->PlacementId, "shop_moneyreward");
  EXPECT_TRUE(Ads->IsRewardVideoOnScreen());

  // A second request while the first video plays does not take over its callbacks.
  Outcome second;
  Ads->ShowRewardVideo([&] { ++second.Success; }, [&] { ++second.Fail; }, "shop_unlock");
  World->Frames(1);
  // The refused request is answered with its fail action while the first video is still on screen.
  EXPECT_EQ(second.Fail, 1);
  EXPECT_EQ(Network->Count("ShowRewardVideo:shop_unlock"), 0);

  Network->RewardVideoRecord->OnOpened();
  Network->RewardVideoRecord->OnSuccess();
  EXPECT_EQ(first.Success, 0) << "the action runs at close";
  // Success alone only marks the reward as earned. The close runs the action, counts the video and
  // sets the interstitial cool-down to the 25 configured above.
  Network->RewardVideoRecord->OnClosed(true);
  EXPECT_EQ(first.Success, 1);
  EXPECT_EQ(first.Fail, 0);
  EXPECT_EQ(second.Success, 0);
  EXPECT_EQ(Storage().TotalVideosWatched(), 1);
  EXPECT_EQ(Storage().InterstitialCoolDownCounter, 25);
  EXPECT_FALSE(Ads->IsRewardVideoOnScreen());

  // Closed without reward: only the fail action, nothing counted.
  Outcome third;
  Ads->ShowRewardVideo([&] { ++third.Success; }, [&] { ++third.Fail; }, "shop_random");
  Network->RewardVideoRecord->OnClosed(false);
  EXPECT_EQ(third.Fail, 1);
  EXPECT_EQ(third.Success, 0);
  EXPECT_EQ(Storage().TotalVideosWatched(), 1);
}

TEST_F(AdsTest, AnErrorInTheRewardActionIsCaughtAndTheCountStands) {
  StartAds();
  Initialise();
  Network->RewardVideoReady = true;
  ZandorSDKSlim::testing::LogCapture log;
  Ads->ShowRewardVideo([] { throw std::runtime_error("broken reward"); }, {}, "shop_moneyreward");
  // The exception must not escape from the close call. The video is counted although its reward
  // action failed, and the message of the exception ends up in the error log.
  Network->RewardVideoRecord->OnClosed(true);
  EXPECT_TRUE(log.Contains("ShowRewardVideo Error: broken reward Stack: ", engine::eLogLevel::Error));
  EXPECT_EQ(Storage().TotalVideosWatched(), 1);
}

// Initialise is not used here because it raises the remote configuration event itself, which would
// hide the time-out.
TEST_F(AdsTest, StartUpWaitsForTheRemoteConfigurationOrItsTimeOutAndStartsOnce) {
  StartAds();
  World->Simulate(4.0f);
  EXPECT_EQ(Network->Count("Init"), 0);
  // The fixture sets the time-out to 5 seconds: nothing has started after 4, and at 5.5 it has
  // passed.
  World->Simulate(1.5f);
  EXPECT_EQ(Network->Count("Init"), 1) << "the time-out started mediation";
  RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(true);
  EXPECT_EQ(Network->Count("Init"), 1) << "a late remote configuration changes nothing";
  // Starting mediation is not enough: the manager counts as initialised only once the network
  // reports that it has finished.
  EXPECT_FALSE(Ads->IsInit);
  Network->FinishInit();
  EXPECT_TRUE(Ads->IsInit);
}

TEST_F(AdsTest, AdsSwitchedOffRemotelyLeaveMediationUnstartedUntilTheyComeOn) {
  Remote().IsAdsEnabled.SetValue(false);
  StartAds();
  RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(true);
  EXPECT_EQ(Network->Count("Init"), 0);
  Remote().IsAdsEnabled.SetValue(true);
  // Turning the switch on does not start anything by itself in this test; the explicit call does.
  Ads->InitMediation();
  EXPECT_EQ(Network->Count("Init"), 1);
}

TEST_F(AdsTest, TheLaunchInterstitialShowsOnTheFirstReadyEventOnly) {
  Remote().InterstitalSessionStartEnabled.SetValue(true);
  Remote().IsInterstitialEnabled.SetValue(true);
  StartAds();
  Initialise();
  Network->InterstitialReady = true;
  Network->OnInterstitialAdReadyEvent().Raise();
  EXPECT_EQ(Network->Count("ShowInterstitial:None"), 1);
  // The first ad is closed before the second ready event, so an ad still on screen cannot be the
  // reason that no other is shown.
  Network->InterstitialRecord->OnClosed();
  Network->OnInterstitialAdReadyEvent().Raise();
  EXPECT_EQ(Network->Count("ShowInterstitial:None"), 1);
}

TEST_F(AdsTest, TheBannerIsRequestedAtStartAndAfterTheFirstLevelResultOnly) {
  Remote().IsBannerEnabled.SetValue(true);
  StartAds();
  Initialise();
  EXPECT_EQ(Network->Count("ShowBanner:None"), 1);
  GameManagerBase::OnLevelCompleted.Raise();
  GameManagerBase::OnLevelFailedNoContinue.Raise();
  GameManagerBase::OnLevelCompleted.Raise();
  // One request comes from start-up and one from the first level result. The two later results, a
  // failure and a win, add none.
  EXPECT_EQ(Network->Count("ShowBanner:None"), 2);
}

// On a level load the stored current level is already the next one, so the minimum is compared
// with the level before it. With a minimum of 3, current level 3 means level 2 was played and no
// ad is due, while current level 4 means level 3 was played and one is.
TEST_F(AdsTest, APacedInterstitialLooksAtTheLevelJustPlayedWithoutTouchingStoredAttempts) {
  Remote().IsInterstitialEnabled.SetValue(true);
  Remote().InterstitialLevelCompleteCounter.SetValue(1);
  Remote().InterstitialMinLevel.SetValue(3);
  StartAds();
  Initialise();
  Network->InterstitialReady = true;
  Storage().SetCurrentLevel(3);
  Storage().SetGameOverSessionAttempts(1);  // a level ended: no longer the first attempt
  Storage().SetCurrentLevelAttempts(4);

  Ads->LevelFailed();
  Ads->LevelLoaded();  // level 2 just played: below the minimum
  EXPECT_EQ(Network->Count("ShowInterstitial:None"), 0);
  Storage().SetCurrentLevel(4);
  Storage().SetCurrentLevelAttempts(4);
  Ads->LevelCompleted();
  Ads->LevelLoaded();  // level 3 just played
  EXPECT_EQ(Network->Count("ShowInterstitial:None"), 1);
  EXPECT_EQ(Storage().CurrentLevel(), 4);
  // The attempts were set to 4 so that any change made while judging the previous level would show
  // up here.
  EXPECT_EQ(Storage().CurrentLevelAttempts(), 4);
}

TEST_F(AdsTest, AWatchedVideoSkipsTheInterstitialOfTheNextLevelLoadOnly) {
  Remote().IsInterstitialEnabled.SetValue(true);
  Remote().InterstitialLevelCompleteCounter.SetValue(1);
  StartAds();
  Initialise();
  Network->InterstitialReady = Network->RewardVideoReady = true;
  Storage().SetCurrentLevel(2);
  Storage().SetGameWonSessionAttempts(1);
  Ads->ShowRewardVideo({}, {}, "shop_unlock");
  // Closing with a reward is what arms the skip. The first level load uses it up, and the second
  // shows the interstitial without another completed level.
  Network->RewardVideoRecord->OnClosed(true);
  Ads->LevelCompleted();
  Ads->LevelLoaded();
  EXPECT_EQ(Network->Count("ShowInterstitial:None"), 0);
  Ads->LevelLoaded();
  EXPECT_EQ(Network->Count("ShowInterstitial:None"), 1);
  Network->InterstitialRecord->OnShownSuccess();
  // An interstitial is counted when the network reports it shown, not when it is requested.
  EXPECT_EQ(Storage().TotalInterstitialsWatched(), 1);
}

TEST_F(AdsTest, DummyAdsGoToTheNetworkAsDummiesEvenWithNothingLoaded) {
  // The build flag is global to the process, so its value is kept and put back at the end. The
  // checks in between are not fatal, so a failed one does not keep the restoring lines from
  // running.
  const bool development = engine::Application::IsDevelopmentBuild();
  engine::Application::SetDevelopmentBuild(true);
  StartAds();
  GameConfig::Instance()->AdsMediation.SetForceUseDummyAdsOnDevice(true);
  Remote().IsInterstitialEnabled.SetValue(true);
  Initialise();
  // No video was marked ready on the fake network, so this answer comes from the dummy setting
  // alone.
  EXPECT_TRUE(Ads->IsRewardVideoLoaded());
  Ads->ShowRewardVideo({}, {}, "shop_unlock");
  Ads->ShowInterstitial({}, "None");
  EXPECT_EQ(Network->Count("ShowRewardVideoDummy:shop_unlock"), 1);
  EXPECT_EQ(Network->Count("ShowInterstitialDummy:None"), 1);
  GameConfig::Instance()->AdsMediation.SetForceUseDummyAdsOnDevice(false);
  engine::Application::SetDevelopmentBuild(development);
}

TEST_F(AdsTest, AvailabilityIsPolledEveryTwoSecondsAndRaisedOnChangeOnly) {
  StartAds();
  std::vector<bool> seen;
  // Connected before Initialise so that a notice during start-up would be caught too. It is
  // declared after the list it writes to, and so is disconnected before that list is destroyed.
  engine::ScopedConnection listener(AdsManagerBase::OnRewardVideoAvailabilityChange, [&](bool v) { seen.push_back(v); });
  Initialise();
  World->Simulate(4.5f);
  EXPECT_TRUE(seen.empty()) << "no notice until a video becomes available";
  Network->RewardVideoReady = true;
  World->Simulate(1.0f);
  // Together with the second before it this makes 2.5 seconds, longer than one polling interval,
  // so a poll must have seen the change.
  World->Simulate(1.5f);
  EXPECT_EQ(seen, (std::vector<bool>{true}));
  // Further polls run here with the video still ready, and they must not repeat the notice.
  World->Simulate(4.0f);
  Network->RewardVideoReady = false;
  World->Simulate(2.1f);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace ads_test
