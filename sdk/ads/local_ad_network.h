#pragma once
// The ad network the MAX adapters talk to in this build: the local network, started from the
// content's settings and the run's seed and driven by the frame. The game starts it with its
// other services and reads the network's screens through here (a virtual finger closes ads
// as a player would), so no game code speaks to the network itself.
#include "engine/core/world.h"

#include <cstdint>
#include <filesystem>

namespace engine {
class Button;
}

namespace ZandorSDKSlim {

class LocalAdNetwork {
 public:
  // Reads <content>/config/AdNetwork.json (defaults when there is none) and installs a network
  // seeded with i_Seed, replacing one started before. Throws engine::ContentError for a broken
  // settings file.
  static void Start(const std::filesystem::path& i_ContentRoot, uint64_t i_Seed);
  // Removes the installed network (its worker stops, answers not yet given are dropped).
  static void Stop();
  static bool IsStarted();
  // Lets i_World's frame drive the network.
  static void AttachTo(engine::World& i_World);

  // The full-screen ad of the network's screens, as a player sees it.
  struct FullScreenAd {
    bool Shown = false;
    bool IsRewardedVideo = false;
    bool IsVideoComplete = false;
    // The close button while it can be pressed.
    engine::Button* CloseButton = nullptr;
  };
  static FullScreenAd OnScreen();
};

}  // namespace ZandorSDKSlim
