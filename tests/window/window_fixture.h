#pragma once
// Each window test gets its own X server, its own data folder (XDG_DATA_HOME in a fresh temp
// folder) and skips when Xvfb or xdotool is not installed (scripts/install-deps.sh installs both).
#include "tests/window/game_window.h"
#include "tests/window/xvfb_server.h"

#include <gtest/gtest.h>

#include <memory>

namespace window_test {

class WindowPlayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A game started on this test's display and data folder, its window found and its start
  // screen taking taps; null after a failed assertion (the test has failed then).
  std::unique_ptr<GameWindow> LaunchToStartScreen(std::vector<std::string> i_ExtraArgs = {});
  // Where the game keeps the player's data (prefs.db, screenshots/).
  std::filesystem::path DataFolder() const;
  // A stored whole number, read from prefs.db once the game has quit; i_Default when unset.
  int StoredInt(const std::string& i_Key, int i_Default = 0) const;

  std::filesystem::path m_Folder;
  std::unique_ptr<XvfbServer> m_Server;
};

}  // namespace window_test
