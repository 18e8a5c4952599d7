#!/usr/bin/env bash
# How well OCR gives the words of a page: the word table of tallivorn-count --ocr over the
# image-only PDFs of make-ocr-corpus.sh against the table of the same pages' text layer.
#   recall    = sum over words of min(ocr, text) / sum of text counts
#   precision = sum over words of min(ocr, text) / sum of ocr counts
# for the whole corpus and for each document, then the words most often missed and most
# often read wrongly, which tell what kind of error costs the most.
#   bench/run-ocr-accuracy.sh CORPUS_DIR [BUILD_DIR]
# CORPUS_DIR is make-ocr-corpus.sh's OUT (text/ and image/ of the same names). The program is
# taken from BUILD_DIR/bin (default build/bin), or BIN_DIR if set; LANGUAGES defaults to eng.
# TOP sets how many words each list shows (default 15).
set -euo pipefail
corpus=${1:?usage: $0 CORPUS_DIR [BUILD_DIR]}
build=${2:-build}
bin=${BIN_DIR:-$build/bin}
count="$bin/tallivorn-count"
"$count" --help | grep -q -- '--ocr ' || { echo "$count has no --ocr" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The per-file table, as "NAME<TAB>word<TAB>count" rows.
table() {
  "$count" --tsv --per-file "$@" | awk -F'\t' '
    started { n = split($1, p, "/"); sub(/\.pdf$/, "", p[n]); print p[n] "\t" $2 "\t" $3 }
    $0 == "Filename\tWords\tCount" { started = 1 }'
}
table "$corpus"/text/*.pdf > "$scratch/text"
table --ocr --ocr-languages "${LANGUAGES:-eng}" "$corpus"/image/*.pdf > "$scratch/ocr"
awk -F'\t' -v top="${TOP:-15}" '
  FNR == NR { ref[$1 SUBSEP $2] = $3; docs[$1] = 1; next }
  { ocr[$1 SUBSEP $2] = $3; docs[$1] = 1 }
  END {
    for (k in ref) { split(k, d, SUBSEP); r = ref[k]; o = (k in ocr) ? ocr[k] : 0
      both[d[1]] += (o < r) ? o : r; refs[d[1]] += r
      if (r > o) missed[d[2]] += r - o }
    for (k in ocr) { split(k, d, SUBSEP); o = ocr[k]; r = (k in ref) ? ref[k] : 0
      ocrs[d[1]] += o
      if (o > r) extra[d[2]] += o - r }
    printf "%-20s %8s %8s %8s %7s %9s\n", "document", "text", "ocr", "both", "recall", "precision"
    for (doc in docs) {
      printf "%-20s %8d %8d %8d %6.2f%% %8.2f%%\n", doc, refs[doc], ocrs[doc], both[doc],
        100 * both[doc] / refs[doc], 100 * both[doc] / ocrs[doc] | "sort"
      tr += refs[doc]; to += ocrs[doc]; tb += both[doc] }
    close("sort")
    printf "%-20s %8d %8d %8d %6.2f%% %8.2f%%\n", "all", tr, to, tb, 100 * tb / tr, 100 * tb / to
    print "most missed (text count - ocr count):"
    for (w in missed) print "  " missed[w] "\t" w | "sort -k1,1nr -k2 | head -" top; close("sort -k1,1nr -k2 | head -" top)
    print "most read in excess (ocr count - text count):"
    for (w in extra) print "  " extra[w] "\t" w | "sort -k1,1nr -k2 | head -" top; close("sort -k1,1nr -k2 | head -" top)
  }' "$scratch/text" "$scratch/ocr"
