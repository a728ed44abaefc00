// The two skeleton networks a build can be switched to: ironSource stays inert, the publisher
// network answers at once. Both find their format adapters among their children.
#include "sdk/ads/iron_source_mediation.h"
#include "sdk/ads/vexel_mediation.h"
#include "sdk/core/build_info.h"

#include "engine/core/game_object.h"
#include "tests/engine/core/test_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZandorSDKSlim {
namespace {

// A network object with one child per format, the banner's child inactive.
template <class TNetwork, class TBanner, class TInterstitial, class TRewardVideo>
TNetwork& BuildNetwork() {
  engine::GameObject* root = engine::GameObject::Create("Network");
  engine::GameObject* banner = engine::GameObject::Create("Banner", &root->GetTransform());
  // The banner object is switched off before its adapter is added, so the network can only find
  // that adapter if its search includes inactive children. The first test's null check on Banner()
  // depends on this.
  banner->SetActive(false);
  banner->AddComponent<TBanner>();
  engine::GameObject::Create("Interstitial", &root->GetTransform())->AddComponent<TInterstitial>();
  engine::GameObject::Create("RewardVideo", &root->GetTransform())->AddComponent<TRewardVideo>();
  // The network component goes on last, when all three children already carry their adapters.
  // OnValidate is then called by hand, so the lookup has run against the complete hierarchy before
  // a test reads an adapter.
  TNetwork& network = *root->AddComponent<TNetwork>();
  network.OnValidate();
  return network;
}

class SkeletonAdaptersTest : public ::testing::Test {
 protected:
  // The editor flag is static and outlives the fixture. Clearing it here, which happens even after
  // a failed ASSERT, keeps a test that turned it on from changing the tests that follow.
  void TearDown() override { BuildInfo::SetEditor(false); }
  engine::testing::TestWorld m_World;
};

TEST_F(SkeletonAdaptersTest, IronSourceIsInertOutsideTheEditor) {
  auto& network = BuildNetwork<IronSourceMediation, IronSourceBanner, IronSourceInterstitial, IronSourceRewardVideo>();
  ASSERT_NE(network.Banner(), nullptr) << "an inactive child adapter is found too";
  ASSERT_NE(network.Interstitial(), nullptr);
  ASSERT_NE(network.RewardVideo(), nullptr);
  bool initialised = false;
  network.Init([&] { initialised = true; });
  EXPECT_FALSE(initialised);
  EXPECT_FALSE(network.IsInit());
  EXPECT_FALSE(network.IsInterstitialAvailable());
  EXPECT_FALSE(network.IsRewardVideoAvailable());

  auto banner = std::make_shared<BannerEvents>();
  // One counter serves both events, so a single zero at the end shows that show, hide and destroy
  // raised neither of them.
  int raised = 0;
  banner->ShownEvent.Add([&](std::string) { ++raised; });
  banner->HiddenEvent.Add([&](std::string) { ++raised; });
  network.ShowBanner(banner);
  network.HideBanner();
  network.DestroyBanner();
  EXPECT_EQ(raised, 0);

  // The flag is read when availability is asked for: the same network, still not initialised, now
  // answers true for both formats without a new Init.
  BuildInfo::SetEditor(true);
  EXPECT_TRUE(network.IsInterstitialAvailable());
  EXPECT_TRUE(network.IsRewardVideoAvailable());
}

TEST_F(SkeletonAdaptersTest, ThePublisherNetworkIsReadyAtOnceAndAnswersItsBanner) {
  auto& network = BuildNetwork<VexelMediation, VexelBanner, VexelInterstitial, VexelRewardVideo>();
  ASSERT_NE(network.LumoraBanner, nullptr);
  EXPECT_EQ(network.Banner(), network.LumoraBanner.Get());
  EXPECT_EQ(network.LumoraBanner->AndroidPlacementId, "banner_android");
  EXPECT_EQ(network.LumoraBanner->IOSPlacementId, "banner_ios");
  int initialised = 0;
  network.Init([&] { ++initialised; });
  // No frame is run between Init and this check, so the callback must have been called inside Init
  // itself, and exactly once.
  EXPECT_EQ(initialised, 1);
  EXPECT_TRUE(network.IsInit());
  EXPECT_TRUE(network.IsInterstitialAvailable());
  EXPECT_TRUE(network.IsRewardVideoAvailable());

  auto banner = std::make_shared<BannerEvents>();
  banner->PlacementId = "strip";
  std::vector<std::string> calls;
  banner->ShownEvent.Add([&](std::string i_Placement) { calls.push_back("shown " + i_Placement); });
  banner->DestroyedEvent.Add([&](std::string i_Placement) { calls.push_back("destroyed " + i_Placement); });
  banner->HiddenEvent.Add([&](std::string i_Placement) { calls.push_back("hidden " + i_Placement); });
  network.HideBanner();  // nothing shown yet: nothing to say
  EXPECT_TRUE(calls.empty());
  network.ShowBanner(banner);
  EXPECT_TRUE(network.LumoraBanner->IsBannerRequested());
  network.HideBanner();
  // A single HideBanner raises two events, destroyed before hidden, and both carry the placement
  // of the record given to ShowBanner. The comparison fixes that order as well as the text.
  EXPECT_EQ(calls, (std::vector<std::string>{"shown strip", "destroyed strip", "hidden strip"}));
}

}  // namespace
}  // namespace ZandorSDKSlim
