#!/usr/bin/env bash
# Makes the two promotional clips of the cross-promotion window from the game's own rendered
# frames (offscreen, no display needed), and the base64 text the video-ad player fetches.
# Run from the project folder after a release build; the results go to content/ads.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=build/release/app/sawarena_promo_clip
cmake --build --preset release --target sawarena_promo_clip >/dev/null
mkdir -p content/ads
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
"$tool" --out content/ads/promo_arena.mp4 --base64 content/ads/VideoAd.b64 --level 2 --seed 3 --seconds 3 --quality 34
"$tool" --out content/ads/promo_rush.mp4 --level 5 --seed 11 --seconds 3 --quality 34
ls -l content/ads/*.mp4 content/ads/*.b64
