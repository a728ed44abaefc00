#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, only when some are missing.
# Idempotent: a machine that has everything runs no package command at all.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libfmt-dev
  libstb-dev fonts-dejavu-core libimgui-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcgal-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  clang libclang-rt-14-dev
  xvfb xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
