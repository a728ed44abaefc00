/*
 * Plays seasons in parallel on a pool of worker threads. Each worker takes the next season index
 * from a shared atomic counter, starts the game as a child process, collects its stdout through a
 * pipe and has it parsed into attempts. Each season has its own slot in the results, so the output
 * follows seed order whichever process ends first. The first error is kept under a mutex, keeps
 * workers from taking on further seasons, and is thrown only after the threads are joined and the
 * data folder is removed.
 */
#include "app/season/season_runner.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace season {

namespace {

// Runs i_Args, returns what it wrote on stdout; its stderr goes nowhere.
std::string RunCapturing(const std::vector<std::string>& i_Args, int& o_ExitCode) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("cannot make a pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries these out in the order added: the write end is copied to stdout before the
  // original descriptor is closed.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The pointers borrow from i_Args, and the closing null marks the end of the list for
  // posix_spawn.
  std::vector<char*> argv;
  for (const std::string& arg : i_Args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn returns the error number itself and does not search PATH.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held its own write end open, read below could never return 0.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    throw std::runtime_error(fmt::format("cannot start {}: error {}", i_Args[0], spawned));
  }
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    out.append(buffer, static_cast<size_t>(n));
  }
  close(pipeEnds[0]);
  // Waiting comes after the pipe is drained, since a child blocked on a full pipe would never
  // exit.
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal reports 128 plus its number, so signal 9 gives 137.
  o_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return out;
}

}  // namespace

std::vector<Attempt> PlaySeasons(const SeasonPlan& i_Plan) {
  const int seasons = std::max(0, i_Plan.Seasons);
  std::error_code ec;
  char folderTemplate[] = "/tmp/sawarena-seasons-XXXXXX";
  if (!mkdtemp(folderTemplate)) throw std::runtime_error("cannot make a folder for the seasons' data");
  const std::filesystem::path dataRoot = folderTemplate;

  // Sized before the threads start and never resized, so workers can fill different slots without
  // a lock.
  std::vector<std::vector<Attempt>> results(static_cast<size_t>(seasons));
  std::atomic<int> next{0};
  std::mutex errorLock;
  std::string error;
  auto work = [&] {
    for (int i; (i = next.fetch_add(1)) < seasons;) {
      {
        std::lock_guard lock(errorLock);
        if (!error.empty()) return;
      }
      const uint32_t seed = i_Plan.FirstSeed + static_cast<uint32_t>(i);
      try {
        std::vector<std::string> args = {i_Plan.Game.string(), "--headless",
                                         "--levels", std::to_string(std::max(1, i_Plan.AttemptsPerSeason)),
                                         "--seed", std::to_string(seed),
                                         "--data", (dataRoot / std::to_string(seed)).string()};
        if (!i_Plan.ContentDir.empty()) {
          args.push_back("--content");
          args.push_back(i_Plan.ContentDir.string());
        }
        int exitCode = 0;
        std::istringstream lines(RunCapturing(args, exitCode));
        // 4: a level reached the game's time limit; its line says so and the season ends there.
        if (exitCode != 0 && exitCode != 4)
          throw std::runtime_error(fmt::format("season {} (seed {}) exited with {}", i, seed, exitCode));
        results[static_cast<size_t>(i)] = ParseRunLines(lines, static_cast<int>(seed));
      } catch (const std::exception& e) {
        std::lock_guard lock(errorLock);
        if (error.empty()) error = e.what();
      }
    }
  };
  std::vector<std::thread> workers;
  // Six jobs for three seasons start three threads; with no seasons one thread starts and leaves
  // at once.
  for (int j = 0; j < std::clamp(i_Plan.Jobs, 1, std::max(1, seasons)); ++j) workers.emplace_back(work);
  for (std::thread& t : workers) t.join();
  std::filesystem::remove_all(dataRoot, ec);
  if (!error.empty()) throw std::runtime_error(error);

  std::vector<Attempt> all;
  for (auto& season : results) all.insert(all.end(), season.begin(), season.end());
  return all;
}

}  // namespace season
