/*
 * Turns the runner's output lines into attempts, folds the attempts into one row per level, and
 * checks the rows against the goals of a difficulty curve. Data goes one way: ParseRunLines,
 * BuildTable, CheckCurve, then TableJson, which puts the goals, rows and failures in one document.
 * The functions share no state, and each works only on what it is given. The checks use the
 * unrounded rates; rounding happens only on the way into the JSON.
 */
#include "app/season/season_table.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

namespace season {

namespace {

constexpr double k_Z90 = 1.6448536;    // two-sided 90 %
constexpr double k_Z90One = 1.2815516;  // one-sided 90 %

// Wilson score interval. Unlike the plain normal interval it keeps a width at rates of 0 and 1: 10
// wins of 10 give about 0.79..1.00, 0 of 10 about 0.00..0.21. With no attempts nothing is known,
// so the interval is the whole range.
void Wilson(int i_Wins, int i_Attempts, double& o_Low, double& o_High) {
  if (i_Attempts <= 0) {
    o_Low = 0.0;
    o_High = 1.0;
    return;
  }
  const double n = i_Attempts;
  const double p = i_Wins / n;
  const double z2 = k_Z90 * k_Z90;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = k_Z90 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
  o_Low = std::max(0.0, centre - half);
  o_High = std::min(1.0, centre + half);
}

// How far a's win rate may lie above b's by chance alone when both are equally hard: the
// one-sided 90 % bound of the difference of two binomial rates.
double ChanceRise(const LevelRow& a, const LevelRow& b) {
  auto variance = [](const LevelRow& r) {
    // 0.25 is the largest variance a single win-or-lose attempt can have, so a row without
    // attempts counts as wholly uncertain. Two rows at 0.50 over 100 attempts each have 0.0025,
    // which makes the bound about 0.09.
    return r.Attempts > 0 ? r.WinRate * (1.0 - r.WinRate) / r.Attempts : 0.25;
  };
  return k_Z90One * std::sqrt(variance(a) + variance(b));
}

// i_Digits decimals, so the JSON shows 8.2 and not 8.200000000000001.
double Round(double i_Value, int i_Digits) {
  const double scale = std::pow(10.0, i_Digits);
  return std::round(i_Value * scale) / scale;
}

}  // namespace

// Takes its own copy because it sorts. For 10, 20, 30, 40 and a fraction of 0.25 the rank is 0.75,
// which gives 17.5. An empty list gives 0.
double Percentile(std::vector<double> i_Values, double i_Fraction) {
  if (i_Values.empty()) return 0.0;
  std::sort(i_Values.begin(), i_Values.end());
  // Linear between the closest ranks.
  const double rank = std::clamp(i_Fraction, 0.0, 1.0) * static_cast<double>(i_Values.size() - 1);
  const size_t low = static_cast<size_t>(std::floor(rank));
  // At fraction 1 low is already the last index, so high must not step past it.
  const size_t high = std::min(low + 1, i_Values.size() - 1);
  return i_Values[low] + (i_Values[high] - i_Values[low]) * (rank - static_cast<double>(low));
}

std::vector<Attempt> ParseRunLines(std::istream& i_Lines, int i_Season) {
  std::vector<Attempt> attempts;
  std::string line;
  // Blank lines count too, so the number in an error matches the line in the raw output.
  int number = 0;
  while (std::getline(i_Lines, line)) {
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // With exceptions off, a syntax error comes back as a discarded value, and the message can
    // then quote the line.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object())
      throw std::runtime_error(fmt::format("season {} line {}: not a JSON object: {}", i_Season, number, line));
    if (!j.contains("level")) continue;  // the run's summary
    // A missing key or a wrong type throws a json exception, passed on with the season and line
    // added. Only "kills" may be absent, and then counts as 0.
    try {
      Attempt a;
      a.Season = i_Season;
      a.Level = j.at("level").get<int>();
      const std::string result = j.at("result").get<std::string>();
      a.Won = result == "win";
      a.TimedOut = result == "timeout";
      a.Seconds = j.at("game_seconds").get<double>();
      a.Kills = j.value("kills", 0);
      attempts.push_back(a);
    } catch (const nlohmann::json::exception& e) {
      throw std::runtime_error(fmt::format("season {} line {}: {} in {}", i_Season, number, e.what(), line));
    }
  }
  return attempts;
}

std::vector<LevelRow> BuildTable(const std::vector<Attempt>& i_Attempts) {
  int top = 0;
  for (const Attempt& a : i_Attempts) top = std::max(top, a.Level);
  std::vector<LevelRow> table;
  // A level without attempts below the top one still gets a row, with zeros and the interval 0..1.
  // Attempts at levels below 1 get none.
  for (int level = 1; level <= top; ++level) {
    LevelRow row;
    row.Level = level;
    std::vector<double> seconds;
    // Replays add attempts but not seasons: a season that loses a level twice and then wins it
    // adds 3 attempts, 1 win and 1 season.
    std::set<int> seasons;
    int kills = 0;
    for (const Attempt& a : i_Attempts) {
      if (a.Level != level) continue;
      ++row.Attempts;
      row.Wins += a.Won ? 1 : 0;
      seconds.push_back(a.Seconds);
      seasons.insert(a.Season);
      kills += a.Kills;
    }
    row.Seasons = static_cast<int>(seasons.size());
    row.WinRate = row.Attempts > 0 ? static_cast<double>(row.Wins) / row.Attempts : 0.0;
    Wilson(row.Wins, row.Attempts, row.WinRateLow, row.WinRateHigh);
    row.P10Seconds = Percentile(seconds, 0.10);
    row.P25Seconds = Percentile(seconds, 0.25);
    row.MedianSeconds = Percentile(seconds, 0.50);
    row.P75Seconds = Percentile(seconds, 0.75);
    row.P90Seconds = Percentile(seconds, 0.90);
    row.MeanKills = row.Attempts > 0 ? static_cast<double>(kills) / row.Attempts : 0.0;
    table.push_back(row);
  }
  return table;
}

std::vector<std::string> CheckCurve(const std::vector<LevelRow>& i_Table, const CurveGoals& i_Goals) {
  std::vector<std::string> failures;
  // Only levels in this map are checked. It points into i_Table, and row() gives null for a level
  // left out, which makes the comparisons below skip it.
  std::map<int, const LevelRow*> judged;
  for (const LevelRow& row : i_Table)
    if (row.Attempts >= std::max(1, i_Goals.MinAttempts) && (i_Goals.LastLevel <= 0 || row.Level <= i_Goals.LastLevel))
      judged[row.Level] = &row;
  auto row = [&](int i_Level) -> const LevelRow* {
    auto it = judged.find(i_Level);
    return it == judged.end() ? nullptr : it->second;
  };
  const bool byInterval = i_Goals.ByInterval;
  // "a is clearly easier than b": by the point values or by disjoint intervals. A point value
  // may pass the other by the slack, or by what the two levels' attempts leave to chance
  // (90 %), whichever is more: at 100 seasons two levels of equal difficulty differ by about
  // 0.05 by chance alone, so a bare slack would fail a sound curve about every other run.
  auto easier = [&](const LevelRow& a, const LevelRow& b, double i_Slack) {
    // By points, 0.62 over 100 attempts is easier than 0.50 over 100, as chance allows only about
    // 0.09. By intervals the slack plays no part: 0.60..0.70 is easier than 0.40..0.55, but not
    // than 0.45..0.62.
    return byInterval ? a.WinRateLow > b.WinRateHigh : a.WinRate > b.WinRate + std::max(i_Slack, ChanceRise(a, b));
  };
  auto rate = [](const LevelRow& r) { return fmt::format("{:.2f} over {} attempts", r.WinRate, r.Attempts); };

  // Without this line a table with nothing to judge would pass, because every check below would be
  // skipped.
  if (judged.empty()) failures.push_back(fmt::format("no level has {} attempts to judge", i_Goals.MinAttempts));

  for (const auto& [level, r] : judged) {
    // By interval, the quartiles stand in for the median: with a minimum of 15 s, a median of 14 s
    // passes as long as the upper quartile reaches 15 s.
    const bool tooShort = byInterval ? r->P75Seconds < i_Goals.MinMedianSeconds : r->MedianSeconds < i_Goals.MinMedianSeconds;
    const bool tooLong = byInterval ? r->P25Seconds > i_Goals.MaxMedianSeconds : r->MedianSeconds > i_Goals.MaxMedianSeconds;
    if (tooShort || tooLong)
      failures.push_back(fmt::format("level {}: median round {:.1f} s is outside {:.0f}..{:.0f} s", level,
                                     r->MedianSeconds, i_Goals.MinMedianSeconds, i_Goals.MaxMedianSeconds));
  }

  if (const LevelRow* first = row(1)) {
    const double value = byInterval ? first->WinRateHigh : first->WinRate;
    if (value < i_Goals.FirstLevelMinWinRate)
      failures.push_back(fmt::format("level 1: win rate {} is below {:.2f}", rate(*first), i_Goals.FirstLevelMinWinRate));
  }

  const int stretch = std::max(1, i_Goals.FirstStretch);
  for (int level = 2; level <= stretch; ++level) {
    const LevelRow* now = row(level);
    const LevelRow* before = row(level - 1);
    if (now && before && easier(*now, *before, i_Goals.Slack))
      failures.push_back(fmt::format("level {} ({}) is easier than level {} ({}): the curve must fall", level,
                                     rate(*now), level - 1, rate(*before)));
  }
  // Rises small enough to pass between neighbours can add up over the stretch, so its last level
  // is compared with each earlier one, without slack.
  if (const LevelRow* last = row(stretch)) {
    for (int level = 1; level < stretch; ++level)
      if (const LevelRow* other = row(level); other && easier(*last, *other, 0.0))
        failures.push_back(fmt::format("level {} ({}) is easier than level {} ({}): it must be the hardest of the first {}",
                                       stretch, rate(*last), level, rate(*other), stretch));
  }

  // After the first stretch: cycles that each open easier than the last one closed, fall within,
  // and are harder on the whole than the cycle before.
  const int cycle = std::max(1, i_Goals.CycleLength);
  double previousMean = -1.0;
  // With a stretch of 10 and cycles of 5 the cycles are 11..15, 16..20 and so on. The loop has no
  // upper bound of its own; it ends at the first cycle with a level that is not judged.
  for (int start = stretch + 1;; start += cycle) {
    const int end = start + cycle - 1;
    bool complete = true;
    double sum = 0.0;
    for (int level = start; level <= end; ++level) {
      if (!row(level)) {
        complete = false;
        break;
      }
      sum += row(level)->WinRate;
    }
    if (!row(start)) break;
    const LevelRow* opened = row(start);
    const LevelRow* closed = row(start - 1);
    // By points an equal rate already fails here, with no allowance for slack or chance: the
    // opening level has to be easier than the one before it.
    if (closed && (byInterval ? opened->WinRateHigh < closed->WinRateLow : opened->WinRate <= closed->WinRate))
      failures.push_back(fmt::format("level {} ({}) opens a cycle no easier than level {} ({})", start,
                                     rate(*row(start)), start - 1, rate(*closed)));
    // A cycle cut short still has its neighbouring pairs checked; only its mean is left out.
    for (int level = start + 1; level <= end; ++level) {
      const LevelRow* now = row(level);
      const LevelRow* before = row(level - 1);
      if (now && before && easier(*now, *before, i_Goals.Slack))
        failures.push_back(fmt::format("level {} ({}) is easier than level {} ({}): a cycle must fall", level,
                                       rate(*now), level - 1, rate(*before)));
    }
    if (!complete) break;
    const double mean = sum / cycle;
    // The starting -1 means there is no earlier cycle, as a real mean is never negative. Means
    // carry no interval, so this check is for point values only. After a mean of 0.50 with slack
    // 0.05, 0.54 passes and 0.57 fails.
    if (previousMean >= 0.0 && !byInterval && mean > previousMean + i_Goals.Slack)
      failures.push_back(fmt::format("levels {}..{} (mean win rate {:.2f}) are easier than the cycle before ({:.2f})",
                                     start, end, mean, previousMean));
    previousMean = mean;
  }
  return failures;
}

// The ordered JSON type keeps the keys in the order written here, where the plain one would sort
// them by name.
nlohmann::ordered_json TableJson(const std::vector<LevelRow>& i_Table, const CurveGoals& i_Goals,
                         const std::vector<std::string>& i_Failures) {
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (const LevelRow& r : i_Table) {
    levels.push_back({{"level", r.Level},
                      {"attempts", r.Attempts},
                      {"seasons", r.Seasons},
                      {"wins", r.Wins},
                      {"win_rate", Round(r.WinRate, 3)},
                      {"win_rate_low", Round(r.WinRateLow, 3)},
                      {"win_rate_high", Round(r.WinRateHigh, 3)},
                      {"seconds_p10", Round(r.P10Seconds, 1)},
                      {"seconds_p25", Round(r.P25Seconds, 1)},
                      {"seconds_median", Round(r.MedianSeconds, 1)},
                      {"seconds_p75", Round(r.P75Seconds, 1)},
                      {"seconds_p90", Round(r.P90Seconds, 1)},
                      {"mean_kills", Round(r.MeanKills, 2)}});
  }
  nlohmann::ordered_json goals = {{"min_median_seconds", i_Goals.MinMedianSeconds},
                                  {"max_median_seconds", i_Goals.MaxMedianSeconds},
                                  {"first_level_min_win_rate", i_Goals.FirstLevelMinWinRate},
                                  {"first_stretch", i_Goals.FirstStretch},
                                  {"cycle_length", i_Goals.CycleLength},
                                  {"slack", i_Goals.Slack},
                                  {"min_attempts", i_Goals.MinAttempts},
                                  {"last_level", i_Goals.LastLevel},
                                  {"by_interval", i_Goals.ByInterval}};
  nlohmann::ordered_json out = {{"goals", goals}, {"levels", levels}, {"failures", i_Failures}};
  return out;
}

}  // namespace season
