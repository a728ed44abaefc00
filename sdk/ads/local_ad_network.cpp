/*
 * Owns the one local ad network and lends it to the service layer as a plain pointer. Start builds
 * and installs it, Stop uninstalls and destroys it, and both work on the same function-local
 * static. OnScreen copies the state of the network's screens into a value for the caller.
 */
#include "sdk/ads/local_ad_network.h"

#include "engine/core/log.h"
#include "services/ad_network/ad_network.h"
#include "services/ad_network/ad_network_system.h"
#include "services/ad_network/ad_screens.h"

#include <memory>

namespace ZandorSDKSlim {

namespace {
std::unique_ptr<services::AdNetwork>& Owned() {
  static std::unique_ptr<services::AdNetwork> s_Network;
  return s_Network;
}
}  // namespace

void LocalAdNetwork::Start(const std::filesystem::path& i_ContentRoot, uint64_t i_Seed) {
  // A content folder without the file gets the network's defaults; a broken file stops the start.
  const std::filesystem::path path = i_ContentRoot / services::AdNetworkSettings::k_ResourcePath;
  services::AdNetworkSettings settings;
  if (std::filesystem::exists(path)) {
    settings = services::AdNetworkSettings::Load(path);
  } else {
    engine::Log::Info("LocalAdNetwork: no {}, the network keeps its defaults", path.string());
  }
  // Comes after the settings are read, so a broken file throws while the earlier network is still
  // installed and running.
  Stop();
  Owned() = std::make_unique<services::AdNetwork>(std::move(settings), i_Seed);
  services::AdNetwork::Install(Owned().get());
}

void LocalAdNetwork::Stop() {
  if (!Owned()) return;
  // Uninstalled before it is destroyed, so the installed pointer never outlives the network.
  services::AdNetwork::Install(nullptr);
  Owned().reset();
}

bool LocalAdNetwork::IsStarted() { return Owned() != nullptr; }

void LocalAdNetwork::AttachTo(engine::World& i_World) { services::AdNetworkSystem::Attach(i_World); }

LocalAdNetwork::FullScreenAd LocalAdNetwork::OnScreen() {
  FullScreenAd ad;
  const services::AdScreens* screens = services::AdScreens::Find();
  // With no screens or no full-screen ad the default answer goes back: nothing shown, no close
  // button.
  if (!screens || !screens->IsFullScreenAdShown()) return ad;
  ad.Shown = true;
  ad.IsRewardedVideo = screens->IsRewardedVideoShown();
  ad.IsVideoComplete = screens->IsVideoComplete();
  ad.CloseButton = screens->CloseButton();
  return ad;
}

}  // namespace ZandorSDKSlim
