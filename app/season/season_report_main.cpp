// season_report: plays many seeded seasons with the headless game in parallel and writes the
// difficulty curve as a picture and a JSON table; with --check it fails when the curve breaks
// its goals (CI runs a small version with --ci).
#include "app/season/season_plot.h"
#include "app/season/season_runner.h"
#include "app/season/season_table.h"
#include "engine/platform/screenshot.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>

namespace {

// The numbers in this text are written out by hand, so a changed default or --ci setting has to be
// changed here too.
constexpr const char* k_Usage =
    "Usage: season_report [flags]\n"
    "Plays seeded seasons of Saw Arena headless, several at a time, and writes the difficulty\n"
    "curve: OUT/season_report.png (win rate and round length per level, with spread) and\n"
    "OUT/season_report.json (the table and the goals it breaks).\n"
    "\n"
    "  --seasons N       seasons to play, one seed each (default 100)\n"
    "  --attempts N      levels played per season, lost ones replayed (default 60)\n"
    "  --first-seed S    seed of the first season (default 1)\n"
    "  --jobs J          games running at once (default: cores - 2, at most 6)\n"
    "  --out DIR         where the picture and the table go (default season_report)\n"
    "  --game PATH       the sawarena executable (default: the one beside this tool)\n"
    "  --content DIR     content folder handed to the game\n"
    "  --min-attempts N  levels with fewer attempts are shown but not judged (default 20);\n"
    "                    so are levels past the content's last, which repeat it\n"
    "  --check           exit with 1 when the curve breaks a goal\n"
    "  --ci              a small run judged by its intervals: 20 seasons of 28 attempts,\n"
    "                    levels with at least 20 attempts judged, --check\n"
    "  --help            show this text\n"
    "\n"
    "Goals: median round 15..40 s at every level, level 1 won at least 90% of the time, a\n"
    "steady fall to level 10 as the hardest of the first ten, then cycles of 5 levels that\n"
    "each open easier than the last one closed and are harder on the whole than the one before.\n"
    "In a fall a level may be won more often than the one before by 0.05, or by what chance\n"
    "leaves two levels of that many attempts (90%), whichever is more.\n";

// Accepts whole numbers from 0 to the largest int. Empty text, "12x", "-3" and values that
// overflow are refused; zero passes, so main() checks separately the settings that must be at
// least 1.
bool ParseInt(std::string_view i_Text, int& o_Value) {
  auto [end, error] = std::from_chars(i_Text.data(), i_Text.data() + i_Text.size(), o_Value);
  return error == std::errc() && end == i_Text.data() + i_Text.size() && o_Value >= 0;
}

// How many levels the content authors: past the last one it repeats, so the curve is judged up
// to there. 0 when the configuration cannot be read (the game will say why).
int AuthoredLevels(const std::filesystem::path& i_Content) {
  std::ifstream file(i_Content / "config" / "GameConfig.json");
  // With exceptions turned off, a missing file and broken JSON both come back as a discarded
  // value, which becomes 0 below.
  const nlohmann::json config = nlohmann::json::parse(file, nullptr, false);
  if (config.is_discarded()) return 0;
  const nlohmann::json* levels = nullptr;
  // Each contains() guards the lookup after it, because operator[] on a const JSON object requires
  // the key to exist.
  if (config.contains("Levels") && config["Levels"].contains("Levels")) levels = &config["Levels"]["Levels"];
  return levels && levels->is_array() ? static_cast<int>(levels->size()) : 0;
}

// On Linux /proc/self/exe links to the running program, so the game is found whatever the working
// directory is. If the link cannot be read, the bare name remains and is looked up in the working
// directory.
std::filesystem::path BesideThisTool(const char* i_Name) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path(i_Name) : self.parent_path() / i_Name;
}

}  // namespace

