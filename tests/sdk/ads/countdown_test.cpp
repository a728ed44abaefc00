// The countdown before an interstitial, and the ad screens' content it is authored in.
#include "sdk/ads/ads_interstitial_preview.h"
#include "sdk/ads/ads_screens_config.h"
#include "tests/sdk/core/sdk_fixture.h"

#include "engine/content/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

using namespace ZandorSDKSlim;

// Drives the preview by simulated time and records its two actions by name, so that both their
// order and their number can be compared.
class CountdownTest : public ZandorSDKSlim::testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    engine::GameObject* holder = engine::GameObject::CreateWith<engine::RectTransform>("Preview");
    Preview = holder->AddComponent<AdsInterstitialPreview>();
    // The visible part is a child of the object that holds the component, so hiding Root does not
    // turn off the component that has to run the countdown.
    engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("Root", &holder->GetTransform());
    Preview->Root = root;
    Preview->CountText = engine::GameObject::CreateWith<engine::RectTransform>("Count", &root->GetTransform())
                             ->AddComponent<engine::Text>();
    root->SetActive(false);
    World->Frames(1);
    // The countdown runs on unscaled time: the game may be paused under it.
    engine::Time::SetTimeScale(0.f);
  }
  // The time scale is global. Left at 0 it would stop scaled time in whatever test runs next.
  void TearDown() override {
    engine::Time::SetTimeScale(1.f);
    SdkTest::TearDown();
  }
  std::string Count() const { return Preview->CountText->GetText(); }
  bool RootShown() const { return Preview->Root->ActiveSelf(); }

  AdsInterstitialPreview* Preview = nullptr;
  // The actions append here through lambdas that capture the fixture, in the order the preview
  // runs them.
  std::vector<std::string> Calls;
};

// A step lasts 0.5 s. Counts 3, 2 and 1 take one step each, the ad is requested at 1.5 s and the
// window closes at 2.0 s. The first wait is 0.55 s so that each later check falls 0.05 s past a
// step's edge.
TEST_F(CountdownTest, CountsDownThenRequestsTheAdAsOneRunsOutAndClosesAStepLater) {
  Preview->Show([&] { Calls.push_back("ad"); }, [&] { Calls.push_back("close"); });
  EXPECT_TRUE(RootShown());
  EXPECT_EQ(Count(), "3");
  World->Simulate(0.55f);
  EXPECT_EQ(Count(), "2");
  World->Simulate(0.5f);
  EXPECT_EQ(Count(), "1");
  EXPECT_TRUE(Calls.empty());
  World->Simulate(0.5f);  // 1.55 s: 1 ran out
  EXPECT_EQ(Calls, std::vector<std::string>{"ad"});
  EXPECT_EQ(Count(), "0");
  EXPECT_TRUE(RootShown());
  World->Simulate(0.5f);  // 2.05 s
  EXPECT_EQ(Calls, (std::vector<std::string>{"ad", "close"}));
  EXPECT_FALSE(RootShown());
  EXPECT_FALSE(Preview->IsRunning());
  World->Simulate(1.f);
  EXPECT_EQ(Calls.size(), 2u) << "each action runs once";
}

// The request is tied to the count leaving 1. A countdown starting at 0 never gets there, so it
// only waits one step and closes.
TEST_F(CountdownTest, ZeroStepsNeverRequestTheAdAndDisabledRequestsAtOnce) {
  Preview->StepCount = 0;
  Preview->Show([&] { Calls.push_back("ad"); }, [&] { Calls.push_back("close"); });
  EXPECT_EQ(Count(), "0");
  World->Simulate(0.6f);
  EXPECT_EQ(Calls, std::vector<std::string>{"close"});
  EXPECT_FALSE(RootShown());

  Calls.clear();
  // Set back to 3 so that the next part tests the disabled flag by itself, not zero steps again.
  Preview->StepCount = 3;
  Preview->IsEnabled = false;
  Preview->Show([&] { Calls.push_back("ad"); }, [&] { Calls.push_back("close"); });
  // No time is simulated after Show, so both actions must have run inside the call, the ad before
  // the close.
  EXPECT_EQ(Calls, (std::vector<std::string>{"ad", "close"}));
  EXPECT_FALSE(RootShown());
}

// At 1.2 s the first countdown shows 1 and is 0.3 s from requesting its ad. The second Show must
// drop both of its pending actions.
TEST_F(CountdownTest, ASecondShowStartsOverWithItsOwnActions) {
  Preview->Show([&] { Calls.push_back("first ad"); }, [&] { Calls.push_back("first close"); });
  World->Simulate(1.2f);
  // The close action is left empty, so the preview has to reach its end without one to call.
  Preview->Show([&] { Calls.push_back("second ad"); }, {});
  EXPECT_EQ(Count(), "3");
  // Long enough for the whole second run, which ends at 2.0 s. The first run's ad and close would
  // also have come due in this time, so their absence shows they were dropped.
  World->Simulate(2.1f);
  EXPECT_EQ(Calls, std::vector<std::string>{"second ad"});
}

