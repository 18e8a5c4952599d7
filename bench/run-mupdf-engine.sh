#!/usr/bin/env bash
# Times a whole `tallivorn-count --engine mupdf --tsv` run over real PDFs against
#   (a) poppler's own pdftotext (poppler-utils) converting the same files one after another
#       (goal: the count takes at most 0.2 of its time), and
#   (b) bench/pymupdf_count.py, which reads every page's text with PyMuPDF and counts the
#       words as our default word on one processor (goal: at most 0.5 of its time);
# and `tallivorn-count --engine poppler --tsv` for reference. Each run is timed by
# /usr/bin/time (wall time, and user and system time of the command and its children); the
# four commands are run by turns, RUNS times each (default 3), as in bench/alternate.sh, so
# that a drift in the machine's speed touches all of them alike; the medians are printed.
# The goals are in wall time. The load average is printed before and after: other work on
# the machine spoils the figures.
#
#   bench/run-mupdf-engine.sh DIR [BUILD_DIR]
#       DIR: the PDFs are every *.pdf under it (e.g. Debian's documentation packages
#       texlive-latex-recommended-doc, octave-doc and gnuplot-doc unpacked there).
# Environment: RUNS; COUNT (the tallivorn-count to run, default BUILD_DIR/bin/tallivorn-count,
# BUILD_DIR default build); PDFTOTEXT (default /usr/bin/pdftotext); PYTHON (a Python with
# PyMuPDF, default python3; Debian: python3-fitz).
set -euo pipefail
dir=$1
build=${2:-build}
count=${COUNT:-$build/bin/tallivorn-count}
pdftotext=${PDFTOTEXT:-/usr/bin/pdftotext}
python=${PYTHON:-python3}
runs=${RUNS:-3}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mapfile -d '' pdfs < <(find "$dir" -name '*.pdf' -type f -print0 | sort -z)
[ "${#pdfs[@]}" -gt 0 ] || { echo "no PDFs under $dir" >&2; exit 1; }
pages=0
for f in "${pdfs[@]}"; do
  p=$(pdfinfo "$f" 2> /dev/null | awk '/^Pages:/ { print $2 }')
  pages=$((pages + ${p:-0}))
done
echo "corpus: ${#pdfs[@]} PDFs, $pages pages ($(du -sh "$dir" | cut -f1))"
"$python" -c 'import fitz; print("PyMuPDF", fitz.VersionBind, "on MuPDF", fitz.VersionFitz)'
echo "poppler: $("$pdftotext" -v 2>&1 | head -1)"

mupdf() { "$count" --engine mupdf --tsv "${pdfs[@]}"; }
pdftotext_each() { for f in "${pdfs[@]}"; do "$pdftotext" "$f" -; done; }
pymupdf() { "$python" "$here/pymupdf_count.py" "${pdfs[@]}"; }
poppler() { "$count" --engine poppler --tsv "${pdfs[@]}"; }
sides=(mupdf pdftotext_each pymupdf poppler)
declare -A label=(
  [mupdf]="tallivorn-count --engine mupdf --tsv"
  [pdftotext_each]="poppler's pdftotext, one file after another"
  [pymupdf]="bench/pymupdf_count.py (PyMuPDF, one processor)"
  [poppler]="tallivorn-count --engine poppler --tsv (reference)"
)

now() { date +%s.%N; }
# One run of side $1: appends "SIDE WALL CPU" to the times; the subshell's "times" gives its
# children's user and system time to the millisecond.
measure() {
  local start end cpu
  start=$(now)
  cpu=$( ("$1" > /dev/null 2>&1; times) | tail -1 | tr 'ms' '  ' | awk '{ print $1 * 60 + $2 + $3 * 60 + $4 }')
  end=$(now)
  echo "$1 $(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }') $cpu" >> "$scratch/times"
}
median() {  # side, column (2 wall, 3 processor)
  awk -v side="$1" -v col="$2" '$1 == side { print $col }' "$scratch/times" | sort -g \
    | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
for side in "${sides[@]}"; do "$side" > /dev/null 2>&1; done  # warm-up: the files in the page cache
for ((i = 0; i < runs; i++)); do
  for side in "${sides[@]}"; do measure "$side"; done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "medians of $runs runs (wall s, processor s = user + system, children included):"
for side in "${sides[@]}"; do
  printf '  %-52s wall %7.2f  cpu %7.2f\n' "${label[$side]}" "$(median "$side" 2)" "$(median "$side" 3)"
done
ratio() { awk -v a="$(median mupdf "$2")" -v b="$(median "$1" "$2")" 'BEGIN { printf "%.3f", a / b }'; }
echo "mupdf / pdftotext one after another: wall $(ratio pdftotext_each 2) (goal <= 0.2), cpu $(ratio pdftotext_each 3)"
echo "mupdf / pymupdf_count.py:            wall $(ratio pymupdf 2) (goal <= 0.5), cpu $(ratio pymupdf 3)"
echo "mupdf / poppler engine:              wall $(ratio poppler 2), cpu $(ratio poppler 3)"
