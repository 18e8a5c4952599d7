#!/usr/bin/env bash
# What --ocr costs a run that needs no OCR: tallivorn-count --tsv over PDFs that all have a
# text layer on every page, without and with --ocr, taken by turns with bench/alternate.sh,
# in processor time and then in wall time (MEASURES="cpu wall"). With --ocr the count first
# asks the converter for the installed languages; Tesseract is loaded only for a page to read.
#   bench/run-ocr-text-layer-cost.sh CORPUS [RUNS] [BUILD_DIR]
# CORPUS is a folder searched for PDFs, e.g. where make-ocr-corpus.sh's documentation
# packages were unpacked; the files with a page without text, or that cannot be read, are
# left out (--summary tells them), so that no page is read by OCR. RUNS defaults to 7. The
# program is taken from BUILD_DIR/bin (default build/bin), or BIN_DIR if set.
set -euo pipefail
here=$(dirname "$0")
corpus=${1:?usage: $0 CORPUS [RUNS] [BUILD_DIR]}
runs=${2:-7}
build=${3:-build}
count=$(realpath "${BIN_DIR:-$build/bin}/tallivorn-count")
"$count" --help | grep -q -- '--ocr ' || { echo "$count has no --ocr" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
find "$(realpath "$corpus")" -name '*.pdf' -type f | sort > "$scratch/all"
# The summary's columns: File, Pages, Pages without text, Blank pages, Unreadable pages, ...,
# Problem (10th); the total row comes last.
"$count" --summary --tsv --files-from "$scratch/all" \
  | awk -F'\t' 'NR > 1 && $1 != "Total" && $2 > 0 && $3 == "" && $5 == "" && $10 == "" { print $1 }' > "$scratch/list"
pages=$("$count" --summary --tsv --files-from "$scratch/list" | awk -F'\t' '$1 == "Total" { print $2 }')
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
echo "corpus: $(wc -l < "$scratch/list") of $(wc -l < "$scratch/all") PDFs with text on every page, $pages pages"
xargs -d '\n' cat < "$scratch/list" > /dev/null
for measure in ${MEASURES:-cpu wall}; do
  MEASURE=$measure "$here/alternate.sh" "$runs" "'$count' --tsv --files-from '$scratch/list'" \
    "'$count' --tsv --ocr --files-from '$scratch/list'"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
