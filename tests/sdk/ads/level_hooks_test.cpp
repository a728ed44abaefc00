// The game loop calls the ads manager's level hooks in a fixed order around analytics and the
// level events: the pacing sees a level load before anything else, and a result after analytics.
#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/game_manager_base.h"
#include "tests/sdk/ads/ads_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZandorSDKSlim {

// The smallest game on the loop.
class GameManager : public GameManagerBase {};

}  // namespace ZandorSDKSlim

namespace ads_test {
namespace {

std::vector<std::string> g_Order;

class RecordingAds : public AdsManager {
 public:
  void LevelLoaded() override {
    g_Order.push_back("ads.LevelLoaded");
    AdsManager::LevelLoaded();
  }
  void LevelCompleted() override {
    g_Order.push_back("ads.LevelCompleted");
    AdsManager::LevelCompleted();
  }
  void LevelFailed() override {
    g_Order.push_back("ads.LevelFailed");
    AdsManager::LevelFailed();
  }
};

class RecordingHub : public AnalyticsManager {
 public:
  void LevelLoaded() override {
    g_Order.push_back("analytics.LevelLoaded");
    AnalyticsManager::LevelLoaded();
  }
  void LevelCompleted() override {
    g_Order.push_back("analytics.LevelCompleted");
    AnalyticsManager::LevelCompleted();
  }
  void LevelFailed() override {
    g_Order.push_back("analytics.LevelFailed");
    AnalyticsManager::LevelFailed();
  }
};

class LevelHooksTest : public ZandorSDKSlim::testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    g_Order.clear();
    for (auto [name, event] : {std::pair{"OnLevelLoaded", &GameManagerBase::OnLevelLoaded},
                               std::pair{"OnLevelCompleted", &GameManagerBase::OnLevelCompleted},
                               std::pair{"OnLevelFailed", &GameManagerBase::OnLevelFailed},
                               std::pair{"OnLevelFailedNoContinue", &GameManagerBase::OnLevelFailedNoContinue}})
      m_Connections.emplace_back(*event, [name = std::string(name)] { g_Order.push_back(name); });
  }
  void TearDown() override {
    m_Connections.clear();
    SdkTest::TearDown();
  }
  std::vector<engine::ScopedConnection> m_Connections;
};

TEST_F(LevelHooksTest, AdsHearALoadFirstAndAResultAfterAnalyticsBeforeTheEvent) {
  engine::GameObject::Create("Storage")->AddComponent<StorageManager>();
  engine::GameObject::Create("Analytics")->AddComponent<RecordingHub>();
  engine::GameObject::Create("Ads")->AddComponent<RecordingAds>();
  GameManager* game = engine::GameObject::Create("Game")->AddComponent<GameManager>();
  World->Frames(1);  // the first frame loads the level
  EXPECT_EQ(g_Order, (std::vector<std::string>{"ads.LevelLoaded", "analytics.LevelLoaded", "OnLevelLoaded"}));

  struct Case {
    const char* Name;
    std::function<void()> Result;
    std::vector<std::string> Expected;
  };
  const std::vector<Case> cases = {
      {"completed", [&] { game->LevelCompleted(); },
       {"analytics.LevelCompleted", "ads.LevelCompleted", "OnLevelCompleted"}},
      {"failed without continue", [&] { game->LevelFailedNoContinue(); },
       {"analytics.LevelFailed", "ads.LevelFailed", "OnLevelFailedNoContinue"}},
      // A failure that may still be continued is no result for the pacing.
      {"failed with a continue left", [&] { game->LevelFailed(); }, {"OnLevelFailed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    game->LevelStarted();
    g_Order.clear();
    c.Result();
    EXPECT_EQ(g_Order, c.Expected);
  }
}

}  // namespace
}  // namespace ads_test
