#!/usr/bin/env bash
# Measures the build users get (Release) against its anchors on generated categories: searches
# against ripgrep (its default, which maps the file, and --no-mmap), a printed report against dd
# writing the same bytes, the peak resident set against ripgrep reading without a mapping. Each
# case runs RUNS times (default 7), ours and the anchor in turns; the table gives the medians of
# each and the median of the pairs' ratios. Other work on the machine moves the figures: compare
# within one run of this script, and read the load it prints.
#   bench/compare.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
quillfen_install_packages "${QUILLFEN_PACKAGES[@]}" ripgrep

build=$root/build/bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLFEN_BENCH=ON >/dev/null
cmake --build "$build" --target quillfen sample-data make_category measure_run bench_idle_terminal bench_terminal_scan >/dev/null
bin=$build/bin
work=$build/compare
mkdir -p "$work"

# A data directory: the sample files with the 386 category replaced by a generated one.
# make_data NAME ITEMS [MAKE_CATEGORY OPTIONS...]
make_data() {
  local name=$1 items=$2 dir=$work/data-$1
  shift 2
  if [ ! -f "$dir/.complete" ]; then
    rm -rf "$dir"
    cp -r "$build/sample-data" "$dir"
    "$bin/make_category" "$@" "$items" "$dir"
    touch "$dir/.complete"
  fi
  cat "$dir/386.SVV" >/dev/null  # into the page cache
}
make_data 1M 1000000
make_data 10M 10000000
make_data 1M-many-prices 1000000 --prices 12-15

keys=$work/keys
mkdir -p "$keys"
printf '<ENTER><ENTER>cPLOTTER<ENTER><ENTER>' >"$keys/plotter"
printf '<ENTER><ENTER>cnosuchterm<ENTER><ENTER>' >"$keys/nosuchterm"
printf '<ENTER><ENTER>cVGA<ENTER>MB<ENTER>PLOTTER<ENTER>' >"$keys/three-terms"
printf '<ENTER><ENTER>cVGA<ENTER><ENTER>' >"$keys/first-page"
printf '<ENTER><ENTER>cVGA<ENTER><ENTER><PGDN><PGDN><PGDN>65<ENTER><ESC>' >"$keys/page-and-item"
printf '<ENTER><ENTER><F4><ENTER>c<ENTER>' >"$keys/report-all"
printf '<ENTER><ENTER><F4><ENTER>cJORVIK<ENTER>TOWER<ENTER><ENTER>' >"$keys/report-pdf"
printf '<ENTER><ENTER><F4><ENTER>cJORVIK<ENTER>TOWER<ENTER><ENTER><F4><ENTER>cJORVIK<ENTER>TOWER<ENTER><ENTER>' \
  >"$keys/report-pdf-twice"

