#!/usr/bin/env bash
# More of the key monkey than the test command runs: builds the sanitizer build and runs its six
# shards side by side, RUNS scripts each (default 5000), from FIRST_SEED (default 1; shard n
# starts n million seeds further). A failure prints the seed, the damage done to the data and the
# keys; rerun one seed with: scripts/monkey.sh 1 SEED (its shard is 0 then).
#   scripts/monkey.sh [RUNS] [FIRST_SEED]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5000}
first=${2:-1}
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
quillfen_install_packages "${QUILLFEN_PACKAGES[@]}"
cmake -S "$root" -B "$root/build/sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLFEN_SANITIZE=ON >/dev/null
cmake --build "$root/build/sanitize" -j "$(nproc)" --target test_monkey
shards=6
[ "$runs" -eq 1 ] && shards=1
logs=$root/build/sanitize/monkey
mkdir -p "$logs"
pids=()
for ((shard = 0; shard < shards; shard++)); do
  QUILLFEN_MONKEY_RUNS=$runs QUILLFEN_MONKEY_SEED=$first LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$root/build/sanitize/bin/test_monkey" --gtest_filter="Shards/KeyMonkey.*/$shard" >"$logs/shard$shard.log" 2>&1 &
  pids+=($!)
done
status=0
for ((shard = 0; shard < shards; shard++)); do
  if wait "${pids[$shard]}"; then
    grep -h "^key monkey:" "$logs/shard$shard.log"
  else
    status=1
    echo "shard $shard FAILED: see $logs/shard$shard.log"
    grep -h "key monkey: failed at seed\|seed [0-9]*, " "$logs/shard$shard.log" | head -2
  fi
done
exit $status
