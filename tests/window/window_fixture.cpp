/*
 * Gives a test its own temp folder and X server, starts the game against both, and reads back what
 * it stored. Launches take their display and paths from what SetUp made, so it must have succeeded
 * first. Launches within one test share the data folder, so a second run sees what the first
 * saved.
 */
#include "tests/window/window_fixture.h"

#include "app/app_identity.h"
#include "engine/platform/key_value_store.h"

#include <cstdio>
#include <cstdlib>

namespace window_test {

void WindowPlayTest::SetUp() {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (FindOnPath(tool).empty()) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "sa_window_XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  // Stays empty after a skip, which tells TearDown there is no folder to handle.
  m_Folder = pattern;
  m_Server = std::make_unique<XvfbServer>(m_Folder / "xvfb.log");
  ASSERT_FALSE(m_Server->Display().empty()) << m_Server->Error();
}

void WindowPlayTest::TearDown() {
  // The server goes first, because its log lies in the folder that may be removed below.
  m_Server.reset();
  if (!m_Folder.empty()) {
    std::error_code ignored;
    // A failed test keeps its folder (the game's stderr, its screenshots) for a look, and so
    // does every test with SA_WINDOW_KEEP set.
    if (HasFailure() || std::getenv("SA_WINDOW_KEEP")) std::printf("the test's files: %s\n", m_Folder.c_str());
    else std::filesystem::remove_all(m_Folder, ignored);
  }
}

std::unique_ptr<GameWindow> WindowPlayTest::LaunchToStartScreen(std::vector<std::string> i_ExtraArgs) {
  GameLaunch launch;
  launch.Display = m_Server->Display();
  launch.DataHome = m_Folder / "data";
  launch.LogFolder = m_Folder;
  launch.ExtraArgs = std::move(i_ExtraArgs);
  auto game = std::make_unique<GameWindow>(launch);
  EXPECT_TRUE(game->FindWindow()) << "no window showed\n" << game->Diagnostics();
  // Through the splash and the loading screen to the level's start screen.
  EXPECT_TRUE(game->WaitForButton("TapToStart", 60s)) << "the start screen never took taps\n" << game->Diagnostics();
  // HasFailure covers the whole test so far: an EXPECT that failed before this launch also makes
  // it return null.
  if (::testing::Test::HasFailure()) return nullptr;
  return game;
}

std::filesystem::path WindowPlayTest::DataFolder() const { return m_Folder / "data" / app::k_Organisation / app::k_DataFolderName; }

int WindowPlayTest::StoredInt(const std::string& i_Key, int i_Default) const {
  engine::SqliteKeyValueStore store(DataFolder() / "prefs.db");
  return store.GetInt(i_Key, i_Default);
}

}  // namespace window_test
