#!/usr/bin/env bash
# Makes the OCR benchmarks' corpus from real text PDFs: for each line of SELECTION (a PDF
# under ROOT and its pages), OUT/text/NAME.pdf holds those pages as they are (qpdf) and
# OUT/image/NAME.pdf the same pages rendered at 300 dpi in grey and joined again without
# loss (img2pdf), with no text layer. The two compare the OCR with the text it replaces.
#   bench/make-ocr-corpus.sh ROOT [SELECTION] OUT
# ROOT is where the documentation packages were unpacked, e.g.
#   apt-get download texlive-latex-recommended-doc octave-doc gnuplot-doc
#   for d in *.deb; do dpkg-deb -x "$d" ROOT; done
# SELECTION defaults to bench/ocr-pages.txt.
set -euo pipefail
here=$(dirname "$0")
if [ $# -eq 2 ]; then root=$1 selection=$here/ocr-pages.txt out=$2
elif [ $# -eq 3 ]; then root=$1 selection=$2 out=$3
else echo "usage: $0 ROOT [SELECTION] OUT" >&2; exit 2; fi
for tool in pdftoppm qpdf img2pdf; do
  command -v "$tool" > /dev/null || { echo "$tool is missing: apt-get install poppler-utils qpdf img2pdf" >&2; exit 1; }
done
mkdir -p "$out/text" "$out/image"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
grep -v '^#' "$selection" | while read -r pdf pages; do
  [ -n "$pdf" ] || continue
  name=$(basename "$pdf" .pdf)
  qpdf --empty --pages "$root/$pdf" "$pages" -- "$out/text/$name.pdf"
  rm -f "$scratch"/*
  for p in ${pages//,/ }; do
    # PGM, not PNG: poppler 22 writes -gray PNGs as RGB. Its PGM carries no resolution, so
    # img2pdf is told it, which keeps the page size of the original.
    pdftoppm -r 300 -gray -f "$p" -l "$p" -singlefile "$root/$pdf" "$scratch/$(printf %05d "$p")"
  done
  img2pdf -s 300dpix300dpi -o "$out/image/$name.pdf" "$scratch"/*.pgm
  echo "$name: $(tr ',' '\n' <<< "$pages" | wc -l) pages"
done
