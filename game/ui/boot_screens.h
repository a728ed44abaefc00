#pragma once
// The boot's two layers: the studio splash (logo on a dark backdrop, fading out on the splash
// manager's timeline) and, above it, the loading screen (a bar filling near the bottom, taking
// every touch until it hides). Both scenes of the boot build the same loading screen, so the
// bar goes on in place when "Main" replaces the loading scene.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The splash, kept across the scene change and spared by the game loop's resets. Its timings
// fit the boot: the logo fades from 0.25 s, the backdrop is gone at 0.9 s.
engine::GameObject* BuildSplash(engine::Transform* i_Parent);

// The loading screen under an object carrying its LoadingScene driver; returns that object.
engine::GameObject* BuildLoadingScreen(engine::Transform* i_Parent);