# Runs a command in a data directory; prints "seconds peak_kb".
measure() {
  local dir=$1
  shift
  (cd "$dir" && "$bin/measure_run" "$@") | awk '{ print $1, $2 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Paired runs of ours and the anchor: the medians of time and peak size of each, and the median
# of the pairs' time ratios.
# pair NAME DIR "OURS..." "ANCHOR..." [CLEANUP]
declare -A result
pair() {
  local name=$1 dir=$2 ours=$3 anchor=$4 cleanup=${5:-true}
  local ot=() ok=() at=() ak=() ratios=() line o a
  for ((i = 0; i < runs; i++)); do
    eval "$cleanup"
    line=$(eval "measure $dir $ours")
    o=${line% *}
    ot+=("$o")
    ok+=("${line#* }")
    eval "$cleanup"
    line=$(eval "measure $dir $anchor")
    a=${line% *}
    at+=("$a")
    ak+=("${line#* }")
    ratios+=("$(awk -v a="$o" -v b="$a" 'BEGIN { printf "%.4f", a / b }')")
  done
  result[$name.ours]=$(printf '%s\n' "${ot[@]}" | median)
  result[$name.ours_kb]=$(printf '%s\n' "${ok[@]}" | median)
  result[$name.anchor]=$(printf '%s\n' "${at[@]}" | median)
  result[$name.anchor_kb]=$(printf '%s\n' "${ak[@]}" | median)
  result[$name.ratio]=$(printf '%s\n' "${ratios[@]}" | median)
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
q="$bin/quillfen --keys"
d1=$work/data-1M
d10=$work/data-10M
dmany=$work/data-1M-many-prices
rg="rg -F -i -c -j1"
rg_nommap="rg --no-mmap -F -i -c -j1"
# The searches at 1, 2 and 4 threads and on every processor the program may use ("all"), and on
# two processors (taskset -c 0,1, the anchor too).
declare -A threads_env=([1]="env QUILLFEN_THREADS=1" [2]="env QUILLFEN_THREADS=2" [4]="env QUILLFEN_THREADS=4" [all]="env -u QUILLFEN_THREADS")
for term in nosuchterm plotter; do
  for t in 1 2 4 all; do
    pair "$term.$t.rg" "$d10" "${threads_env[$t]} $q $keys/$term" "$rg $term 386.SVV"
    pair "$term.$t.nommap" "$d10" "${threads_env[$t]} $q $keys/$term" "$rg_nommap $term 386.SVV"
  done
  pair "$term.twocores.rg" "$d10" "taskset -c 0,1 env -u QUILLFEN_THREADS $q $keys/$term" "taskset -c 0,1 $rg $term 386.SVV"
done
pair three.1.rg "$d10" "env QUILLFEN_THREADS=1 $q $keys/three-terms" "$rg plotter 386.SVV"
pair three.all.rg "$d10" "env -u QUILLFEN_THREADS $q $keys/three-terms" "$rg plotter 386.SVV"
pair small.rg "$d1" "$q $keys/plotter" "$rg plotter 386.SVV"
pair first1 "$d1" "$q $keys/first-page" "$q $keys/first-page"
pair first10 "$d10" "$q $keys/first-page" "$q $keys/first-page"
pair page10 "$d10" "$q $keys/page-and-item" "$rg_nommap plotter 386.SVV"
# The report appends to its file: a fresh file each time; dd writes the same bytes anew.
report=$work/report.prn
rm -f "$report"
(cd "$dmany" && "$bin/quillfen" --keys "$keys/report-all" --printer "$report")
mv "$report" "$work/report.ref"
report_bytes=$(stat -c %s "$work/report.ref")
pair report "$dmany" "$q $keys/report-all --printer $report" "dd if=$work/report.ref of=$work/report.copy bs=1M status=none" \
  "rm -f $report $work/report.copy"
rm -f "$work/report.ref" "$work/report.copy" "$report"
report_text=$work/report.txt
pair text1 "$d1" "$q $keys/report-all --printer text:$report_text" "$rg_nommap plotter 386.SVV" "rm -f $report_text"
# A PDF report draws every line: a report of about 12,000 of the items, on its own.
report_pdf=$work/report.pdf
pair pdf1 "$d1" "$q $keys/report-pdf --printer pdf:$report_pdf" "$rg_nommap plotter 386.SVV" "rm -f $report_pdf"
# The same report twice in one run: the PDF of both is drawn after the second; memory stays flat.
pair pdf2 "$d1" "$q $keys/report-pdf-twice --printer pdf:$report_pdf" "$q $keys/report-pdf --printer pdf:$report_pdf" \
  "rm -f $report_pdf"
# The rows of every item to csv:, against dd writing the same bytes.
report_csv=$work/report.csv
rm -f "$report_csv"
(cd "$d1" && "$bin/quillfen" --keys "$keys/report-all" --printer "csv:$report_csv")
mv "$report_csv" "$work/report-csv.ref"
pair csv1 "$d1" "$q $keys/report-all --printer csv:$report_csv" "dd if=$work/report-csv.ref of=$work/report.copy bs=1M status=none" \
  "rm -f $report_csv $work/report.copy"
rm -f "$work/report-csv.ref" "$work/report.copy" "$report_csv"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

ratio() { awk -v r="$1" 'BEGIN { printf "%.2f", r }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f ms", s * 1000 }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
kb_ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
items_per_s() { awk -v s="$1" 'BEGIN { printf "%.0fk items/s", 1000 / s }'; }
size_of() { awk -v b="$1" 'BEGIN { printf "%.0f MB", b / 1e6 }'; }
list10=$(size_of "$(stat -c %s "$d10/386.SVV")")
row() {  # row CASE NAME ANCHOR_TEXT
  echo "| $1 | $(ms "${result[$2.ours]}") | $3: $(ms "${result[$2.anchor]}") | $(ratio "${result[$2.ratio]}") |"
}

echo
echo "Release build, medians of $runs paired runs ($(nproc) processors, $(date -u +%Y-%m-%d));"
echo "load average before $load_before, after $load_after"
echo
echo "| case | Quillfen | anchor | ratio |"
echo "|---|---:|---:|---:|"
for term in nosuchterm plotter; do
  label=$([ "$term" = plotter ] && echo PLOTTER || echo nosuchterm)
  for t in 1 2 4 all; do
    row "search \`$label\`, no match, 10M lines ($list10), threads: $t" "$term.$t.rg" "\`$rg\`"
    row "same" "$term.$t.nommap" "\`rg --no-mmap\`"
  done
  row "same, on two processors (\`taskset -c 0,1\`, both)" "$term.twocores.rg" "\`$rg\`"
done
row "three terms (\`VGA\`, \`MB\`, \`PLOTTER\`), the third matching nothing, 10M, threads: 1" three.1.rg "\`$rg\`"
row "same, threads: all" three.all.rg "\`$rg\`"
row "search \`PLOTTER\`, no match, 1M" small.rg "\`$rg\`"
echo "| report of all 1M items of 12–15 prices to a file ($(size_of "$report_bytes")) | $(ms "${result[report.ours]}") ($(items_per_s "${result[report.ours]}")) | \`dd\` of the report: $(ms "${result[report.anchor]}") | $(ratio "${result[report.ratio]}") |"
echo "| report of all 1M items (1–4 prices) to \`text:\` | $(ms "${result[text1.ours]}") ($(items_per_s "${result[text1.ours]}")) | — | — |"
for t in 1 all; do
  echo "| peak resident set, search of 10M, threads: $t | $(mb "${result[plotter.$t.nommap.ours_kb]}") | \`rg --no-mmap\`: $(mb "${result[plotter.$t.nommap.anchor_kb]}") | $(kb_ratio "${result[plotter.$t.nommap.ours_kb]}" "${result[plotter.$t.nommap.anchor_kb]}") |"
done
echo "| peak resident set, pages and an item, 10M | $(mb "${result[page10.ours_kb]}") | same: $(mb "${result[page10.anchor_kb]}") | $(kb_ratio "${result[page10.ours_kb]}" "${result[page10.anchor_kb]}") |"
echo "| peak resident set, report of 1M of 12–15 prices to a file | $(mb "${result[report.ours_kb]}") | same: $(mb "${result[page10.anchor_kb]}") | $(kb_ratio "${result[report.ours_kb]}" "${result[page10.anchor_kb]}") |"
echo "| peak resident set, report of 1M to \`text:\` | $(mb "${result[text1.ours_kb]}") | same: $(mb "${result[page10.anchor_kb]}") | $(kb_ratio "${result[text1.ours_kb]}" "${result[page10.anchor_kb]}") |"
echo "| peak resident set, report of 12k items to \`pdf:\` | $(mb "${result[pdf1.ours_kb]}") ($(ms "${result[pdf1.ours]}")) | — | — |"
echo "| the same report twice in one run to \`pdf:\` | $(mb "${result[pdf2.ours_kb]}") ($(ms "${result[pdf2.ours]}")) | once: $(mb "${result[pdf2.anchor_kb]}") ($(ms "${result[pdf2.anchor]}")) | $(kb_ratio "${result[pdf2.ours_kb]}" "${result[pdf2.anchor_kb]}") |"
echo "| report of all 1M items (1–4 prices) to \`csv:\` | $(ms "${result[csv1.ours]}") ($(items_per_s "${result[csv1.ours]}")) | \`dd\` of the rows: $(ms "${result[csv1.anchor]}") | $(ratio "${result[csv1.ratio]}") |"
echo "| peak resident set, report of 1M to \`csv:\` | $(mb "${result[csv1.ours_kb]}") | \`rg --no-mmap\`: $(mb "${result[page10.anchor_kb]}") | $(kb_ratio "${result[csv1.ours_kb]}" "${result[page10.anchor_kb]}") |"
echo "| first page of a common term, 1M vs 10M | $(ms "${result[first1.ours]}") vs $(ms "${result[first10.ours]}") | — | $(kb_ratio "${result[first10.ours]}" "${result[first1.ours]}") |"
echo
echo "A search under a pseudo-terminal against the same search headless (medians of pairs):"
"$bin/bench_terminal_scan" --benchmark_format=console 2>/dev/null | grep -E '^BM_' || echo "(bench_terminal_scan did not run)"
echo
echo "Idle terminal (processor time while waiting for a key):"
"$bin/bench_idle_terminal" --benchmark_format=console 2>/dev/null | grep -E '^BM_' || echo "(bench_idle_terminal did not run)"
