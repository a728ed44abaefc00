// sawarena: plays in a window; --headless runs without one; --screenshot renders offscreen.
#include "app/game_app.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseOptions(argc, argv);
  if (!parsed.Ok()) {
    std::fprintf(stderr, "sawarena: %s\nRun 'sawarena --help' for the flags.\n", parsed.Error.c_str());
    return 2;
  }
  // Read only after Ok() has passed: a failed parse leaves these options partly filled.
  const app::AppOptions& options = parsed.Options;
  if (options.Help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  try {
    return options.Headless ? app::RunGameHeadless(options) : app::RunGameWindowed(options);
  } catch (const engine::DataFolderInUse& e) {
    // Kept ahead of the std::exception handler because handlers are tried in order; this one gives
    // a busy data folder its own status, 3, apart from the general 1.
    std::fprintf(stderr, "sawarena: %s\n", e.what());
    return 3;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sawarena: %s\n", e.what());
    return 1;
  }
}
