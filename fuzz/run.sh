#!/usr/bin/env bash
# Long fuzzing runs: builds the fuzz targets (clang, build/fuzz) and runs each for SECONDS
# (default 600), at most JOBS at a time (default 4). Usage:
#   fuzz/run.sh [-t SECONDS] [-j JOBS] [TARGET...]     (targets: every *_fuzz by default)
# Each target keeps its growing corpus in build/fuzz/corpus/TARGET (started from the seeds in
# fuzz/corpus/TARGET), its log in build/fuzz/logs/TARGET.log and any finding in
# build/fuzz/findings/TARGET/. Exit status 1 when any target found something.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=600
jobs=4
while getopts "t:j:" option; do
  case $option in
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) echo "usage: fuzz/run.sh [-t SECONDS] [-j JOBS] [TARGET...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
quillfen_install_packages "${QUILLFEN_PACKAGES[@]}"
build=$root/build/fuzz
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLFEN_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$jobs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

run_one() {
  local name=$1
  local corpus=$build/corpus/$name findings=$build/findings/$name dict=()
  mkdir -p "$corpus" "$findings" "$build/logs"
  [ -f "$root/fuzz/dict/$name.dict" ] && dict=(-dict="$root/fuzz/dict/$name.dict")
  local start=$SECONDS
  if "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/" "${dict[@]}" "$corpus" "$root/fuzz/corpus/$name" >"$build/logs/$name.log" 2>&1; then
    echo "$name: $((SECONDS - start)) s, no finding ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$name.log" | grep -o '[0-9]*$') runs)"
  else
    echo "$name: FINDING after $((SECONDS - start)) s: see $build/logs/$name.log and $findings/"
  fi
}

summary=$build/logs/summary.txt
mkdir -p "$build/logs"
: >"$summary"
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run_one "$name" >>"$summary" &
done
wait
cat "$summary"
! grep -q FINDING "$summary"
