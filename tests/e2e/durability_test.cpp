// The game killed at random moments (SIGKILL: no shutdown code runs) again and again on one data
// folder: every launch finds the store whole, no counter goes backwards, and the launch count is
// the number of launches.
#include "engine/platform/key_value_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Counters {
  int Launches = 0;
  int HighScoreLevel = 0;
  int TotalAttempts = 0;
  int TotalGameWins = 0;
};

Counters Read(const fs::path& i_Folder) {
  engine::SqliteKeyValueStore store(i_Folder / "prefs.db");
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_TRUE(store.SetAsidePath().empty()) << "the store was found damaged";
  return {store.GetInt("GameLaunchCount"), store.GetInt("HighScoreLevel", 1), store.GetInt("TotalAttempts"),
          store.GetInt("TotalGameWins")};
}

// Starts the game headless on i_Folder; its stdout comes back through o_Output.
pid_t Launch(const fs::path& i_Folder, int i_Seed, int& o_Output) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const std::string seed = std::to_string(i_Seed);
  const std::string data = i_Folder.string();
  std::vector<const char*> argv = {SA_SAWARENA, "--headless", "--levels", "100", "--seed", seed.c_str(),
                                   "--data", data.c_str(), "--content", SA_CONTENT, nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  o_Output = fds[0];
  return pid;
}

// Waits until the child has written something (its first level's line), at most i_Limit.
bool WaitForOutput(int i_Fd, std::chrono::milliseconds i_Limit) {
  pollfd wait{i_Fd, POLLIN, 0};
  if (poll(&wait, 1, static_cast<int>(i_Limit.count())) <= 0) return false;
  char byte;
  return read(i_Fd, &byte, 1) == 1;
}

TEST(Durability, KilledAtRandomMomentsTheStoreStaysWholeAndNothingGoesBackwards) {
  std::string pattern = (fs::temp_directory_path() / "sa_durability_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  std::mt19937 random(20261225);
  Counters last;
  // Bounded in time as well as in rounds: a loaded machine plays fewer rounds, never a longer test.
  const auto deadline = std::chrono::steady_clock::now() + 50s;
  int launches = 0;
  for (int round = 0; round < 24 && std::chrono::steady_clock::now() < deadline; ++round) {
    SCOPED_TRACE("launch " + std::to_string(round + 1));
    int output = -1;
    const pid_t child = Launch(folder, round + 1, output);
    ASSERT_GT(child, 0);
    ++launches;
    // Past its start-up (the first level has ended, the launch is counted), then a random moment
    // within the next levels: mid-frame, mid-write, between levels.
    const bool started = WaitForOutput(output, 30s);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 400)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(output);
    ASSERT_TRUE(started) << "the run printed nothing";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended by itself before it could be killed";

    const Counters now = Read(folder);
    EXPECT_EQ(now.Launches, launches);
    EXPECT_GE(now.HighScoreLevel, last.HighScoreLevel);
    EXPECT_GE(now.TotalAttempts, last.TotalAttempts);
    EXPECT_GE(now.TotalGameWins, last.TotalGameWins);
    EXPECT_GT(now.TotalAttempts + now.TotalGameWins, last.TotalAttempts + last.TotalGameWins)
        << "the level the run finished before the kill is kept";
    last = now;
  }
  EXPECT_GE(launches, 5) << "too few rounds to mean anything";
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
  }
  fs::remove_all(folder);
}

}  // namespace
