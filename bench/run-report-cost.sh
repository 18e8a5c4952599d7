#!/usr/bin/env bash
# What collecting the per-file report in the counting pass costs: `tallivorn-count` of a
# build without it (BASE_BUILD) against this build on a mixed set: short and long PDFs with
# some pages without text, in both modes, and a large text read with --text, where the
# counting is all the work; taken by turns (bench/alternate.sh) and side by side. Also the
# counting core alone (scanner_benchmark) of both builds.
#
#   bench/run-report-cost.sh BASE_BUILD [BUILD]
#
# BASE_BUILD is a build folder of the program before the report, with tallivorn-count,
# pdftotext and bench/scanner_benchmark built (from this ScannerBenchmark.cpp, which measures
# either scanner). RUNS sets the turns or rounds per pair (default 11). PARTS="runs" or
# "core" measures only the whole runs or only the counting core. Side by side needs two
# processors.
set -euo pipefail
base=$1
build=${2:-build}
runs=${RUNS:-11}
parts=${PARTS:-runs core}
here=$(dirname "$0")
work=${BENCH_DIR:-$build/bench/out}
mkdir -p "$work"

corpus=$work/report-mixed
if [ ! -d "$corpus" ]; then
  "$build/bench/make_pdfs" "$corpus" 30 30 7 doc
  # Every fifth page of these holds no text, as in scans without a text layer.
  "$build/bench/make_pdfs" "$corpus" 10 30 9 scan 5
  "$build/bench/make_pdfs" "$corpus" 1 600 11 zz-long  # sorts last
fi
text=$work/english-100.txt
[ -s "$text" ] || "$build/bench/make_text" 100 "$text"
cat "$text" > /dev/null

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
echo "corpus: $(ls "$corpus"/*.pdf | wc -l) PDFs ($(du -sh "$corpus" | cut -f1)); text $(( $(stat -c %s "$text") / 1048576 )) MiB"
pairs=$(mktemp -d)
trap 'rm -rf "$pairs"' EXIT
last=$(( $(nproc) - 1 ))
# Runs two commands side by side, one on each of two processors, which change places every
# round: both meet the same disturbances at the same time, so their ratio within a round
# varies far less than two times taken one after the other. Each command prints one number,
# or is timed by its processor time (user and system, its children included).
side_by_side() {
  local name=$1 a=$2 b=$3 first second
  rm -f "$pairs/ratios"
  for ((i = 0; i < runs; i++)); do
    if ((i % 2)); then first=0 second=$last; else first=$last second=0; fi
    (taskset -c "$first" bash -c "$a" > "$pairs/a.out"; times) | tail -1 > "$pairs/a.times" &
    (taskset -c "$second" bash -c "$b" > "$pairs/b.out"; times) | tail -1 > "$pairs/b.times"
    wait
    for side in a b; do
      if [ -s "$pairs/$side.out" ] && [ "$(wc -l < "$pairs/$side.out")" -eq 1 ]; then
        cat "$pairs/$side.out"
      else
        tr 'ms' '  ' < "$pairs/$side.times" | awk '{ print $1 * 60 + $2 + $3 * 60 + $4 }'
      fi
    done | paste -sd' ' >> "$pairs/ratios"
  done
  awk '{ print $2 / $1 }' "$pairs/ratios" | sort -g | awk -v name="$name" '
    { r[NR] = $1 }
    END { m = (NR % 2) ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
          printf "%s: B/A per round median %.4f, lowest %.3f, highest %.3f (%d rounds)\n", name, m, r[1], r[NR], NR }'
}

if [[ " $parts " == *" runs "* ]]; then
  # What a user waits for, the two builds by turns, all processors each.
  for mode in "" "--per-file"; do
    echo "== PDFs, tsv ${mode:-combined}, by turns"
    "$here/alternate.sh" "$runs" \
      "TALLIVORN_CONVERTER='$base/bin/pdftotext' '$base/bin/tallivorn-count' --tsv $mode '$corpus'/*.pdf 2> /dev/null" \
      "TALLIVORN_CONVERTER='$build/bin/pdftotext' '$build/bin/tallivorn-count' --tsv $mode '$corpus'/*.pdf 2> /dev/null"
  done
  echo "== text, --text --tsv, by turns"
  "$here/alternate.sh" "$runs" "'$base/bin/tallivorn-count' --text --tsv '$text'" \
    "'$build/bin/tallivorn-count' --text --tsv '$text'"
  # The same runs side by side, one processor each, by processor time.
  echo "== side by side, processor time"
  for mode in "" "--per-file"; do
    side_by_side "PDFs, tsv ${mode:-combined}" \
      "TALLIVORN_CONVERTER='$base/bin/pdftotext' '$base/bin/tallivorn-count' --tsv $mode '$corpus'/*.pdf > /dev/null 2>&1" \
      "TALLIVORN_CONVERTER='$build/bin/pdftotext' '$build/bin/tallivorn-count' --tsv $mode '$corpus'/*.pdf > /dev/null 2>&1"
  done
  side_by_side "text, --text --tsv" "'$base/bin/tallivorn-count' --text --tsv '$text' > /dev/null" \
    "'$build/bin/tallivorn-count' --text --tsv '$text' > /dev/null"
fi
# The counting core alone, in one thread: its processor time per pass over 32 MiB of
# one-mebibyte files, as the benchmark measures it.
if [[ " $parts " == *" core "* ]]; then
  echo "== counting core (ScanPagedFiles), side by side"
  core="--benchmark_filter=^ScanPagedFiles\$ --benchmark_min_time=2 --benchmark_format=csv"
  side_by_side "counting core" \
    "'$base/bench/scanner_benchmark' $core 2> /dev/null | awk -F, '/^\"ScanPagedFiles\"/ { print \$4 }'" \
    "'$build/bench/scanner_benchmark' $core 2> /dev/null | awk -F, '/^\"ScanPagedFiles\"/ { print \$4 }'"
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
