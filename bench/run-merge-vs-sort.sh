#!/usr/bin/env bash
# Times `tallivorn-count --merge --tsv` against the classic pipeline on the same data:
#   LC_ALL=C sort -m | awk summing equal words | LC_ALL=C sort -k2,2n -k1,1
# over PARTS partials holding DISTINCT distinct words, each word in two of them (so twice as
# many rows), written by make_partials as partials and as sorted "word TAB count" files. Prints
# each side's wall time and peak resident size (GNU time), and checks that both give the same
# rows.
#   bench/run-merge-vs-sort.sh [DISTINCT] [PARTS] [BUILD_DIR]
set -euo pipefail
distinct=${1:-20000000}
parts=${2:-16}
build=${3:-build}
work=${BENCH_DIR:-$build/bench/out}/merge-$parts-$distinct
if [ ! -s "$work/$parts.tsv" ]; then
  mkdir -p "$work"
  "$build/bench/make_partials" "$work" "$parts" "$distinct"
fi
count="$build/bin/tallivorn-count"
partials=() tsvs=()
for ((k = 1; k <= parts; k++)); do partials+=("$work/$k.part"); tsvs+=("$work/$k.tsv"); done
cat "${partials[@]}" "${tsvs[@]}" > /dev/null # into the page cache, for both sides alike

stats() { # NAME WALL-SECONDS USER-SECONDS SYS-SECONDS PEAK-KIB
  awk -v name="$1" -v wall="$2" -v user="$3" -v sys="$4" -v rss="$5" 'BEGIN {
    printf "%-36s wall %7.2f s   cpu %7.2f s   peak resident %7.1f MiB\n", name, wall, user + sys, rss / 1024 }'
}
now() { date +%s.%N; }
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

start=$(now)
/usr/bin/time -f "%U %S %M" -o "$logs/merge" "$count" --merge --tsv "${partials[@]}" > "$work/merged.tsv"
end=$(now)
read -r user sys rss < "$logs/merge"
stats "tallivorn-count --merge --tsv" "$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" "$user" "$sys" "$rss"

# Each stage of the pipeline is measured on its own; they run at the same time, so the
# pipeline's peak is at most the sum of theirs.
start=$(now)
export LC_ALL=C
/usr/bin/time -f "%U %S %M" -o "$logs/1" sort -m "${tsvs[@]}" |
  /usr/bin/time -f "%U %S %M" -o "$logs/2" awk -F '\t' -v OFS='\t' \
    '$1 != w { if (NR > 1) print w, c; w = $1; c = 0 } { c += $2 } END { if (NR) print w, c }' |
  /usr/bin/time -f "%U %S %M" -o "$logs/3" sort -k2,2n -k1,1 > "$work/pipeline.tsv"
end=$(now)
unset LC_ALL
read -r user sys rss < <(cat "$logs/1" "$logs/2" "$logs/3" | awk '{ u += $1; s += $2; m += $3 } END { print u, s, m }')
stats "sort -m | awk | sort -k2,2n -k1,1" "$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" "$user" "$sys" "$rss"
for stage in 1 2 3; do
  read -r user sys rss < "$logs/$stage"
  stats "  $(sed -n ${stage}p <<< $'sort -m\nawk\nsort -k2,2n -k1,1')" 0 "$user" "$sys" "$rss" | sed 's/wall    0.00 s   /                 /'
done
if tail -n +7 "$work/merged.tsv" | cmp -s - "$work/pipeline.tsv"; then
  echo "same rows: $(wc -l < "$work/pipeline.tsv")"
else
  echo "the rows differ" >&2
  exit 1
fi
rm -f "$work/merged.tsv" "$work/pipeline.tsv"
