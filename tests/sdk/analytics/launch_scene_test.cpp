// A launch as the game runs it: the managers in a scene over the player's settings file and the
// analytics logs in a fresh user data folder.
#include "analytics_fixture.h"
#include "test_game_manager.h"

#include "sdk/core/remote_settings_manager.h"

#include "services/remote_config/remote_config.h"

#include "engine/platform/key_value_store.h"

#include <fstream>
#include <unistd.h>

namespace analytics_test {
namespace {

using Json = nlohmann::json;

// The file must hold one JSON document per line, as Json::parse throws on a malformed or blank
// one. A path that does not exist yet gives a stream that fails at once, so the loop is skipped
// and the result is empty. The polling below relies on that while a log has not been created.
std::vector<Json> ReadLines(const std::filesystem::path& i_Path) {
  std::vector<Json> lines;
  std::ifstream file(i_Path);
  for (std::string line; std::getline(file, line);) lines.push_back(Json::parse(line));
  return lines;
}

class LaunchSceneTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    // The process id keeps test processes that run side by side apart. Tests within one process
    // share the path, so anything left from an earlier run is removed before the folder is created
    // again.
    m_DataFolder = std::filesystem::temp_directory_path() / ("sa_launch_" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_DataFolder);
    std::filesystem::create_directories(m_DataFolder);
    services::AnalyticsLogs::SetDataFolder(m_DataFolder);
    services::RemoteConfig::DefaultInstance().SetUserDataFolder(m_DataFolder);
  }
  void TearDown() override {
    services::AnalyticsLogs::SetDataFolder({});
    // The store is a local of the test body and is gone by now. If an ASSERT left the body early,
    // its own reset was skipped, so the pointer is cleared here before the base teardown runs.
    engine::PlayerPrefs::SetStore(nullptr);
    HubTest::TearDown();
    std::filesystem::remove_all(m_DataFolder);
  }

  // The managers of the gameplay scene, woken together in their execution order.
  void BuildScene() {
    // Components added inside the batch wait for its end to wake. That is why
    // IsCurrentLevelZeroBased can be set after AddComponent and still be in place when the manager
    // wakes.
    m_World->BeginActivationBatch();
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    engine::GameObject::Create("Analytics", &managers->GetTransform())
        ->AddComponent<AnalyticsManager>()
        ->IsCurrentLevelZeroBased = false;
    engine::GameObject::Create("RemoteSettings", &managers->GetTransform())->AddComponent<RemoteSettingsManager>();
    engine::GameObject::Create("Storage", &managers->GetTransform())->AddComponent<StorageManager>();
    engine::GameObject::Create("Game", &managers->GetTransform())->AddComponent<GameManager>();
    m_World->EndActivationBatch();
  }

  std::filesystem::path m_DataFolder;
};

TEST_F(LaunchSceneTest, FreshInstallWritesTheLaunchEventAndItsStoredKeys) {
  engine::SqliteKeyValueStore store(m_DataFolder / "prefs.db");
  engine::PlayerPrefs::SetStore(&store);
  bool settled = false;
  // The flag only says that the remote step ended, so the event's bool is ignored. The connection
  // is declared after the flag it captures by reference and is therefore released first.
  engine::ScopedConnection settledConnection(RemoteSettingsManager::OnFirebaseRemotConfigUpdated,
                                             [&](bool) { settled = true; });
  BuildScene();
  const auto facebookLog = m_DataFolder / "analytics" / "facebook.jsonl";
  // Every call reads the log again, because it grows while the world runs. Lines lacking a field
  // fall back to an empty string instead of throwing, and a null Json means that no launch event
  // was found.
  auto findLaunch = [&] {
    const auto lines = ReadLines(facebookLog);
    const auto found = std::find_if(lines.begin(), lines.end(), [](const Json& i_Line) {
      return i_Line.value("call", "") == "LogAppEvent" && i_Line.value("name", "") == "LogAppLaunchEvent";
    });
    return found == lines.end() ? Json() : *found;
  };
  // Firebase reports ready, the remote values settle, and the launch event goes out.
  ASSERT_TRUE(RunUntil([&] { return settled && !findLaunch().is_null(); }));
  const Json launch = findLaunch();
  EXPECT_EQ(launch.at("params").at("GameLaunchCount"), 1);
  // This log carries the parameter inside the event name, joined with colons, so a count of 1 ends
  // the name with ":1". A line without a "valid" field counts as invalid.
  const auto gameAnalytics = ReadLines(m_DataFolder / "analytics" / "gameanalytics.jsonl");
  EXPECT_TRUE(std::any_of(gameAnalytics.begin(), gameAnalytics.end(), [](const Json& i_Line) {
    return i_Line.value("name", "") == "LogAppLaunchEvent:GameLaunchCount:1" && i_Line.value("valid", false);
  }));
  EXPECT_TRUE(std::filesystem::exists(m_DataFolder / "analytics" / "appsflyer.jsonl"));

  // The keys a first launch creates are in the settings file.
  engine::PlayerPrefs::SetStore(nullptr);
  // The first store object is still open here, so the values read through the second one must have
  // reached the file without waiting for the first to be destroyed.
  engine::SqliteKeyValueStore reopened(m_DataFolder / "prefs.db");
  EXPECT_EQ(reopened.GetInt("GameLaunchCount"), 1);
  EXPECT_EQ(reopened.GetString("FlushDeviceConfig"), "1");
}

}  // namespace
}  // namespace analytics_test