int main(int argc, char** argv) {
  season::SeasonPlan plan;
  plan.Game = BesideThisTool("sawarena");
  // The cast comes before the subtraction because hardware_concurrency() is unsigned and may
  // return 0, which would wrap around. 0 gives -2 and so 1 job, 4 cores give 2, and 16 cores give
  // 14, cut to 6.
  plan.Jobs = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 2, 1, 6);
  season::CurveGoals goals;
  std::filesystem::path out = "season_report";
  bool check = false;
  bool seasonsGiven = false, attemptsGiven = false, minGiven = false, ci = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read the value as a flag.
    // It ends the program with 2 when nothing follows.
    auto value = [&]() -> std::string_view {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "season_report: %s needs a value\n", argv[i]);
        std::exit(2);
      }
      return argv[++i];
    };
    auto number = [&](int& o_Value) {
      const std::string_view text = value();
      if (!ParseInt(text, o_Value)) {
        // arg still names the flag although value() has moved i on. The text is printed with an
        // explicit length because a string_view need not end in a zero byte.
        std::fprintf(stderr, "season_report: %s expects a whole number, got '%.*s'\n", arg.data(),
                     static_cast<int>(text.size()), text.data());
        std::exit(2);
      }
    };
    int seed = 0;
    if (arg == "--help" || arg == "-h") {
      std::fputs(k_Usage, stdout);
      return 0;
    } else if (arg == "--seasons") {
      number(plan.Seasons);
      seasonsGiven = true;
    } else if (arg == "--attempts") {
      number(plan.AttemptsPerSeason);
      attemptsGiven = true;
    } else if (arg == "--first-seed") {
      // Read through an int because number() fills one, so seeds go up to 2147483647.
      number(seed);
      plan.FirstSeed = static_cast<uint32_t>(seed);
    } else if (arg == "--jobs") {
      number(plan.Jobs);
    } else if (arg == "--min-attempts") {
      number(goals.MinAttempts);
      minGiven = true;
    } else if (arg == "--out") {
      out = std::string(value());
    } else if (arg == "--game") {
      plan.Game = std::string(value());
    } else if (arg == "--content") {
      plan.ContentDir = std::string(value());
    } else if (arg == "--check") {
      check = true;
    } else if (arg == "--ci") {
      ci = true;
    } else {
      std::fprintf(stderr, "season_report: unknown flag '%s'\nRun 'season_report --help' for the flags.\n", argv[i]);
      return 2;
    }
  }
  // Applied after the loop, so --ci works in any position and numbers given explicitly win over
  // its own: "--ci --seasons 5" plays 5 seasons of 28 attempts.
  if (ci) {
    check = true;
    goals.ByInterval = true;
    if (!seasonsGiven) plan.Seasons = 20;
    if (!attemptsGiven) plan.AttemptsPerSeason = 28;
    if (!minGiven) goals.MinAttempts = 20;
  }
  // Checked after the --ci settings are in place. Bad arguments exit with 2, which keeps them
  // apart from the 1 of a failed run or a missed goal.
  if (plan.Seasons < 1 || plan.AttemptsPerSeason < 1 || plan.Jobs < 1) {
    std::fputs("season_report: --seasons, --attempts and --jobs must be at least 1\n", stderr);
    return 2;
  }
  std::filesystem::path content = plan.ContentDir;
  // This path is used only to count the levels; plan.ContentDir stays empty when --content was not
  // given. A content folder in the working directory is preferred to the shipped one.
  if (content.empty()) content = std::filesystem::exists("content/config/GameConfig.json") ? "content" : SA_SHIPPED_CONTENT_DIR;
  // With 0, the result for an unreadable configuration, no upper level limit is applied when
  // marking levels as judged.
  goals.LastLevel = AuthoredLevels(content);
  // Tested up front, so a wrong path gives a clear message before any season is started.
  if (access(plan.Game.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "season_report: no game to run at %s (give --game PATH)\n", plan.Game.c_str());
    return 2;
  }

  try {
    const auto started = std::chrono::steady_clock::now();
    // The attempts of all seasons are gathered first, then BuildTable() condenses them into rows
    // per level and CheckCurve() lists the goals those rows miss. The picture, the JSON and the
    // printed table are all made from the same rows.
    const std::vector<season::Attempt> attempts = season::PlaySeasons(plan);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::vector<season::LevelRow> table = season::BuildTable(attempts);
    const std::vector<std::string> failures = season::CheckCurve(table, goals);

    std::filesystem::create_directories(out);
    // The last seed is inclusive: 100 seasons starting at seed 1 are titled 1..100.
    const std::string title = fmt::format("Saw Arena season report: {} seasons x {} attempts (seeds {}..{})", plan.Seasons,
                                          plan.AttemptsPerSeason, plan.FirstSeed, plan.FirstSeed + plan.Seasons - 1);
    // A picture that cannot be written is thrown as an error, so the handler below prints it and
    // the tool exits with 1 even without --check.
    if (!engine::WritePng((out / "season_report.png").string(), season::PlotTable(table, goals, title)))
      throw std::runtime_error(fmt::format("cannot write {}", (out / "season_report.png").string()));
    nlohmann::ordered_json json = season::TableJson(table, goals, failures);
    // Added after TableJson() has filled the object, and ordered_json keeps insertion order, so
    // the run's settings follow its keys in the file.
    json["seasons"] = plan.Seasons;
    json["attempts_per_season"] = plan.AttemptsPerSeason;
    json["first_seed"] = plan.FirstSeed;
    std::ofstream(out / "season_report.json") << json.dump(2) << '\n';

    std::printf("level attempts  win   (90%% interval)  median s  p10..p90 s  kills\n");
    // The mark at the end of a row uses the same attempt and last-level limits as the grey levels
    // in the picture.
    for (const season::LevelRow& r : table)
      std::printf("%5d %8d  %.2f  (%.2f..%.2f)    %6.1f   %5.1f..%5.1f  %.2f%s\n", r.Level, r.Attempts, r.WinRate,
                  r.WinRateLow, r.WinRateHigh, r.MedianSeconds, r.P10Seconds, r.P90Seconds, r.MeanKills,
                  r.Attempts >= goals.MinAttempts && (goals.LastLevel <= 0 || r.Level <= goals.LastLevel) ? ""
                                                                                                 : "  (not judged)");
    std::printf("%zu attempts in %.1f s; wrote %s and %s\n", attempts.size(), wall,
                (out / "season_report.png").c_str(), (out / "season_report.json").c_str());
    const auto timeouts = std::count_if(attempts.begin(), attempts.end(), [](const season::Attempt& a) { return a.TimedOut; });
    // count_if() returns a signed type whose width depends on the platform, so it is cast to match
    // %ld.
    if (timeouts > 0) std::printf("%ld levels reached the game's time limit (counted as lost)\n", static_cast<long>(timeouts));
    for (const std::string& f : failures) std::printf("GOAL MISSED: %s\n", f.c_str());
    if (failures.empty()) std::printf("The curve meets its goals.\n");
    // Missed goals are printed in every finished run, but they change the exit code only with
    // --check, which --ci switches on.
    return check && !failures.empty() ? 1 : 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "season_report: %s\n", e.what());
    return 1;
  }
}
