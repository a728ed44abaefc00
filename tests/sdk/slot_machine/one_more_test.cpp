/*
 * Checks the offer of one more spin after a lost one, paid for with a video or with coins, and the
 * countdown beside it. A test builds the machine, opens it and loses a spin, which starts the
 * cooldown and brings up the offer; where videos matter, StartAds comes before Build. Buttons are
 * pressed through Press, and a frame usually runs before the panels are read. The price
 * calculation is tested on its own, without a scene.
 */
#include "tests/sdk/slot_machine/slot_machine_fixture.h"

#include "tests/sdk/ads/fake_network.h"

#include "sdk/ads/ads_manager.h"
#include "sdk/core/remote_settings_manager.h"
#include "sdk/core/storage_manager.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace ZandorSDKSlim::testing;
using ZandorSDKSlim::AdsManager;
using ZandorSDKSlim::RemoteSettingsManager;
using ZandorSDKSlim::Shop::ShopManager;
using SM::eSlotMachinePrizeType;
using SM::OneMoreController;

TEST(OneMoreCost, ThePriceIsMultipliedWithHalvesRoundedToEvenAndNeverOverflows) {
  // The price is Coins times MultipleCoins to the power of Times: 100 x 3 x 3 = 900, and zero
  // times leaves the 100 as it is. In the last row 10^9 x 1000^3 = 10^18 does not fit an int, so
  // the result stops at the largest int and does not wrap to a negative price.
  const struct {
    int Coins;
    float Multiple;
    int Times;
    int Cost;
  } cases[] = {
      {100, 3.f, 0, 100},
      {100, 3.f, 2, 900},
      {1, 2.5f, 1, 2},  // 2.5 → 2
      {3, 2.5f, 1, 8},  // 7.5 → 8
      {1'000'000'000, 1000.f, 3, std::numeric_limits<int>::max()},
  };
  for (const auto& c : cases) {
    SM::OneMoreControllerData data;
    data.Coins = c.Coins;
    data.MultipleCoins = c.Multiple;
    EXPECT_EQ(OneMoreController::Cost(data, c.Times), c.Cost) << c.Coins << " x" << c.Multiple << " " << c.Times << " times";
  }
}

// A machine that has just been spun and lost: its cooldown runs and the offer shows.
class OneMoreTest : public SlotMachineFixture {
 protected:
  void SetUp() override {
    SlotMachineFixture::SetUp();
  }
  // The three targets name different prizes, so the reels cannot match.
  void Build() {
    SlotMachineFixture::Build();
    // Every spin here is lost.
    Scripted->Targets = {"CoinBag", "MysterySkin", "CoinStack"};
  }
  void StartAds() {
    engine::GameObject::Create("Storage")->AddComponent<ZandorSDKSlim::StorageManager>();
    engine::GameObject* object = engine::GameObject::Create("Ads");
    // Kept inactive while the network is added as a child and the manager as a component, so that
    // the manager is first enabled with its network already in place.
    object->SetActive(false);
    Network = engine::GameObject::Create("Network", &object->GetTransform())->AddComponent<ads_test::FakeNetwork>();
    Ads = object->AddComponent<AdsManager>();
    object->SetActive(true);
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(false);
    Network->FinishInit();
    // Waits past the banner delay, so that the start-up steps are over before a test begins.
    World->Simulate(Ads->BannerDelayStart + 0.1f);
  }
  // Needs the spin button on screen, so a second call within a test must follow a granted spin.
  // The last frame lets the panels take up the cooldown.
  void SpinAndLose() {
    Press(Spin->Button.Get());
    RunSpin();
    World->Frames(1);
  }
  // Goes through opening again while the cooldown runs on, which makes the panel choose its offers
  // anew.
  void Reopen() {
    Panel->GetGameObject().SetActive(false);
    Manager->Open();
    World->Frames(1);
  }

  // Both stay null unless a test calls StartAds.
  AdsManager* Ads = nullptr;
  ads_test::FakeNetwork* Network = nullptr;
};

TEST_F(OneMoreTest, AWatchedVideoGivesOneSpinAndTheLimitHidesTheOfferAfterIt) {
  StartAds();
  Build();
  Manager->Open();
  World->Frames(1);
  SpinAndLose();
  ASSERT_TRUE(Shown(OneMore));
  EXPECT_TRUE(OneMore->m_OneMoreRV->ActiveInHierarchy()) << "no video used in this cooldown yet";
  EXPECT_FALSE(OneMore->m_OneMoreCoins->ActiveInHierarchy());
  EXPECT_TRUE(Shown(Timer)) << "the time left shows";
  EXPECT_EQ(Timer->ShownText(), "05m:00s");

  // Nothing loaded: the press gives nothing.
  Press(OneMore->m_OneMoreRVButton.Get());
  World->Frames(2);
  EXPECT_FALSE(Shown(Spin));

  // The same button is pressed as before; only the loaded video is new. The fake keeps the request
  // in RewardVideoRecord, through which the test then answers.
  Network->RewardVideoReady = true;
  Press(OneMore->m_OneMoreRVButton.Get());
  ASSERT_NE(Network->RewardVideoRecord, nullptr);
  EXPECT_EQ(Network->RewardVideoRecord->PlacementId, "RV_SlotMachineOneMore");
  // The test plays the network's part here: the reward is reported first, then the closing of the
  // video.
  Network->RewardVideoRecord->OnSuccess();
  Network->RewardVideoRecord->OnClosed(true);
  World->Frames(1);
  EXPECT_TRUE(Shown(Spin)) << "the watched video gave the spin";
  EXPECT_EQ(Manager->AdsSeenOnCooldown(), 1);

  // Uses up the spin just given. The one video allowed is already counted, so the panel comes back
  // without either offer.
  SpinAndLose();
  EXPECT_TRUE(Shown(OneMore));
  EXPECT_FALSE(OneMore->m_OneMoreRV->ActiveInHierarchy()) << "one video per cooldown";
  EXPECT_FALSE(OneMore->m_OneMoreCoins->ActiveInHierarchy());
  EXPECT_TRUE(Panel->NoThanksShown()) << "the way out";
}

TEST_F(OneMoreTest, AVideoClosedEarlyGivesNoSpin) {
  StartAds();
  Build();
  Manager->Open();
  World->Frames(1);
  SpinAndLose();
  Network->RewardVideoReady = true;
  Press(OneMore->m_OneMoreRVButton.Get());
  ASSERT_NE(Network->RewardVideoRecord, nullptr);
  // Closed with no success reported. Besides giving no spin, this must leave the count at 0, so
  // the video offer is not used up.
  Network->RewardVideoRecord->OnClosed(false);
  World->Frames(1);
  EXPECT_FALSE(Shown(Spin));
  EXPECT_EQ(Manager->AdsSeenOnCooldown(), 0);
}

TEST_F(OneMoreTest, AWonPrizeHidesBothOffersUntilTheNextCooldown) {
  Build();
  Manager->Open();
  World->Frames(1);
  SpinAndLose();
  // Reports the prize directly, since the scripted reels always lose.
  Manager->ReceivedGift();
  Reopen();
  EXPECT_TRUE(Shown(OneMore));
  EXPECT_FALSE(OneMore->m_OneMoreRV->ActiveInHierarchy());
  EXPECT_FALSE(OneMore->m_OneMoreCoins->ActiveInHierarchy());
}

TEST_F(OneMoreTest, TheCoinsOfferSpendsItsPriceThroughTheShopAndGivesTheSpin) {
  Data->OneMore.Type = SM::eOneMoreType::Coins;
  Data->OneMore.Coins = 100;
  // Allows two, because the test needs the coins offer up again after the first bought spin.
  Data->AmountAdsWeCanSeeOnCooldown = 2;
  Build();
  Manager->Open();
  World->Frames(1);
  SpinAndLose();
  ASSERT_TRUE(OneMore->m_OneMoreCoins->ActiveInHierarchy());
  EXPECT_FALSE(OneMore->m_OneMoreRV->ActiveInHierarchy());
  EXPECT_EQ(OneMore->m_Coins->GetText(), "$100");

  int coinEvents = 0;
  engine::ScopedConnection counting(ShopManager::SpentOrEarnedCoins, [&] { ++coinEvents; });
  // Set after the counter is connected, so the single event also shows that setting the balance
  // raises none. The purchase leaves 150 - 100 = 50.
  ShopManager::SetPlayerMoney(150);
  Press(OneMore->m_OneMoreCoinsButton.Get());
  EXPECT_EQ(ShopManager::PlayerMoney(), 50);
  EXPECT_EQ(coinEvents, 1);
  EXPECT_TRUE(Shown(Spin));

  SpinAndLose();
  ASSERT_TRUE(OneMore->m_OneMoreCoins->ActiveInHierarchy());
  // The 50 left are less than even the first price of 100, so the press must change neither the
  // balance nor the panel.
  Press(OneMore->m_OneMoreCoinsButton.Get());
  EXPECT_EQ(ShopManager::PlayerMoney(), 50) << "too little money buys nothing";
  EXPECT_FALSE(Shown(Spin));
}

TEST_F(OneMoreTest, AtZeroSecondsLeftTheTimerGoesAndTheSpinButtonComesOnTheSameReading) {
  Build();
  Manager->Open();
  World->Frames(1);
  SpinAndLose();
  ASSERT_TRUE(Shown(Timer));
  // Stops one second short of the end, the last reading at which the timer may still show.
  AdvanceClock(Data->SecCooldown - 1);
  World->Frames(1);
  EXPECT_EQ(Timer->ShownText(), "1s");
  EXPECT_TRUE(Shown(Timer));
  // Exactly at the end of the cooldown. One frame must both drop the offer and bring the spin
  // button, with no reading in between that shows neither.
  AdvanceClock(1);
  World->Frames(1);
  EXPECT_TRUE(Shown(Spin)) << "the cooldown is over";
  EXPECT_FALSE(Shown(OneMore));
}

TEST_F(OneMoreTest, TheRingShrinksTheOfferOnlyWithTheTimerOn) {
  Build();
  engine::RectTransform* root = MakeRect("Offer", nullptr);
  engine::RectTransform* fill = MakeRect("Fill", root);
  auto* ring = root->GetGameObject().AddComponent<SM::OneMoreRV>();
  ring->m_Root = root;
  ring->m_Progress = fill->GetGameObject().AddComponent<engine::Image>();
  // The row without the timer runs first, because the other one leaves the root shrunk to nothing.
  for (const bool timer : {false, true}) {
    SCOPED_TRACE(timer);
    Data->OneMore.UseTimer = timer;
    Data->OneMore.TimeRV = 1.f;
    // Switching the object off and on restarts the ring, so that it runs with the settings just
    // changed.
    root->GetGameObject().SetActive(false);
    root->GetGameObject().SetActive(true);
    World->Simulate(0.5f);
    // Half of the one second has passed, so the ring is half full with the timer and stays full
    // without it.
    EXPECT_NEAR(ring->m_Progress->FillAmount(), timer ? 0.5f : 1.f, 0.05f);
    World->Simulate(1.f);
    // 1.5 s in all, past the one second given, so with the timer on the offer has shrunk away.
    EXPECT_NEAR(root->LocalScale().x, timer ? 0.f : 1.f, 1e-3f);
  }
}

}  // namespace
