/*
 * Gives the SDK tests a common start and end. SetUp points PlayerPrefs at the fixture's Store and
 * unloads the cached configuration before it builds World; TearDown removes World first and the
 * store last. Derived fixtures therefore call the base SetUp first and the base TearDown last.
 */
#pragma once
// A headless world with an in-memory player store and the repository's content folder.
#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/player_prefs.h"
#include "sdk/core/game_config.h"
#include "sdk/core/game_settings.h"
#include "sdk/core/singleton.h"
#include "tests/engine/core/test_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ZandorSDKSlim::testing {

inline std::filesystem::path ContentFolder() {
  const char* content = std::getenv("SA_TEST_CONTENT");
  return content ? std::filesystem::path(content) : std::filesystem::path("content");
}

// Captures log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    // The sink captures this object, so it must not be copied or moved. Captures must not overlap
    // either: the destructor installs an empty sink, not the previous one.
    engine::Log::SetSink([this](engine::eLogLevel i_Level, std::string_view i_Line) {
      Lines.emplace_back(i_Level, std::string(i_Line));
    });
  }
  ~LogCapture() { engine::Log::SetSink({}); }
  bool Contains(std::string_view i_Text, engine::eLogLevel i_Level = engine::eLogLevel::Warning) const {
    for (const auto& [level, line] : Lines)
      if (level == i_Level && line.find(i_Text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::pair<engine::eLogLevel, std::string>> Lines;
};

class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::SetStore(&Store);
    AssetResources::SetRoot(ContentFolder());
    GameConfig::Unload();
    GameSettings::Unload();
    World = std::make_unique<engine::testing::TestWorld>();
  }
  void TearDown() override {
    // The world goes first, while PlayerPrefs still points at a living store that its objects may
    // use.
    World.reset();
    GameConfig::Unload();
    GameSettings::Unload();
    engine::PlayerPrefs::SetStore(nullptr);
    engine::Log::SetEnabled(true);
  }
  // A new launch: the scene objects go, the stored settings stay.
  void Relaunch() {
    // Reset first, so that the old world is gone before the new one is constructed.
    World.reset();
    World = std::make_unique<engine::testing::TestWorld>();
  }

  engine::MemoryKeyValueStore Store;
  std::unique_ptr<engine::testing::TestWorld> World;
};

}  // namespace ZandorSDKSlim::testing
