#pragma once
// The engine demo that the play command opens until the game exists: a lit checker floor, a few
// moving and turning shapes with soft shadows, a trail and some particles.
#include "engine/core/world.h"

namespace app {

// Builds the demo in i_World's active scene. Objects the pictures check are named
// "DemoFloor", "DemoPillar" and "DemoCamera" (tagged "MainCamera").
void BuildDemoScene(engine::World& i_World);

// The demo's interface (a text and a button that reacts); filled in by the interface module.
void AddDemoInterface(engine::World& i_World);

// Height of the floor's top face. unit: m.
inline constexpr float k_DemoFloorTop = 0.0f;

}  // namespace app
