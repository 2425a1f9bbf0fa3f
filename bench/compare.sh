#!/usr/bin/env bash
# Measures Quillfen against its anchors on generated categories of 1 and 10 million items:
# searches against ripgrep, a printed report against dd writing the same bytes, the peak resident
# set against ripgrep reading without a mapping. Each case runs RUNS times (default 7), ours and
# the anchor in turns, and the table gives the medians. Other work on the machine moves the
# figures: compare within one run of this script.
#   bench/compare.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
quillfen_install_packages "${QUILLFEN_PACKAGES[@]}" ripgrep

build=$root/build/bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLFEN_BENCH=ON >/dev/null
cmake --build "$build" --target quillfen sample-data make_category measure_run bench_idle_terminal >/dev/null
bin=$build/bin
work=$build/compare
mkdir -p "$work"

# A data directory: the sample files with the 386 category replaced by a generated one.
make_data() {
  local items=$1 dir=$work/data-$1
  if [ ! -f "$dir/.complete" ]; then
    rm -rf "$dir"
    cp -r "$build/sample-data" "$dir"
    "$bin/make_category" "$items" "$dir"
    touch "$dir/.complete"
  fi
  cat "$dir/386.SVV" >/dev/null  # into the page cache
}
make_data 1000000
make_data 10000000

keys=$work/keys
mkdir -p "$keys"
printf '<ENTER><ENTER>cPLOTTER<ENTER><ENTER>' >"$keys/no-match"
printf '<ENTER><ENTER>cVGA<ENTER>MB<ENTER>PLOTTER<ENTER>' >"$keys/three-terms"
printf '<ENTER><ENTER>cVGA<ENTER><ENTER>' >"$keys/first-page"
printf '<ENTER><ENTER>cVGA<ENTER><ENTER><PGDN><PGDN><PGDN>65<ENTER><ESC>' >"$keys/page-and-item"
printf '<ENTER><ENTER><F4><ENTER>c<ENTER>' >"$keys/report-all"
printf '<ENTER><ENTER><F4><ENTER>cJORVIK<ENTER>TOWER<ENTER><ENTER>' >"$keys/report-pdf"

