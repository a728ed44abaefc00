// bench_startup: the whole process, launched as a player launches it. Starts `sawarena
// --startup-report` several times (offscreen, a fresh data folder each, so every launch is a
// first launch), and reports the time from the launch to the first frame on screen and to the
// start screen taking taps: each run, then the medians against their goals (400 ms and 2 s).
//
//   bench_startup [--runs N] [--sawarena PATH]
//
// Prints JSON lines on stdout; the last one holds the medians and "budget_fraction" of each
// (median ÷ goal, at most 1 when the goal is met).
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double k_FirstFrameGoalMs = 400.0;
constexpr double k_InteractiveGoalMs = 2000.0;

struct Run {
  double FirstFrameMs = 0.0;
  double InteractiveMs = 0.0;
};

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One launch; false with a message when it did not report.
bool Launch(const std::string& i_Sawarena, int i_Index, Run& o_Run, std::string& o_Error) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("sa_bench_startup_" + std::to_string(::getpid()) + "_" + std::to_string(i_Index));
  std::filesystem::remove_all(data);
  int out[2];
  if (pipe(out) != 0) {
    o_Error = "pipe failed";
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string dataArg = data.string();
  std::vector<char*> argv = {const_cast<char*>(i_Sawarena.c_str()), const_cast<char*>("--startup-report"),
                             const_cast<char*>("--data"), const_cast<char*>(dataArg.c_str()), nullptr};
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const int64_t launched = NowNs();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, i_Sawarena.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    o_Error = "cannot start " + i_Sawarena + ": " + std::strerror(spawned);
    return false;
  }
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::filesystem::remove_all(data);
  try {
    const nlohmann::json line = nlohmann::json::parse(text.substr(0, text.find('\n')));
    o_Run.FirstFrameMs = static_cast<double>(line.at("first_frame_clock_ns").get<int64_t>() - launched) / 1e6;
    o_Run.InteractiveMs = static_cast<double>(line.at("interactive_clock_ns").get<int64_t>() - launched) / 1e6;
  } catch (const std::exception& e) {
    o_Error = "no start-up line from sawarena (exit status " + std::to_string(WEXITSTATUS(status)) + "): " + e.what();
    return false;
  }
  return true;
}

double Median(std::vector<double> i_Values) {
  std::sort(i_Values.begin(), i_Values.end());
  const size_t n = i_Values.size();
  return n % 2 ? i_Values[n / 2] : 0.5 * (i_Values[n / 2 - 1] + i_Values[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  std::string sawarena = SA_SAWARENA_PATH;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--sawarena" && i + 1 < argc) {
      sawarena = argv[++i];
    } else {
      std::fprintf(stderr, "usage: bench_startup [--runs N] [--sawarena PATH]\n");
      return 2;
    }
  }
  std::vector<double> firstFrames, interactives;
  for (int i = 0; i < runs; ++i) {
    Run run;
    std::string error;
    if (!Launch(sawarena, i, run, error)) {
      std::fprintf(stderr, "bench_startup: %s\n", error.c_str());
      return 1;
    }
    firstFrames.push_back(run.FirstFrameMs);
    interactives.push_back(run.InteractiveMs);
    std::cout << nlohmann::ordered_json{{"run", i}, {"first_frame_ms", run.FirstFrameMs}, {"interactive_ms", run.InteractiveMs}}
                     .dump()
              << '\n';
  }
  const double firstFrame = Median(firstFrames), interactive = Median(interactives);
  std::cout << nlohmann::ordered_json{{"runs", runs},
                                      {"first_frame_ms", firstFrame},
                                      {"first_frame_goal_ms", k_FirstFrameGoalMs},
                                      {"first_frame_budget_fraction", firstFrame / k_FirstFrameGoalMs},
                                      {"interactive_ms", interactive},
                                      {"interactive_goal_ms", k_InteractiveGoalMs},
                                      {"interactive_budget_fraction", interactive / k_InteractiveGoalMs}}
                   .dump()
            << '\n';
  return 0;
}
