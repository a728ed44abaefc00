#include "sdk/core/remote_config_binding.h"

#include "engine/core/log.h"
#include "services/remote_config/remote_config.h"

#include <exception>

namespace ZandorSDKSlim {

void FirebaseRemoteConfigBinding::OnFirebaseInitialized(FirebaseRemoteConfigBase& io_Config) {
  m_Service.SetDefaults(io_Config.ConfigDefaults);
}

void FirebaseRemoteConfigBinding::Fetch(FirebaseRemoteConfigBase& io_Config, CompletionHandler i_CompletionHandler) {
  const uint64_t cacheAgeSeconds = static_cast<uint64_t>(std::max(0, io_Config.FetchTimeSpanHours)) * 3600u;
  m_Service.Fetch(cacheAgeSeconds, [&service = m_Service, config = io_Config.LifetimeToken(),
                                    handler = std::move(i_CompletionHandler)](const services::FetchResult& i_Result) {
    bool updated = false;
    if (i_Result.Success && service.Activate()) {
      if (const auto owner = config.lock()) {
        (*owner)->RefrectPropertiesSafe();
        updated = true;
      }
    }
    if (handler) handler(updated);
  });
}

void FirebaseRemoteConfigBinding::RefrectPropertiesSafe(FirebaseRemoteConfigBase& io_Config) {
  for (IFirebaseValue* record : io_Config.Values()) {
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
