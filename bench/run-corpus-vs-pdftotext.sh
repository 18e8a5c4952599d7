#!/usr/bin/env bash
# Times whole `tallivorn-count` runs over PDFs against poppler's own pdftotext converting the
# same files one after another, side by side in one hyperfine run.
#
#   bench/run-corpus-vs-pdftotext.sh [FILES] [PAGES] [BUILD_DIR]
#       FILES PDFs of PAGES pages each; also reports the count's peak resident size.
#   bench/run-corpus-vs-pdftotext.sh --mixed [SMALL] [PAGES] [BIG_PAGES] [BUILD_DIR]
#       SMALL PDFs of PAGES pages and one of BIG_PAGES pages listed last (the case where one
#       converter per file leaves the other processors idle at the end), then that long PDF
#       alone.
#
# RUNS sets hyperfine's repetitions (default 3 for equal files, 5 for the mixed set). The
# load average is printed before and after: other work on the machine spoils the figures.
set -euo pipefail
mixed=false
if [ "${1:-}" = "--mixed" ]; then
  mixed=true
  shift
  small=${1:-60}
  pages=${2:-35}
  big=${3:-1500}
  build=${4:-build}
else
  files=${1:-200}
  pages=${2:-125}
  build=${3:-build}
fi
work=${BENCH_DIR:-$build/bench/out}
count="$build/bin/tallivorn-count"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
poppler_each() { echo "for f in $*; do /usr/bin/pdftotext -enc UTF-8 \"\$f\" '$scratch/out.txt'; done"; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
if $mixed; then
  corpus=$work/mixed-$small-$pages-$big
  if [ ! -d "$corpus" ]; then
    "$build/bench/make_pdfs" "$corpus" "$small" "$pages" 7 doc
    "$build/bench/make_pdfs" "$corpus" 1 "$big" 11 zz-long  # sorts last
  fi
  long=$(ls "$corpus"/zz-long*.pdf)
  echo "corpus: $small PDFs of $pages pages, then one of $big pages ($(du -sh "$corpus" | cut -f1))"
  hyperfine --warmup 1 --runs "${RUNS:-5}" --export-markdown "$work/mixed-vs-pdftotext.md" \
    -n "poppler pdftotext, one file after another" "$(poppler_each "'$corpus'/*.pdf")" \
    -n "tallivorn-count (combined)" "'$count' --tsv '$corpus'/*.pdf > /dev/null" \
    -n "tallivorn-count --per-file" "'$count' --tsv --per-file '$corpus'/*.pdf > /dev/null"
  hyperfine --warmup 1 --runs "${RUNS:-5}" --export-markdown "$work/long-vs-pdftotext.md" \
    -n "poppler pdftotext, $big pages" "$(poppler_each "'$long'")" \
    -n "tallivorn-count, $big pages" "'$count' --tsv '$long' > /dev/null"
else
  corpus=$work/corpus-$files-$pages
  [ -d "$corpus" ] || "$build/bench/make_pdfs" "$corpus" "$files" "$pages"
  echo "corpus: $files PDFs of $pages pages ($(( files * pages )) pages, $(du -sh "$corpus" | cut -f1))"
  hyperfine --warmup 1 --runs "${RUNS:-3}" --export-markdown "$work/corpus-vs-pdftotext.md" \
    -n "poppler pdftotext, one file after another" "$(poppler_each "'$corpus'/*.pdf")" \
    -n "tallivorn-count (combined)" "'$count' --tsv '$corpus'/*.pdf > /dev/null" \
    -n "tallivorn-count --per-file" "'$count' --tsv --per-file '$corpus'/*.pdf > /dev/null"
  /usr/bin/time -f "tallivorn-count peak resident size: %M KiB" "$count" --tsv "$corpus"/*.pdf > /dev/null
  largest=0
  for f in "$corpus"/*.pdf; do
    /usr/bin/pdftotext -enc UTF-8 "$f" "$scratch/one.txt"
    s=$(stat -c %s "$scratch/one.txt"); [ "$s" -gt "$largest" ] && largest=$s
  done
  echo "largest single text: $(( largest / 1024 )) KiB"
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
