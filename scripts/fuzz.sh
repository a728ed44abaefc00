#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset) and runs each for SECONDS (default 7: about a
# minute for all of them), starting from seeds taken from the shipped content and fuzz/seeds.
#   scripts/fuzz.sh          the short run CI makes
#   scripts/fuzz.sh 600      a longer hunt: ten minutes per target
# The corpus grows in build/fuzz/corpus/<target>/ and is kept between runs. A finding is written
# to build/fuzz/findings/ and the run fails: copy the file to fuzz/regressions/<target>/, where the
# unit tests (tests/fuzz) replay it in every build, and fix the code.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-7}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

seed() {  # seed TARGET FILE...
  local dir="build/fuzz/corpus/$1"
  shift
  mkdir -p "$dir"
  for file in "$@"; do [ -f "$file" ] && cp -n "$file" "$dir/" || true; done
}
seed content_game_config content/config/GameConfig.json
seed content_game_settings content/config/GameSettings.json
seed content_bot_difficulty content/config/BotDifficulty_*.json
seed content_shop content/shop/ShopData.json
seed content_slot_machine content/slot_machine/SlotMachineData.json
seed content_level content/levels/*.json
mkdir -p build/fuzz/findings
failed=0
for exe in build/fuzz/fuzz/fuzz_*; do
  target="${exe##*/fuzz_}"
  seed "$target" fuzz/seeds/"$target"/* fuzz/regressions/"$target"/*
  printf '== fuzz %s (%ss) ==\n' "$target" "$seconds"
  if ! "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/findings/$target-" "build/fuzz/corpus/$target" 2>"build/fuzz/$target.log"; then
    tail -n 60 "build/fuzz/$target.log"
    echo "fuzz $target: a finding is in build/fuzz/findings/ (copy it to fuzz/regressions/$target/)"
    failed=1
  else
    grep -E '^stat::number_of_executed_units' "build/fuzz/$target.log" || true
  fi
done
exit "$failed"
