#pragma once
// A launch on the local ad network: its worker thread answers, the MAX adapters bring the
// answers to the main thread, and the ads manager on top is started and initialised.
#include "sdk/ads/ads_manager.h"
#include "sdk/ads/max_banner.h"
#include "sdk/ads/max_interstitial.h"
#include "sdk/ads/max_mediation.h"
#include "sdk/ads/max_reward_video.h"
#include "sdk/core/remote_settings_manager.h"
#include "sdk/core/storage_manager.h"
#include "services/ad_network/ad_network.h"
#include "services/ad_network/ad_network_system.h"
#include "services/ad_network/ad_screens.h"
#include "tests/sdk/core/sdk_fixture.h"

#include "engine/ui/button.h"

#include <functional>
#include <memory>

namespace ads_test {

using namespace ZandorSDKSlim;

class NetworkTest : public ZandorSDKSlim::testing::SdkTest {
 protected:
  void TearDown() override {
    SdkTest::TearDown();  // the adapters go before the network they listen to
    services::AdNetwork::Install(nullptr);
    Network.reset();
  }

  FirebaseRemoteConfig& Remote() { return RemoteSettingsManager::Instance()->FirebaseRemoteConfig; }
  StorageManager& Storage() { return *StorageManager::Instance(); }

  // A launch whose network behaves as i_Settings say, initialised and with a video loaded.
  void Start(services::AdNetworkSettings i_Settings = {}, uint64_t i_Seed = 7) {
    services::AdNetwork::Install(nullptr);
    Network = std::make_unique<services::AdNetwork>(i_Settings, i_Seed);
    services::AdNetwork::Install(Network.get());
    services::AdNetworkSystem::Attach(**World);
    engine::GameObject::Create("Storage")->AddComponent<StorageManager>();
    engine::GameObject* object = engine::GameObject::Create("Ads");
    object->SetActive(false);
    engine::GameObject* network = engine::GameObject::Create("MAXMediation", &object->GetTransform());
    Mediation = network->AddComponent<MAXMediation>();
    engine::GameObject::Create("MAXBanner", &network->GetTransform())->AddComponent<MAXBanner>();
    engine::GameObject::Create("MAXInterstitial", &network->GetTransform())->AddComponent<MAXInterstitial>();
    engine::GameObject::Create("MAXRewardVideo", &network->GetTransform())->AddComponent<MAXRewardVideo>();
    Mediation->SetRefs();
    Ads = object->AddComponent<AdsManager>();
    Ads->RemoteConfigTimeoutSeconds = 5;
    object->SetActive(true);
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(true);
    ASSERT_TRUE(RunUntil([&] { return Ads->IsInit && Ads->IsRewardVideoLoaded(); }, 5.0f));
  }

  // Frames until i_Done holds; false after i_Seconds of game time.
  bool RunUntil(const std::function<bool()>& i_Done, float i_Seconds) {
    for (float t = 0.0f; t < i_Seconds; t += 1.0f / 60.0f) {
      if (i_Done()) return true;
      World->Frames(1);
    }
    return i_Done();
  }

  services::AdScreens* Screens() const { return services::AdScreens::Find(); }
  // Presses the close button of the ad on screen, once it shows.
  bool PressClose(float i_WithinSeconds = 10.0f) {
    if (!RunUntil([&] { return Screens() && Screens()->CloseButton(); }, i_WithinSeconds)) return false;
    Screens()->CloseButton()->OnClick.Raise();
    return true;
  }

  std::unique_ptr<services::AdNetwork> Network;
  MAXMediation* Mediation = nullptr;
  AdsManager* Ads = nullptr;
};

}  // namespace ads_test
