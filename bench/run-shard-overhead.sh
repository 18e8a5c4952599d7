#!/usr/bin/env bash
# What counting as a shard costs: shard 1 of SHARDS of a list of PDFs, written into a partial
# (`--files-from LIST --shard 1/N --partial OUT`), against a plain `tallivorn-count --tsv`
# over exactly the files of that shard, taken by turns (bench/alternate.sh).
#   bench/run-shard-overhead.sh [FILES] [PAGES] [SHARDS] [RUNS] [BUILD_DIR]
set -euo pipefail
files=${1:-400}
pages=${2:-20}
shards=${3:-4}
runs=${4:-7}
build=${5:-build}
here=$(dirname "$0")
work=${BENCH_DIR:-$build/bench/out}
corpus=$work/shard-corpus-$files-$pages
[ -s "$corpus/doc$(printf %04d "$files").pdf" ] || "$build/bench/make_pdfs" "$corpus" "$files" "$pages"
count=$(realpath "$build/bin/tallivorn-count")
list=$work/shard-list
find "$(realpath "$corpus")" -name '*.pdf' | sort > "$list"
# The files of shard 1: list positions 1, 1 + N, 1 + 2N...
mine=$(awk -v n="$shards" '(NR - 1) % n == 0' "$list" | tr '\n' ' ')
cat "$corpus"/*.pdf > /dev/null
echo "$(wc -l < "$list") PDFs of $pages pages; shard 1 of $shards holds $(wc -w <<< "$mine")"
"$here/alternate.sh" "$runs" \
  "'$count' --tsv $mine > /dev/null" \
  "'$count' --files-from '$list' --shard 1/$shards --partial '$work/shard.part'"
rm -f "$work/shard.part"
