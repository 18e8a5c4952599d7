#!/usr/bin/env bash
# Times `tallivorn-count --text --tsv` against `wc -w` on the same ~200 MB English-like text,
# side by side, and reports the peak resident size of the count.
#   bench/run-text-vs-wc.sh [SIZE_MB] [BUILD_DIR]
set -euo pipefail
size=${1:-200}
build=${2:-build}
work=${BENCH_DIR:-$build/bench/out}
mkdir -p "$work"
text=$work/english-$size.txt
[ -s "$text" ] || "$build/bench/make_text" "$size" "$text"
count="$build/bin/tallivorn-count"

cat "$text" > /dev/null # into the page cache, for both contestants alike
hyperfine --warmup 1 --runs 5 --export-markdown "$work/text-vs-wc.md" \
  -n "wc -w (C locale)" "LC_ALL=C wc -w '$text'" \
  -n "wc -w (UTF-8 locale)" "LC_ALL=C.UTF-8 wc -w '$text'" \
  -n "tallivorn-count --text --tsv" "'$count' --text --tsv '$text' > /dev/null"
/usr/bin/time -f "tallivorn-count peak resident size: %M KiB" "$count" --text --tsv "$text" > /dev/null
echo "text size: $(( $(stat -c %s "$text") / 1024 )) KiB"
