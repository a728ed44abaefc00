/*
 * Carries values between the remote-configuration service and the config's records. A fetch answer
 * passes through a success check and the caller's timing check, and is then either activated and
 * reflected or kept for later. Reflection visits the records one by one and writes just those the
 * service holds a remote value for. The completion handler learns whether anything new came into
 * force.
 */
#include "sdk/core/remote_config_binding.h"

#include "engine/core/log.h"
#include "services/remote_config/remote_config.h"

#include <exception>

namespace ZandorSDKSlim {

void FirebaseRemoteConfigBinding::OnFirebaseInitialized(FirebaseRemoteConfigBase& io_Config) {
  m_Service.SetDefaults(io_Config.ConfigDefaults);
}

void FirebaseRemoteConfigBinding::Fetch(FirebaseRemoteConfigBase& io_Config, ActivateNow i_ActivateNow,
                                        CompletionHandler i_CompletionHandler) {
  // Negative hours count as 0, and the widening to 64 bits comes before the multiplication. For
  // example, 6 hours give 21600 seconds and 0 hours give a cache age of 0.
  const uint64_t cacheAgeSeconds = static_cast<uint64_t>(std::max(0, io_Config.FetchTimeSpanHours)) * 3600u;
  m_Service.Fetch(cacheAgeSeconds, [&service = m_Service, config = io_Config.LifetimeToken(), now = std::move(i_ActivateNow),
                                    handler = std::move(i_CompletionHandler)](const services::FetchResult& i_Result) {
    bool updated = false;
    // The answer may arrive after the config is gone, so it is held by a token and locked here. If
    // the lock fails nothing is activated, but the handler still runs with false.
    const auto owner = config.lock();
    if (i_Result.Success && owner) {
      // An empty i_ActivateNow means there is no deadline, so the answer is activated.
      if (now && !now()) {
        // Too late for this launch: the values in force stay; what arrived waits for the next.
        if (!i_Result.Throttled && !service.FetchedValues().empty())
          (*owner)->KeepForNextLaunch(service.FetchedValues());
      } else if (service.Activate()) {
        (*owner)->RefrectPropertiesSafe();
        // An empty answer (no source configured) brings nothing new.
        updated = !service.FetchedValues().empty();
      }
    }
    if (handler) handler(updated);
  });
}

void FirebaseRemoteConfigBinding::RefrectPropertiesSafe(FirebaseRemoteConfigBase& io_Config) {
  for (IFirebaseValue* record : io_Config.Values()) {
    // The try sits inside the loop so that one failing record does not keep the rest from being
    // updated.
    try {
      const services::ConfigValue received = m_Service.GetValue(record->GetKey());
      if (received.Source != services::eValueSource::Remote) continue;
      if (!record->TryWriteJson(received.Json)) {
        engine::Log::Warning("RemoteConfig: \"{}\" expected {}, got {}; keeping {}", record->GetKey(),
                             record->ExpectedKind(), received.Describe(), record->CurrentAsJson().dump());
      }
    } catch (const std::exception& e) {
      engine::Log::Error("RefrectPropertiesSafe Error: \"{}\": {}", record->GetKey(), e.what());
    }
  }
}

}  // namespace ZandorSDKSlim
