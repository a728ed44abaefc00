/*
 * Checks design, progression, error and custom-dimension calls against the service's limits and
 * logs each with its verdict. The validators return the reason as text, empty meaning valid, and
 * the callers turn that into "valid", "error" and a warning. The flags, the error count and the
 * chosen dimension share one static state, which Reset replaces. Initialize is not required first:
 * earlier calls are logged with "initialized" false or, for the dimension, handled the same way.
 */
#include "services/analytics/game_analytics.h"

#include "engine/core/log.h"

#include <algorithm>
#include <fmt/format.h>

namespace services {

namespace {
constexpr int k_MaxParts = 5;
constexpr std::size_t k_MaxPartLength = 32;
constexpr int k_DefaultMaxErrorCount = 10;

struct GameAnalyticsState {
  bool Initialized = false;
  std::string CustomDimension01;
  int MaxErrorCount = k_DefaultMaxErrorCount;
  // Counts accepted errors only, so it stops rising once it reaches MaxErrorCount.
  int SubmittedErrors = 0;
};
GameAnalyticsState& State() {
  static GameAnalyticsState s_State;
  return s_State;
}

// Compares plain ASCII ranges instead of using the locale-dependent isalnum, so accented letters
// are refused under any locale.
bool IsAllowedCharacter(char i_C) {
  if ((i_C >= 'a' && i_C <= 'z') || (i_C >= 'A' && i_C <= 'Z') || (i_C >= '0' && i_C <= '9')) {
    return true;
  }
  return std::string_view(" -_.()!?").find(i_C) != std::string_view::npos;
}

// Checks one ':'-separated part; empty when it is fine.
std::string ValidatePart(std::string_view i_Part, int i_Index) {
  // i_Index counts from 0 and the messages from 1: an empty part at index 1 reads "part 2 is
  // empty".
  if (i_Part.empty()) return fmt::format("part {} is empty", i_Index + 1);
  if (i_Part.size() > k_MaxPartLength) {
    return fmt::format("part {} is {} characters long (at most {})", i_Index + 1, i_Part.size(),
                       k_MaxPartLength);
  }
  for (char c : i_Part) {
    if (!IsAllowedCharacter(c)) {
      return fmt::format("part {} holds the character '{}'", i_Index + 1, c);
    }
  }
  return {};
}

// The views point at string literals, so they stay valid after the return. A value outside the
// enum also ends up as "Undefined".
std::string_view StatusName(GAProgressionStatus i_Status) {
  switch (i_Status) {
    case GAProgressionStatus::Start: return "Start";
    case GAProgressionStatus::Complete: return "Complete";
    case GAProgressionStatus::Fail: return "Fail";
    case GAProgressionStatus::Undefined: break;
  }
  return "Undefined";
}

// Shared by both NewDesignEvent overloads. A null i_Value means the event carries no value and the
// member is left out, while a value of 0 is written.
void WriteDesign(const std::string& i_EventName, const float* i_Value) {
  const std::string problem = GameAnalytics::ValidateDesignEventId(i_EventName);
  nlohmann::ordered_json line = {{"name", i_EventName}};
  if (i_Value) line["value"] = *i_Value;
  line["initialized"] = State().Initialized;
  line["valid"] = problem.empty();
  if (!problem.empty()) {
    line["error"] = problem;
    engine::Log::Warning("GameAnalytics: design event id \"{}\" is invalid: {}", i_EventName,
                         problem);
  }
  GameAnalytics::Log().Write("NewDesignEvent", std::move(line));
}

bool Contains(const std::vector<std::string>& i_List, const std::string& i_Value) {
  return std::find(i_List.begin(), i_List.end(), i_Value) != i_List.end();
}
}  // namespace

std::vector<std::string>& GameAnalyticsSettings::CustomDimensions01() {
  static std::vector<std::string> s_Values;
  return s_Values;
}
std::vector<std::string>& GameAnalyticsSettings::CustomDimensions02() {
  static std::vector<std::string> s_Values;
  return s_Values;
}
std::vector<std::string>& GameAnalyticsSettings::CustomDimensions03() {
  static std::vector<std::string> s_Values;
  return s_Values;
}

int GameAnalyticsErrorReporter::MaxErrorCount() { return State().MaxErrorCount; }
// Changes the limit but not the count: with 10 errors already accepted, raising it to 12 lets two
// more through, and lowering it to 5 refuses further ones.
void GameAnalyticsErrorReporter::MaxErrorCount(int i_Count) { State().MaxErrorCount = i_Count; }
int GameAnalyticsErrorReporter::SubmittedErrorCount() { return State().SubmittedErrors; }

void GameAnalyticsErrorReporter::HandleLog(const std::string& i_LogString,
                                           const std::string& i_StackTrace, eGALogType i_Type) {
  GameAnalyticsState& state = State();
  // Errors over the limit are still logged, with "valid" false. With the default of 10, the tenth
  // call sees a count of 9 and is accepted, the eleventh sees 10 and is not. A limit of 0 or less
  // accepts none.
  const bool accepted = state.SubmittedErrors < state.MaxErrorCount;
  if (accepted) ++state.SubmittedErrors;
  // Indexed by the numeric value of eGALogType, so the names must stay in the order of the
  // enumerators.
  static constexpr const char* k_TypeNames[] = {"Error", "Assert", "Warning", "Log", "Exception"};
  GameAnalytics::Log().Write(
      "NewErrorEvent", {{"severity", k_TypeNames[static_cast<int>(i_Type)]},
                        {"message", i_LogString},
                        {"stackTrace", i_StackTrace},
                        {"initialized", state.Initialized},
                        {"valid", accepted}});
}

void GameAnalytics::Initialize() {
  State().Initialized = true;
  // Records the dimension lists as they are at this moment. SetCustomDimension01 reads the live
  // list instead, so values added later still count there.
  Log().Write("Initialize", {{"customDimensions01", GameAnalyticsSettings::CustomDimensions01()},
                             {"customDimensions02", GameAnalyticsSettings::CustomDimensions02()},
                             {"customDimensions03", GameAnalyticsSettings::CustomDimensions03()}});
}

bool GameAnalytics::IsInitialized() { return State().Initialized; }

void GameAnalytics::NewDesignEvent(const std::string& i_EventName) { WriteDesign(i_EventName, nullptr); }

void GameAnalytics::NewDesignEvent(const std::string& i_EventName, float i_EventValue) {
  WriteDesign(i_EventName, &i_EventValue);
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus i_Status,
                                        const std::string& i_Progression01) {
  std::string problem = ValidateProgression(i_Progression01);
  // A problem in the text takes precedence; the status is looked at only when the text is fine, so
  // the line holds one reason.
  if (problem.empty() && i_Status == GAProgressionStatus::Undefined) {
    problem = "the status is undefined";
  }
  nlohmann::ordered_json line = {{"status", StatusName(i_Status)},
                                 {"progression01", i_Progression01},
                                 {"initialized", State().Initialized},
                                 {"valid", problem.empty()}};
  if (!problem.empty()) {
    line["error"] = problem;
    engine::Log::Warning("GameAnalytics: progression event \"{}\" is invalid: {}",
                         i_Progression01, problem);
  }
  Log().Write("NewProgressionEvent", std::move(line));
}

void GameAnalytics::SetCustomDimension01(const std::string& i_Dimension) {
  // The match is exact and case-sensitive. An empty string is refused too, unless the list holds
  // one, and a refused value leaves the earlier dimension in place.
  const bool valid = Contains(GameAnalyticsSettings::CustomDimensions01(), i_Dimension);
  nlohmann::ordered_json line = {{"value", i_Dimension}, {"valid", valid}};
  if (valid) {
    State().CustomDimension01 = i_Dimension;
  } else {
    line["error"] = "not one of the configured values of custom dimension 01";
    engine::Log::Warning("GameAnalytics: custom dimension 01 \"{}\" is not one of its configured "
                         "values; ignored",
                         i_Dimension);
  }
  Log().Write("SetCustomDimension01", std::move(line));
}

std::string GameAnalytics::CustomDimension01() { return State().CustomDimension01; }

// Walks the id part by part and returns the first problem found. For "level:start" the first pass
// checks characters 0 to 4 and sets begin to 6; the second finds no further ':' and checks the
// rest.
std::string GameAnalytics::ValidateDesignEventId(std::string_view i_EventId) {
  if (i_EventId.empty()) return "the id is empty";
  int part = 0;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = i_EventId.find(':', begin);
    // Tested before the part's content, so a sixth part is reported as one too many whatever it
    // holds.
    if (part == k_MaxParts) return fmt::format("more than {} parts", k_MaxParts);
    // Without a further ':', end is npos and the length is huge, which substr cuts to the end of
    // the text. After a trailing ':', as in "a:", begin equals the size and the part comes out
    // empty, hence invalid.
    if (std::string problem = ValidatePart(i_EventId.substr(begin, end - begin), part);
        !problem.empty()) {
      return problem;
    }
    ++part;
    if (end == std::string_view::npos) return {};
    begin = end + 1;
  }
}

// A ':' does not separate anything here: "world:1" is refused because of that character.
std::string GameAnalytics::ValidateProgression(std::string_view i_Progression) {
  // A progression part follows the rules of one design-event part.
  return ValidatePart(i_Progression, 0);
}

EventLog& GameAnalytics::Log() {
  static EventLog s_Log("gameanalytics");
  return s_Log;
}

// Brings the error limit back to 10 and the count to 0. Lines already recorded by the log stay
// until its ClearRecorded.
void GameAnalytics::Reset() {
  State() = GameAnalyticsState{};
  GameAnalyticsSettings::CustomDimensions01().clear();
  GameAnalyticsSettings::CustomDimensions02().clear();
  GameAnalyticsSettings::CustomDimensions03().clear();
}

}  // namespace services
