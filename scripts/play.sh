#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game.
# Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target sawarena
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  cat >&2 <<'MSG'
No display found, so the game cannot open a window here.
Run it headless instead:
  build/release/app/sawarena --headless --levels 3 --seed 1
or render offscreen to a picture:
  SDL_VIDEODRIVER=offscreen build/release/app/sawarena --screenshot shot.png --frames 120
MSG
  exit 1
fi
exec build/release/app/sawarena "$@"