# Runs a command in a data directory; prints "seconds peak_kb".
measure() {
  local dir=$1
  shift
  (cd "$dir" && "$bin/measure_run" "$@") | awk '{ print $1, $2 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Paired runs of ours and the anchor: the medians of time and peak size of each.
# pair NAME DIR "OURS..." "ANCHOR..." [CLEANUP]
declare -A result
pair() {
  local name=$1 dir=$2 ours=$3 anchor=$4 cleanup=${5:-true}
  local ot=() ok=() at=() ak=() line
  for ((i = 0; i < runs; i++)); do
    eval "$cleanup"
    line=$(eval "measure $dir $ours")
    ot+=("${line% *}")
    ok+=("${line#* }")
    eval "$cleanup"
    line=$(eval "measure $dir $anchor")
    at+=("${line% *}")
    ak+=("${line#* }")
  done
  result[$name.ours]=$(printf '%s\n' "${ot[@]}" | median)
  result[$name.ours_kb]=$(printf '%s\n' "${ok[@]}" | median)
  result[$name.anchor]=$(printf '%s\n' "${at[@]}" | median)
  result[$name.anchor_kb]=$(printf '%s\n' "${ak[@]}" | median)
}

q="$bin/quillfen --keys"
d1=$work/data-1000000
d10=$work/data-10000000
rg_anchor="rg -F -i -c -j1 PLOTTER 386.SVV"
pair nomatch10 "$d10" "$q $keys/no-match" "$rg_anchor"
pair three10 "$d10" "$q $keys/three-terms" "$rg_anchor"
pair nomatch1 "$d1" "$q $keys/no-match" "$rg_anchor"
pair first1 "$d1" "$q $keys/first-page" "$q $keys/first-page"
pair first10 "$d10" "$q $keys/first-page" "$q $keys/first-page"
pair page10 "$d10" "$q $keys/page-and-item" "rg --no-mmap -F -i -c -j1 PLOTTER 386.SVV"
pair rss10 "$d10" "$q $keys/no-match" "rg --no-mmap -F -i -c -j1 PLOTTER 386.SVV"
# The report appends to its file: a fresh file each time; dd writes the same bytes anew.
report=$work/report.prn
rm -f "$report"
(cd "$d1" && "$bin/quillfen" --keys "$keys/report-all" --printer "$report")
mv "$report" "$work/report.ref"
pair report1 "$d1" "$q $keys/report-all --printer $report" "dd if=$work/report.ref of=$work/report.copy bs=1M status=none" \
  "rm -f $report $work/report.copy"
report_text=$work/report.txt
pair text1 "$d1" "$q $keys/report-all --printer text:$report_text" "rg --no-mmap -F -i -c -j1 PLOTTER 386.SVV" \
  "rm -f $report_text"
# A PDF report draws every line: a report of about 12,000 of the items, on its own.
report_pdf=$work/report.pdf
pair pdf1 "$d1" "$q $keys/report-pdf --printer pdf:$report_pdf" "rg --no-mmap -F -i -c -j1 PLOTTER 386.SVV" \
  "rm -f $report_pdf"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f ms", s * 1000 }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
items_per_s() { awk -v s="$1" 'BEGIN { printf "%.0fk items/s", 1000 / s }'; }

echo
echo "Medians of $runs paired runs ($(nproc) processors, $(date -u +%Y-%m-%d))"
echo
echo "| case | Quillfen | anchor | ratio |"
echo "|---|---:|---:|---:|"
echo "| search, no match, 10M lines | $(ms "${result[nomatch10.ours]}") | \`rg -F -i -c -j1\`: $(ms "${result[nomatch10.anchor]}") | $(ratio "${result[nomatch10.ours]}" "${result[nomatch10.anchor]}") |"
echo "| three terms, the third matching nothing, 10M | $(ms "${result[three10.ours]}") | same: $(ms "${result[three10.anchor]}") | $(ratio "${result[three10.ours]}" "${result[three10.anchor]}") |"
echo "| search, no match, 1M lines | $(ms "${result[nomatch1.ours]}") | same: $(ms "${result[nomatch1.anchor]}") | $(ratio "${result[nomatch1.ours]}" "${result[nomatch1.anchor]}") |"
echo "| report of all 1M items to a file | $(ms "${result[report1.ours]}") ($(items_per_s "${result[report1.ours]}")) | \`dd\` of the output: $(ms "${result[report1.anchor]}") | $(ratio "${result[report1.ours]}" "${result[report1.anchor]}") |"
echo "| report of all 1M items to \`text:\` | $(ms "${result[text1.ours]}") ($(items_per_s "${result[text1.ours]}")) | — | — |"
echo "| peak resident set, search of 10M | $(mb "${result[rss10.ours_kb]}") | \`rg --no-mmap\`: $(mb "${result[rss10.anchor_kb]}") | $(ratio "${result[rss10.ours_kb]}" "${result[rss10.anchor_kb]}") |"
echo "| peak resident set, pages and an item, 10M | $(mb "${result[page10.ours_kb]}") | same: $(mb "${result[page10.anchor_kb]}") | $(ratio "${result[page10.ours_kb]}" "${result[page10.anchor_kb]}") |"
echo "| peak resident set, report of 1M to a file | $(mb "${result[report1.ours_kb]}") | same: $(mb "${result[rss10.anchor_kb]}") | $(ratio "${result[report1.ours_kb]}" "${result[rss10.anchor_kb]}") |"
echo "| peak resident set, report of 1M to \`text:\` | $(mb "${result[text1.ours_kb]}") | same: $(mb "${result[rss10.anchor_kb]}") | $(ratio "${result[text1.ours_kb]}" "${result[rss10.anchor_kb]}") |"
echo "| peak resident set, report of 12k items to \`pdf:\` | $(mb "${result[pdf1.ours_kb]}") ($(ms "${result[pdf1.ours]}")) | — | — |"
echo "| first page of a common term, 1M vs 10M | $(ms "${result[first1.ours]}") vs $(ms "${result[first10.ours]}") | — | $(ratio "${result[first10.ours]}" "${result[first1.ours]}") |"
echo
echo "Idle terminal (processor time while waiting for a key):"
"$bin/bench_idle_terminal" --benchmark_format=console 2>/dev/null | grep -E '^BM_' || echo "(bench_idle_terminal did not run)"
