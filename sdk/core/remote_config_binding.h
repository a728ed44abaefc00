#pragma once
// The binding of the remote values to the remote-configuration service: the service's in-app
// defaults are the values in force, a fetch in time is activated at once (a late one is kept for
// the next launch), and received values are written through the records into the stored settings. Keys the records do not know are
// ignored; a value of the wrong kind is refused with a warning and the old value kept.
#include "sdk/core/firebase_remote_config.h"

namespace services {
class RemoteConfig;
}

namespace ZandorSDKSlim {

class FirebaseRemoteConfigBinding : public IRemoteConfigBinding {
 public:
  // i_Service must outlive the binding and every fetch it starts.
  explicit FirebaseRemoteConfigBinding(services::RemoteConfig& i_Service) : m_Service(i_Service) {}

  void OnFirebaseInitialized(FirebaseRemoteConfigBase& io_Config) override;
  void Fetch(FirebaseRemoteConfigBase& io_Config, ActivateNow i_ActivateNow,
             CompletionHandler i_CompletionHandler) override;
  void RefrectPropertiesSafe(FirebaseRemoteConfigBase& io_Config) override;

 private:
  services::RemoteConfig& m_Service;
};

}  // namespace ZandorSDKSlim
