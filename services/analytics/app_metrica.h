#pragma once
// Stand-in for the Yandex AppMetrica SDK's event reporting: events are buffered and written to
// the log when the buffer is sent (and when the stand-in is reset or the program ends).
#include "services/analytics/event_log.h"

#include <string>
#include <vector>

namespace services {

class IYandexAppMetrica {
 public:
  virtual ~IYandexAppMetrica() = default;
  virtual void ReportEvent(const std::string& i_Message, const ParamMap& i_Parameters) = 0;
  virtual void SendEventsBuffer() = 0;
};

class AppMetrica {
 public:
  // The shared instance.
  static IYandexAppMetrica& Instance();

  // Events reported but not yet sent.
  static std::size_t BufferedCount();
  static EventLog& Log();
  // Sends what is buffered, then starts afresh.
  static void Reset();
};

}  // namespace services
