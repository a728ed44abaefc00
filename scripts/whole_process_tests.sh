#!/usr/bin/env bash
# Runs every test executable of a build tree once as a whole process, all its tests in order,
# as a developer running the binary alone does. ctest gives each test a process of its own, so
# it never sees one test change another through process-wide state (singletons, caches, static
# events, the input state). The picture executables (label "gl") are left out: they are slow
# under the software GL driver and hold no shared game state.
# Usage: scripts/whole_process_tests.sh [BUILD_DIR (build/release)] [JOBS (6)]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
jobs=${2:-6}

# The sa_test names whose LABELS carry "gl".
gl=$(find tests -name CMakeLists.txt -exec awk '
  /^sa_test\(/ { name = $0; sub(/^sa_test\(/, "", name); sub(/[ )].*$/, "", name) }
  /LABELS/ && / gl([ )]|$)/ { print name }' {} +)

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
export SA_TEST_CONTENT="$PWD/content" LOGS="$logs"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

run_one() {
  local exe=$1 name
  name=$(basename "$exe")
  if (cd "$(dirname "$exe")" && "./$name" --gtest_brief=1) >"$LOGS/$name.log" 2>&1; then
    echo "ok      $name"
  else
    echo "FAILED  $name (whole process)"
    grep -E '^\[  FAILED  \]|Failure' "$LOGS/$name.log" | head -20 || true
    return 1
  fi
}
export -f run_one

executables=()
while IFS= read -r exe; do
  grep -qx "$(basename "$exe")" <<<"$gl" || executables+=("$exe")
done < <(find "$build/tests" -type f -executable -name 'test_*' | sort)
[ ${#executables[@]} -gt 0 ] || { echo "no test executables under $build/tests" >&2; exit 1; }

printf '%s\n' "${executables[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}
