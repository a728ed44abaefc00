#include "app/demo_scene.h"

namespace app {

void AddDemoInterface(engine::World& i_World) {
  // The interface module adds the demo's text and a button that reacts here.
  (void)i_World;
}

}  // namespace app
