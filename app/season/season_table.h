#pragma once
// The season report's numbers: attempts read from headless runs, the per-level table (win rate
// with its spread, round length percentiles) and the difficulty curve's goals checked on it.
#include <nlohmann/json_fwd.hpp>

#include <istream>
#include <string>
#include <vector>

namespace season {

// One level played once in one season (one line of `sawarena --headless`).
struct Attempt {
  int Season = 0;
  int Level = 0;
  bool Won = false;
  double Seconds = 0.0;  // unit: s of game time
  int Kills = 0;
  bool TimedOut = false;  // the level never ended (counted as not won)
};

// Reads the level lines of one headless run; the summary line and blank lines are skipped. A
// line that is not the runner's JSON throws std::runtime_error naming the line.
std::vector<Attempt> ParseRunLines(std::istream& i_Lines, int i_Season);

struct LevelRow {
  int Level = 0;
  int Attempts = 0;
  int Wins = 0;
  int Seasons = 0;  // seasons that reached the level
  double WinRate = 0.0;
  // 90 % Wilson interval of the win rate: the spread the attempts leave it.
  double WinRateLow = 0.0;
  double WinRateHigh = 0.0;
  // Round length percentiles over all attempts, won or lost. unit: s.
  double P10Seconds = 0.0;
  double P25Seconds = 0.0;
  double MedianSeconds = 0.0;
  double P75Seconds = 0.0;
  double P90Seconds = 0.0;
  double MeanKills = 0.0;
};

// One row per level from 1 to the highest level any attempt reached.
std::vector<LevelRow> BuildTable(const std::vector<Attempt>& i_Attempts);

// What a designed curve must meet.
struct CurveGoals {
  double MinMedianSeconds = 15.0;
  double MaxMedianSeconds = 40.0;
  double FirstLevelMinWinRate = 0.9;
  int FirstStretch = 10;  // levels 1..FirstStretch fall steadily; the last of them is the hardest
  int CycleLength = 5;    // after the first stretch: cycles of this many levels, each harder
  double Slack = 0.05;    // a win rate may rise this much from one level to the next in a fall
  int MinAttempts = 20;   // levels with fewer attempts are shown but not judged
  // The last authored level: past it the last level repeats, shown but not judged. 0: no limit.
  int LastLevel = 0;
  // Judge by the 90 % intervals instead of the point values: a small run fails only where the
  // curve is clearly broken (what CI runs).
  bool ByInterval = false;
};

// Every goal the table breaks, one readable line each; empty when the curve meets them all.
std::vector<std::string> CheckCurve(const std::vector<LevelRow>& i_Table, const CurveGoals& i_Goals);

nlohmann::ordered_json TableJson(const std::vector<LevelRow>& i_Table, const CurveGoals& i_Goals,
                                 const std::vector<std::string>& i_Failures);

double Percentile(std::vector<double> i_Values, double i_Fraction);

}  // namespace season
