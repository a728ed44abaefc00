#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the release build with the end-to-end
# tests, then each of its test executables once more as one whole process, then the unit tests
# again under AddressSanitizer + UndefinedBehaviorSanitizer, then the threaded tests under
# ThreadSanitizer, then the clang build (its tests too on 4 cores or more), then each fuzz
# target for a few seconds. Any failure stops the run with a non-zero exit.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Tests never touch the player's real data folder.
XDG_DATA_HOME="$(mktemp -d)"
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT

step() { printf '\n== %s ==\n' "$*"; }

step "release: build and test"
cmake --preset release >/dev/null
cmake --build --preset release
ctest --preset release

step "release: each test executable as one process"
scripts/whole_process_tests.sh build/release

step "asan-ubsan: build and unit tests"
cmake --preset asan-ubsan >/dev/null
cmake --build --preset asan-ubsan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan-ubsan

# Only the executables whose tests carry the "threads" label are built here.
threaded=$(grep -rl 'LABELS threads' tests --include=CMakeLists.txt | xargs -r sed -n 's/^sa_test(\([a-z_0-9]*\).*/\1/p')
if [ -n "$threaded" ]; then
  step "tsan: threaded tests"
  cmake --preset tsan >/dev/null
  # shellcheck disable=SC2086
  cmake --build --preset tsan --target $threaded
  TSAN_OPTIONS=halt_on_error=1 ctest --preset tsan -L threads --no-tests=error
fi
# The clang build proves the code compiles and runs under the second compiler. Its tests run on
# machines of 4 cores or more; on smaller ones it is only built, to keep CI's time in bounds.
if [ "$(nproc)" -ge 4 ]; then
  step "clang: build and test"
else
  step "clang: build (tests skipped below 4 cores)"
fi
cmake --preset clang >/dev/null
cmake --build --preset clang
if [ "$(nproc)" -ge 4 ]; then
  ctest --preset clang
fi

step "fuzz: every libFuzzer target for a few seconds"
# About a minute in all; scripts/fuzz.sh 600 hunts longer.
scripts/fuzz.sh 7

step "all tests passed"