// ---- Content ------------------------------------------------------------------------------------

std::filesystem::path WriteConfig(const std::string& i_Json) {
  // The process id in the folder name keeps test processes running side by side from writing over
  // each other's content.
  const std::filesystem::path content = std::filesystem::temp_directory_path() / ("sa_ads_screens_content_" + std::to_string(::getpid()));
  std::filesystem::create_directories(content / "ads");
  // A clip path has to name an existing file, so one is put there. The stream is a temporary that
  // closes at the end of the statement, which has the file on disk before a load.
  std::ofstream(content / "ads" / "promo.mp4") << "clip";
  const std::filesystem::path path = content / "ads" / "AdsScreens.json";
  // Every call writes to the same path, so load one config before writing the next.
  std::ofstream(path, std::ios::trunc) << i_Json;
  return path;
}

// Guards the authored data rather than the reader: a missing clip or an empty package name in the
// shipped file fails here.
TEST(AdsScreensContent, ShippedContentReadsWithItsPromotedGames) {
  const auto config = AdsScreensConfig::LoadAsset(ZandorSDKSlim::testing::ContentFolder() / AdsScreensConfig::k_ResourcePath);
  EXPECT_GE(config->InterstitialPreview.StepCount, 1);
  ASSERT_GE(config->CrossPromo.AdConfigs.size(), 2u);
  EXPECT_FALSE(config->CrossPromo.PromoTexts.empty());
  for (const AdConfiguration& ad : config->CrossPromo.AdConfigs) {
    EXPECT_TRUE(std::filesystem::is_regular_file(ad.VideoClip.Path)) << ad.VideoClip.Path;
    EXPECT_FALSE(ad.AndroidAppID.empty());
  }
  EXPECT_TRUE(config->VideoAdUrl().starts_with("file://")) << config->VideoAdUrl();
  EXPECT_TRUE(std::filesystem::is_regular_file(config->VideoAdUrl().substr(7)));
}

TEST(AdsScreensContent, BadValuesAreRefusedNamingTheField) {
  struct Case {
    const char* Json;
    const char* Field;
  };
  // Each row holds one bad value and the path to it, counting list entries from 0. Zero steps are
  // refused in content although the preview component itself accepts them. An empty promo text is
  // reported by its list, not by its index.
  const Case cases[] = {
      {R"({"InterstitialPreview": {"StepCount": 0}})", "/InterstitialPreview/StepCount"},
      {R"({"InterstitialPreview": {"DelayPerStep": 0}})", "/InterstitialPreview/DelayPerStep"},
      {R"({"CrossPromo": {"AdConfigs": [{"AndroidAppID": "javascript:alert", "VideoClip": "ads/promo.mp4"}]}})",
       "/CrossPromo/AdConfigs/0/AndroidAppID"},
      {R"({"CrossPromo": {"AdConfigs": [{"IOSAppID": "12ab", "VideoClip": "ads/promo.mp4"}]}})",
       "/CrossPromo/AdConfigs/0/IOSAppID"},
      {R"({"CrossPromo": {"AdConfigs": [{"AndroidAppID": "com.a.b", "VideoClip": "ads/missing.mp4"}]}})",
       "/CrossPromo/AdConfigs/0/VideoClip"},
      {R"({"CrossPromo": {"PromoTexts": ["fine", ""]}})", "/CrossPromo/PromoTexts"},
      {R"({"VideoAd": {"VideoAdUrlBase64": "ftp://host/clip.b64"}})", "/VideoAd/VideoAdUrlBase64"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path path = WriteConfig(c.Json);
    try {
      AdsScreensConfig::LoadAsset(path);
      // Reached when the load did not throw. It marks the failure without stopping, so the
      // remaining rows are still tried.
      ADD_FAILURE() << "accepted " << c.Json;
    } catch (const engine::ContentError& e) {
      const std::string what = e.what();
      // The message must give the file as well as the field, so that an author can find the value
      // from the error alone.
      EXPECT_NE(what.find(path.string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.Field), std::string::npos) << what;
    }
  }
  // Empty lists are allowed: the window then stays away by itself.
  const auto empty = AdsScreensConfig::LoadAsset(WriteConfig(R"({"CrossPromo": {"AdConfigs": [], "PromoTexts": []}})"));
  EXPECT_TRUE(empty->CrossPromo.AdConfigs.empty());
}

}  // namespace
