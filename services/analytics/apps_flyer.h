#pragma once
// Stand-in for the AppsFlyer SDK: attribution start-up and in-app events.
// startSDK answers at once through the conversion-data receiver with an organic install.
#include "services/analytics/event_log.h"

#include <string>

namespace services {

// The receiver of attribution results handed to initSDK.
class IAppsFlyerConversionData {
 public:
  virtual ~IAppsFlyerConversionData() = default;
  virtual void onConversionDataSuccess(const std::string& i_ConversionData) = 0;
  virtual void onConversionDataFail(const std::string& i_Error) = 0;
  virtual void onAppOpenAttribution(const std::string& i_AttributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& i_Error) = 0;
};

class AppsFlyer {
 public:
  static void setIsDebug(bool i_ShouldEnable);
  // i_GameObject receives the conversion data; it must outlive startSDK.
  static void initSDK(const std::string& i_DevKey, const std::string& i_AppId,
                      IAppsFlyerConversionData* i_GameObject);
  static void startSDK();
  static void sendEvent(const std::string& i_EventName, const TextMap& i_EventValues);

  static bool IsStarted();
  static EventLog& Log();
  static void Reset();
};

}  // namespace services
