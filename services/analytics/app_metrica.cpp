/*
 * Holds reported events in memory and moves them to the "appmetrica" log only when the buffer is
 * sent: on request, on Reset or when the static instance is destroyed. No count or timer triggers
 * a send. Nameless events skip the buffer and are logged at once as invalid, so reporting "a", ""
 * and "b" and then sending logs "", "a", "b".
 */
#include "services/analytics/app_metrica.h"

#include "engine/core/log.h"

namespace services {

namespace {
class AppMetricaStandIn final : public IYandexAppMetrica {
 public:
  // The log is made first so that it is still there when the last buffer is sent at exit.
  AppMetricaStandIn() { AppMetrica::Log(); }
  ~AppMetricaStandIn() override { SendEventsBuffer(); }

  void ReportEvent(const std::string& i_Message, const ParamMap& i_Parameters) override {
    // The service refuses events without a name.
    if (i_Message.empty()) {
      engine::Log::Warning("AppMetrica: event without a name; ignored");
      AppMetrica::Log().Write("ReportEvent", {{"name", i_Message},
                                              {"params", ToJson(i_Parameters)},
                                              {"valid", false}});
      return;
    }
    // The parameters are turned into JSON now, so later changes to the caller's map do not reach
    // the buffered event.
    m_Buffer.push_back({{"name", i_Message}, {"params", ToJson(i_Parameters)}, {"valid", true}});
  }

  void SendEventsBuffer() override {
    // Swapping empties the member before anything is written, so no event can be sent twice. The
    // log stamps the time in Write, so a line carries the time of sending, not of reporting.
    std::vector<nlohmann::ordered_json> buffer;
    buffer.swap(m_Buffer);
    for (nlohmann::ordered_json& line : buffer) AppMetrica::Log().Write("ReportEvent", std::move(line));
  }

  std::size_t BufferedCount() const { return m_Buffer.size(); }

 private:
  std::vector<nlohmann::ordered_json> m_Buffer;
};

AppMetricaStandIn& StandIn() {
  static AppMetricaStandIn s_Instance;
  return s_Instance;
}
}  // namespace

IYandexAppMetrica& AppMetrica::Instance() { return StandIn(); }

std::size_t AppMetrica::BufferedCount() { return StandIn().BufferedCount(); }

EventLog& AppMetrica::Log() {
  static EventLog s_Log("appmetrica");
  return s_Log;
}

// The instance and its log live on; only the buffer is emptied, and nothing in it is lost.
void AppMetrica::Reset() { StandIn().SendEventsBuffer(); }

}  // namespace services
