#pragma once
// A world with the storage manager and the analytics hub, every service stand-in reset and
// recording, and helpers to read what each service received.
#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/storage_manager.h"

#include "services/analytics/app_metrica.h"
#include "services/analytics/apps_flyer.h"
#include "services/analytics/device_identity.h"
#include "services/analytics/facebook.h"
#include "services/analytics/game_analytics.h"
#include "services/remote_config/firebase_app.h"

#include "engine/platform/player_prefs.h"
#include "tests/engine/core/test_world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <vector>

namespace analytics_test {

using namespace ZandorSDKSlim;

// The calls that carry events (start-up calls such as Init or setIsDebug are left out).
inline bool IsEventCall(const std::string& i_Call) {
  for (const char* call : {"LogAppEvent", "UpdateUserProperties", "NewDesignEvent", "NewProgressionEvent",
                           "NewErrorEvent", "SetCustomDimension01", "sendEvent", "ReportEvent", "ActivateApp"}) {
    if (i_Call == call) return true;
  }
  return false;
}

// One call as the tests compare it: the call and the members that matter, without time.
inline nlohmann::json Strip(const nlohmann::ordered_json& i_Line) {
  nlohmann::json json = nlohmann::json::parse(i_Line.dump());
  for (const char* key : {"time", "service", "initialized", "valid", "started"}) json.erase(key);
  return json;
}

inline std::vector<nlohmann::json> EventsOf(services::EventLog& i_Log) {
  std::vector<nlohmann::json> events;
  for (const auto& line : i_Log.Recorded()) {
    if (IsEventCall(line.at("call").get<std::string>())) events.push_back(Strip(line));
  }
  return events;
}

class HubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::SetStore(&m_Store);
    services::FB::Reset();
    services::GameAnalytics::Reset();
    services::AppsFlyer::Reset();
    services::AppMetrica::Reset();
    services::FirebaseApp::ResetForTests();
    services::DeviceIdentity::SetOverride("test-device");
    services::AnalyticsLogs::StartRecording();
  }
  void TearDown() override {
    services::AnalyticsLogs::StopRecording();
    services::DeviceIdentity::SetOverride("");
    services::FB::Reset();
    services::GameAnalytics::Reset();
    services::AppsFlyer::Reset();
    services::AppMetrica::Reset();
    engine::PlayerPrefs::SetStore(nullptr);
  }

  // Wakes the storage manager and then the hub, configured by i_Configure before it wakes, and
  // runs one frame (Facebook completes its start-up, the hub's first frame runs).
  AnalyticsManager& StartHub(const std::function<void(AnalyticsManager&)>& i_Configure = {},
                             bool i_RunFrame = true) {
    m_Storage = engine::GameObject::Create("Storage")->AddComponent<StorageManager>();
    engine::GameObject* object = engine::GameObject::Create("Analytics");
    object->SetActive(false);
    m_Hub = object->AddComponent<AnalyticsManager>();
    m_Hub->ReportFirebaseReady = false;
    if (i_Configure) i_Configure(*m_Hub);
    object->SetActive(true);
    if (i_RunFrame) m_World.Frames(1);
    services::AnalyticsLogs::ClearRecorded();
    return *m_Hub;
  }

  void ClearRecorded() { services::AnalyticsLogs::ClearRecorded(); }

  // Runs frames until i_Done holds, giving worker threads (the Firebase check, the remote fetch)
  // real time to answer; false when it still does not hold after i_RealSeconds.
  bool RunUntil(const std::function<bool()>& i_Done, double i_RealSeconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(i_RealSeconds);
    while (!i_Done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      m_World.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  engine::testing::TestWorld m_World;
  engine::MemoryKeyValueStore m_Store;
  StorageManager* m_Storage = nullptr;
  AnalyticsManager* m_Hub = nullptr;
};

}  // namespace analytics_test
