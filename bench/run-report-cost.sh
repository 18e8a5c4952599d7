#!/usr/bin/env bash
# What collecting the per-file report in the counting pass costs: `tallivorn-count` of a
# build without it (BASE_BUILD) against this build, taken by turns (bench/alternate.sh), on a
# mixed set: short and long PDFs with some pages without text, in both modes, and a large
# text read with --text, where the counting is all the work. Also the counting core alone
# (scanner_benchmark) of both builds.
#
#   bench/run-report-cost.sh BASE_BUILD [BUILD]
#
# BASE_BUILD is a build folder of the program before the report, with tallivorn-count,
# pdftotext and bench/scanner_benchmark built (from this ScannerBenchmark.cpp, which measures
# either scanner). RUNS sets the turns per pair (default 11). Every pair is timed by the wall
# clock and by processor time (MEASURE=cpu of alternate.sh), which a busy machine disturbs less.
set -euo pipefail
base=$1
build=${2:-build}
runs=${RUNS:-11}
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
for measure in wall cpu; do
  for mode in "" "--per-file"; do
    echo "== PDFs, tsv ${mode:-combined}"
    MEASURE=$measure "$here/alternate.sh" "$runs" \
      "TALLIVORN_CONVERTER='$base/bin/pdftotext' '$base/bin/tallivorn-count' --tsv $mode '$corpus'/*.pdf 2> /dev/null" \
      "TALLIVORN_CONVERTER='$build/bin/pdftotext' '$build/bin/tallivorn-count' --tsv $mode '$corpus'/*.pdf 2> /dev/null"
  done
  echo "== text, --text --tsv"
  MEASURE=$measure "$here/alternate.sh" "$runs" "'$base/bin/tallivorn-count' --text --tsv '$text'" \
    "'$build/bin/tallivorn-count' --text --tsv '$text'"
done
# The counting core alone, in one thread: its processor time per pass over 32 MiB of one-mebibyte
# files, the two builds by turns. As root it runs on the last processor at a real-time
# priority, where other work on the machine disturbs it less.
echo "== counting core (ScanPagedFiles, processor time)"
core=$(mktemp)
trap 'rm -f "$core"' EXIT
pinned=()
if [ "$(id -u)" -eq 0 ] && command -v chrt > /dev/null && command -v taskset > /dev/null; then
  pinned=(taskset -c "$(( $(nproc) - 1 ))" chrt -f 50)
fi
for ((i = 0; i < runs; i++)); do
  for side in A B; do
    [ "$side" = A ] && dir=$base || dir=$build
    "${pinned[@]}" "$dir/bench/scanner_benchmark" --benchmark_filter='^ScanPagedFiles$' --benchmark_format=csv \
      2> /dev/null | awk -F, -v side="$side" '/^"ScanPagedFiles"/ { print side, $4 }' >> "$core"
  done
done
for side in A B; do
  grep "^$side " "$core" | cut -d' ' -f2 | sort -g \
    | awk -v side="$side" '{ v[NR] = $1 } END { printf "%s: fastest %.1f ms, median %.1f ms\n", side, v[1], (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
