#!/usr/bin/env bash
# Exactness at scale: counts a corpus of PDFs once in one run and once in SHARDS shards, one
# after another, merged; the merged TSV must be byte for byte the single run's, counting all
# files together and per file, and the per-file report of --merge --summary must be the
# single run's --summary. Prints the wall times (the single run, each shard, the merge), the
# merge's peak resident size and the partials' size (and what of it the report takes).
#
#   bench/run-shards-vs-one.sh [FILES] [PAGES] [SHARDS] [BUILD_DIR]
#       FILES PDFs (default 2000) of PAGES pages (default 25: about 3,500 distinct words
#       each), SHARDS shards (default 8).
#
# Exits 1 when a merged table or report differs. The load average is printed before and after: other
# work on the machine spoils the times, not the comparison.
set -euo pipefail
files=${1:-2000}
pages=${2:-25}
shards=${3:-8}
build=${4:-build}
work=${BENCH_DIR:-$build/bench/out}
count=$build/bin/tallivorn-count
corpus=$work/corpus-$files-$pages
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

[ -d "$corpus" ] || "$build/bench/make_pdfs" "$corpus" "$files" "$pages"
find "$(cd "$corpus" && pwd)" -name '*.pdf' | LC_ALL=C sort > "$scratch/files.txt"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
echo "corpus: $(wc -l < "$scratch/files.txt") PDFs of $pages pages ($(du -sh "$corpus" | cut -f1)), $shards shards"

# Runs COMMAND with its standard output in OUTPUT and sets `seconds`, `peak_kib` and
# `status` (/usr/bin/time's last line holds the figures; a line before it may say that
# the command failed).
#   timed OUTPUT COMMAND...
timed() {
  local output=$1
  shift
  status=0
  /usr/bin/time -f '%e %M' -o "$scratch/time" "$@" > "$output" || status=$?
  read -r seconds peak_kib < <(tail -n 1 "$scratch/time")
}

different=0
for mode in combined per-file; do
  options=()
  [ "$mode" = per-file ] && options=(--per-file)
  rm -rf "$scratch/parts"
  mkdir "$scratch/parts"
  timed "$scratch/one.tsv" "$count" "${options[@]}" --tsv --files-from "$scratch/files.txt" 2> "$scratch/one.err"
  one="$seconds s, peak $peak_kib KiB, exit status $status"
  one_status=$status
  shard_times=()
  for ((k = 1; k <= shards; k++)); do
    timed /dev/null "$count" "${options[@]}" --files-from "$scratch/files.txt" --shard "$k/$shards" \
      --partial "$scratch/parts/$k.part" 2> /dev/null
    [ "$status" -eq 0 ] || { echo "$mode: shard $k/$shards exited $status"; exit 1; }
    shard_times+=("$seconds")
  done
  timed "$scratch/merged.tsv" "$count" --merge --tsv "$scratch"/parts/*.part 2> "$scratch/merge.err"
  merge="$seconds s, peak $peak_kib KiB, exit status $status"
  if cmp -s "$scratch/one.tsv" "$scratch/merged.tsv" && [ "$status" = "$one_status" ]; then
    verdict="identical"
  else
    verdict="DIFFERENT"
    different=1
  fi
  rows=$(($(wc -l < "$scratch/one.tsv") - 6))
  sum=$(printf '%s\n' "${shard_times[@]}" | awk '{ s += $1 } END { printf "%.2f", s }')
  range=$(printf '%s\n' "${shard_times[@]}" | sort -g | awk 'NR == 1 { min = $1 } { max = $1 } END { print min " to " max }')
  echo "$mode: $rows rows, $(stat -c %s "$scratch/one.tsv") bytes; merged TSV and exit status $verdict"
  echo "  one run: $one"
  echo "  $shards shards one after another: $sum s in all, $range s each; partials $(du -sh "$scratch/parts" | cut -f1)"
  echo "  merge: $merge"
done
# The per-file report, from the per-file partials left by the last round.
timed "$scratch/one-summary.tsv" "$count" --summary --tsv --files-from "$scratch/files.txt" 2> /dev/null
one="$seconds s, peak $peak_kib KiB, exit status $status"
one_status=$status
timed "$scratch/merged-summary.tsv" "$count" --merge --summary --tsv "$scratch"/parts/*.part 2> /dev/null
if cmp -s "$scratch/one-summary.tsv" "$scratch/merged-summary.tsv" && [ "$status" = "$one_status" ]; then
  verdict="identical"
else
  verdict="DIFFERENT"
  different=1
fi
report_bytes=$(cat "$scratch"/parts/*.part | grep -a -E '^report(-failed)?'$'\t' | wc -c)
echo "--summary: $(($(wc -l < "$scratch/one-summary.tsv") - 2)) files; merged report and exit status $verdict"
echo "  one run: $one"
echo "  merge: $seconds s, peak $peak_kib KiB, exit status $status; the report is $report_bytes bytes of the partials"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$different"
