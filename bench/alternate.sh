#!/usr/bin/env bash
# Runs two shell commands by turns, A B A B ..., RUNS times each, and prints each one's
# median wall time and the ratio B/A. hyperfine runs one command's repetitions in a row, so
# a machine whose speed drifts (other work, a shared host) can favour one side; taken by
# turns, both see the same drift.
#   bench/alternate.sh RUNS 'COMMAND A' 'COMMAND B'
set -euo pipefail
runs=$1
a=$2
b=$3
times=$(mktemp)
trap 'rm -f "$times"' EXIT
now() { date +%s.%N; }
bash -c "$a" > /dev/null; bash -c "$b" > /dev/null  # warm-up
for ((i = 0; i < runs; i++)); do
  for side in A B; do
    [ "$side" = A ] && cmd=$a || cmd=$b
    start=$(now); bash -c "$cmd" > /dev/null; end=$(now)
    echo "$side $(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" >> "$times"
  done
done
median() { grep "^$1 " "$times" | cut -d' ' -f2 | sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
ma=$(median A)
mb=$(median B)
printf 'A: median %.3f s  (%s)\nB: median %.3f s  (%s)\nB/A: %.3f\n' "$ma" "$a" "$mb" "$b" \
  "$(awk -v a="$ma" -v b="$mb" 'BEGIN { print b / a }')"
