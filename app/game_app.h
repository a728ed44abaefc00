#pragma once
// The game's two ways to run: in a window (or offscreen for a picture), and headless.
#include "app/options.h"

namespace app {

int RunGameWindowed(const AppOptions& i_Options);
int RunGameHeadless(const AppOptions& i_Options);

}  // namespace app
