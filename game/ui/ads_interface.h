#pragma once
// The ad screens the game draws itself, on their own canvases above the in-game interface: the
// banner strip, the cross-promotion window, the countdown before an interstitial, the
// placeholder ads and the hidden ads test panel. Built after the managers and the in-game
// interface: it hands the countdown to the ads manager and keeps the interface's bottom
// controls above the banner.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Null when the ad screens' content (ads/AdsScreens.json) is missing; broken content throws.
engine::GameObject* BuildAdsInterface(engine::Transform* i_Parent);

// The names of the in-game interface's elements kept above the banner.
inline constexpr const char* k_KeptAboveBanner[] = {"TapHint", "TapToStartText", "Input", "ClaimButton",
                                                    "RestartButton"};
