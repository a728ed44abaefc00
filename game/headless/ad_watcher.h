#pragma once
// What the autopilot's finger does while a full-screen ad is up: it waits for an interstitial's
// close button and presses it, and watches a rewarded video to the end before closing it, all
// through the network's own screen as a player would.
#include <glm/vec2.hpp>

#include <optional>

class AdWatcher {
 public:
  // True while a full-screen ad covers the screen (the finger does nothing else then);
  // o_Tap is where to tap now, if anywhere.
  static bool IsWatching(std::optional<glm::vec2>& o_Tap);
};
