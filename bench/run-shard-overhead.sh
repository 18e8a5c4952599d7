#!/usr/bin/env bash
# What counting as a shard costs: shard 1 of SHARDS of a list of PDFs, written into a partial
# (`--files-from LIST --shard 1/N --partial OUT`), against a plain `tallivorn-count --tsv`
# over exactly the files of that shard.
#   bench/run-shard-overhead.sh [FILES] [PAGES] [SHARDS] [RUNS] [BUILD_DIR]
set -euo pipefail
files=${1:-400}
pages=${2:-20}
shards=${3:-4}
runs=${4:-7}
build=${5:-build}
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
# By turns, A B A B..., so that both sides see the same drift of a shared machine; wall time
# and processor time (the program's and its converters'), medians of RUNS.
times=$(mktemp)
trap 'rm -f "$times"' EXIT
for ((i = 0; i <= runs; i++)); do # the first round warms up
  /usr/bin/time -f "A %e %U %S" -a -o "$times" bash -c "'$count' --tsv $mine > /dev/null"
  /usr/bin/time -f "B %e %U %S" -a -o "$times" \
    "$count" --files-from "$list" --shard "1/$shards" --partial "$work/shard.part"
  [ "$i" -gt 0 ] || : > "$times"
done
median() { # SIDE FIELD
  grep "^$1 " "$times" | awk -v f="$2" '{ print (f == 2) ? $2 : $3 + $4 }' | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
for field in 2 3; do
  a=$(median A "$field") b=$(median B "$field")
  printf '%-16s plain run %7.3f s   shard %7.3f s   shard/plain %.3f\n' \
    "$([ "$field" = 2 ] && echo "wall time" || echo "processor time")" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { print b / a }')"
done
rm -f "$work/shard.part"
