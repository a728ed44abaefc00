#pragma once
// A launch with the storage manager and an ads manager whose network is a FakeNetwork child.
#include "sdk/ads/ads_manager.h"
#include "sdk/core/game_manager_base.h"
#include "sdk/core/remote_settings_manager.h"
#include "sdk/core/storage_manager.h"
#include "tests/sdk/ads/fake_network.h"
#include "tests/sdk/core/sdk_fixture.h"

namespace ads_test {

class AdsTest : public ZandorSDKSlim::testing::SdkTest {
 protected:
  FirebaseRemoteConfig& Remote() { return RemoteSettingsManager::Instance()->FirebaseRemoteConfig; }
  StorageManager& Storage() { return *StorageManager::Instance(); }

  // Wakes the managers; i_Configure runs on the ads manager before it wakes.
  AdsManager& StartAds(const std::function<void(AdsManager&)>& i_Configure = {}) {
    engine::GameObject::Create("Storage")->AddComponent<StorageManager>();
    engine::GameObject* object = engine::GameObject::Create("Ads");
    object->SetActive(false);
    Network = engine::GameObject::Create("Network", &object->GetTransform())->AddComponent<FakeNetwork>();
    Ads = object->AddComponent<AdsManager>();
    Ads->RemoteConfigTimeoutSeconds = 5;
    Ads->SetMediationNetwork(Network);
    if (i_Configure) i_Configure(*Ads);
    object->SetActive(true);
    return *Ads;
  }
  // Remote settled, network initialised, the delayed start run.
  void Initialise() {
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(false);
    Network->FinishInit();
    World->Simulate(Ads->BannerDelayStart + 0.1f);
  }

  AdsManager* Ads = nullptr;
  FakeNetwork* Network = nullptr;
};

}  // namespace ads_test
