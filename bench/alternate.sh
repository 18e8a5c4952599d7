#!/usr/bin/env bash
# Runs two shell commands by turns, A B A B ..., RUNS times each, and prints each one's
# median time and the ratio B/A. hyperfine runs one command's repetitions in a row, so a
# machine whose speed drifts (other work, a shared host) can favour one side; taken by
# turns, both see the same drift. MEASURE=cpu takes the processor time (user and system,
# the command's children included) instead of the wall time: on a busy machine it varies
# far less, since waiting for a processor does not count.
#   [MEASURE=cpu] bench/alternate.sh RUNS 'COMMAND A' 'COMMAND B'
set -euo pipefail
runs=$1
a=$2
b=$3
measure=${MEASURE:-wall}
times=$(mktemp)
trap 'rm -f "$times"' EXIT
now() { date +%s.%N; }
bash -c "$a" > /dev/null; bash -c "$b" > /dev/null  # warm-up
for ((i = 0; i < runs; i++)); do
  for side in A B; do
    [ "$side" = A ] && cmd=$a || cmd=$b
    if [ "$measure" = cpu ]; then
      # The subshell's "times" gives its children's user and system time to the millisecond.
      (bash -c "$cmd" > /dev/null; times) | tail -1 | tr 'ms' '  ' \
        | awk -v side="$side" '{ print side, $1 * 60 + $2 + $3 * 60 + $4 }' >> "$times"
    else
      start=$(now); bash -c "$cmd" > /dev/null; end=$(now)
      echo "$side $(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" >> "$times"
    fi
  done
done
median() { grep "^$1 " "$times" | cut -d' ' -f2 | sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
spread() { grep "^$1 " "$times" | cut -d' ' -f2 | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "range %.3f-%.3f s", lo, hi }'; }
ma=$(median A)
mb=$(median B)
printf 'A: median %.3f s %s, %s (%s)\nB: median %.3f s %s, %s (%s)\nB/A: %.3f\n' "$ma" "$measure" "$(spread A)" "$a" \
  "$mb" "$measure" "$(spread B)" "$b" "$(awk -v a="$ma" -v b="$mb" 'BEGIN { print b / a }')"
