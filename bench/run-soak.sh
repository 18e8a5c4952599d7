#!/usr/bin/env bash
# A soak of tallivorn-count under converters killed at random: FILES short PDFs and one long
# one (split into page ranges), counted per file while converters are killed with SIGKILL, one
# every 0.1 to 0.4 s, chosen at random among the running ones. Afterwards it checks that
# nothing was lost: every file hit is reported once ("the converter crashed"), the others are
# counted exactly as a run over them alone counts them, the temporary folder is empty and no
# converter is left running. Prints its figures; exits 1 when a check fails.
#
#   bench/run-soak.sh [FILES] [BUILD_DIR] [SEED]
set -euo pipefail
files=${1:-2000}
build=${2:-build}
seed=${3:-17}
count="$build/bin/tallivorn-count"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus=$work/corpus
mkdir -p "$work/tmp" "$work/reference-tmp"
"$build/bench/make_pdfs" "$corpus" "$files" 2 "$seed" doc
"$build/bench/make_pdfs" "$corpus" 1 300 "$seed" zz-long
mapfile -t pdfs < <(ls "$corpus"/*.pdf)

failures=0
fail() { echo "soak: FAILED: $*"; failures=$((failures + 1)); }

RANDOM=$seed
start=$(date +%s.%N)
TMPDIR=$work/tmp "$count" --tsv --per-file "${pdfs[@]}" > "$work/soak.tsv" 2> "$work/soak.err" &
pid=$!
kills=0
: > "$work/converters"
while kill -0 "$pid" 2> /dev/null; do
  sleep "0.$((RANDOM % 4 + 1))"
  # The converters only: a child of another name is one not yet started, or the leak
  # checker's own thread at exit in the sanitizer build.
  mapfile -t converters < <(pgrep -P "$pid" -x pdftotext || true)
  [ ${#converters[@]} -gt 0 ] || continue
  printf '%s\n' "${converters[@]}" >> "$work/converters"
  victim=${converters[RANDOM % ${#converters[@]}]}
  kill -KILL "$victim" 2> /dev/null && kills=$((kills + 1))
done
status=0
wait "$pid" || status=$?
seconds=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }')

# What was reported, and the files that were not.
reported=$(grep -c '' "$work/soak.err" || true)
grep -v ': the converter crashed$' "$work/soak.err" > "$work/other-messages" || true
[ ! -s "$work/other-messages" ] || fail "other messages: $(head -3 "$work/other-messages")"
sed -n 's/^tallivorn-count: \(.*\): the converter crashed$/\1/p' "$work/soak.err" | sort > "$work/reported"
[ -z "$(uniq -d "$work/reported")" ] || fail "files reported more than once: $(uniq -d "$work/reported" | head -3)"
[ "$reported" -le "$kills" ] || fail "$reported files reported for $kills converters killed"
[ "$status" -eq 0 ] || fail "exit status $status"

# The files not hit count exactly as they do on their own, in the same order.
mapfile -t kept < <(printf '%s\n' "${pdfs[@]}" | grep -vxF -f "$work/reported" || true)
TMPDIR=$work/reference-tmp "$count" --tsv --per-file "${kept[@]}" > "$work/reference.tsv" 2> "$work/reference.err" || true
[ ! -s "$work/reference.err" ] || fail "the run without kills reported: $(head -3 "$work/reference.err")"
cmp -s "$work/soak.tsv" "$work/reference.tsv" || fail "the counts of the files not hit differ from their own run"

[ -z "$(ls -A "$work/tmp")" ] || fail "left in the temporary folder: $(ls -A "$work/tmp" | head -3)"
while read -r converter; do
  if ps -o args= -p "$converter" 2> /dev/null | grep -q -- '--serve'; then
    fail "converter $converter still runs"
    break
  fi
done < <(sort -u "$work/converters")

echo "soak: $files PDFs of 2 pages and one of 300 pages in ${seconds} s; $kills converters killed;" \
     "$reported files reported, ${#kept[@]} counted exactly; $failures failed checks"
[ "$failures" -eq 0 ]
