#pragma once
// Stand-in for the GameAnalytics SDK: design, progression and error events and custom
// dimensions, validated as the service validates them; an invalid call is logged with
// "valid": false and a warning, and goes no further.
//
// Design event ids: 1 to 5 parts separated by ":", each part 1 to 32 characters of letters,
// digits, blank and - _ . ( ) ! ?
// Custom dimension 01..03: the value must be one of the values configured for that slot.
#include "services/analytics/event_log.h"

#include <string>
#include <string_view>
#include <vector>

namespace services {

enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

// The SDK's settings asset; set before Initialize.
struct GameAnalyticsSettings {
  static std::vector<std::string>& CustomDimensions01();
  static std::vector<std::string>& CustomDimensions02();
  static std::vector<std::string>& CustomDimensions03();
};

enum class eGALogType { Error, Assert, Warning, Log, Exception };

// The SDK's error reporter: hands log entries to GameAnalytics as error events, up to
// MaxErrorCount of them per run.
class GameAnalyticsErrorReporter {
 public:
  static int MaxErrorCount();
  static void MaxErrorCount(int i_Count);
  static void HandleLog(const std::string& i_LogString, const std::string& i_StackTrace,
                        eGALogType i_Type);
  static int SubmittedErrorCount();
};

class GameAnalytics {
 public:
  static void Initialize();
  static bool IsInitialized();

  static void NewDesignEvent(const std::string& i_EventName);
  static void NewDesignEvent(const std::string& i_EventName, float i_EventValue);
  static void NewProgressionEvent(GAProgressionStatus i_Status, const std::string& i_Progression01);
  static void SetCustomDimension01(const std::string& i_Dimension);
  static std::string CustomDimension01();

  // The rules above, as the service applies them. An empty string means valid; otherwise why not.
  static std::string ValidateDesignEventId(std::string_view i_EventId);
  static std::string ValidateProgression(std::string_view i_Progression);

  static EventLog& Log();
  static void Reset();
};

}  // namespace services
