#!/usr/bin/env bash
# Times a whole `tallivorn-count` run over a corpus of PDFs against poppler's own pdftotext
# converting the same files one after another, and reports the count's peak resident size.
#   bench/run-corpus-vs-pdftotext.sh [FILES] [PAGES] [BUILD_DIR]
set -euo pipefail
files=${1:-200}
pages=${2:-125}
build=${3:-build}
work=${BENCH_DIR:-$build/bench/out}
corpus=$work/corpus-$files-$pages
[ -d "$corpus" ] || "$build/bench/make_pdfs" "$corpus" "$files" "$pages"
count="$build/bin/tallivorn-count"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "corpus: $files PDFs of $pages pages ($(( files * pages )) pages, $(du -sh "$corpus" | cut -f1))"
hyperfine --warmup 1 --runs 3 --export-markdown "$work/corpus-vs-pdftotext.md" \
  -n "poppler pdftotext, one file after another" \
  "for f in '$corpus'/*.pdf; do /usr/bin/pdftotext -enc UTF-8 \"\$f\" '$scratch/out.txt'; done" \
  -n "tallivorn-count (combined)" "'$count' --tsv '$corpus'/*.pdf > /dev/null" \
  -n "tallivorn-count --per-file" "'$count' --tsv --per-file '$corpus'/*.pdf > /dev/null"
/usr/bin/time -f "tallivorn-count peak resident size: %M KiB" "$count" --tsv "$corpus"/*.pdf > /dev/null
largest=0
for f in "$corpus"/*.pdf; do
  /usr/bin/pdftotext -enc UTF-8 "$f" "$scratch/one.txt"
  s=$(stat -c %s "$scratch/one.txt"); [ "$s" -gt "$largest" ] && largest=$s
done
echo "largest single text: $(( largest / 1024 )) KiB"
