#!/usr/bin/env bash
# Times `tallivorn-count --text --contexts WORD` on an English-like text of some 25,000 pages
# (88 MB, a form feed every 50 lines): the time from the command to its first row and to its
# last, for the most frequent word ("the", over a million times) in both modes of word, and
# what the texts of such a run take on disk. contexts_benchmark measures the engine and the
# window on the same kind of text.
#   [PDF_FOLDER=FOLDER] bench/run-contexts.sh [SIZE_MB] [WORD] [BUILD_DIR]
# With PDF_FOLDER, the PDFs of that folder (make_pdfs FOLDER 250 100 makes 25,000 pages) too.
set -euo pipefail
size_mb=${1:-88}
word=${2:-the}
build=${3:-build}
work=${BENCH_DIR:-$build/bench/out}
mkdir -p "$work"
count="$build/bin/tallivorn-count"
text=$work/english-$size_mb.txt
[ -s "$text" ] || "$build/bench/make_text" "$size_mb" "$text"
cat "$text" > /dev/null # into the page cache
pages=$(( $(tr -cd '\f' < "$text" | wc -c) + 1 ))
echo "$(basename "$text"): $(( $(stat -c %s "$text") / 1000000 )) MB, $pages pages"

milliseconds() { echo $(( $(date +%s%N) / 1000000 )); }
for mode in "" --unicode; do
  start=$(milliseconds)
  "$count" --text $mode --contexts "$word" "$text" | {
    IFS= read -r _header
    IFS= read -r _first
    first=$(( $(milliseconds) - start ))
    rows=$(( $(wc -l) + 1 ))
    echo "  --contexts $word ${mode:-(letters)}: first row after $first ms, all $rows after $(( $(milliseconds) - start )) ms"
  }
done

# The same from PDFs: FILES documents of PAGES pages (make_pdfs), converted and counted first.
if [ -n "${PDF_FOLDER:-}" ]; then
  pdfs=("$PDF_FOLDER"/*.pdf)
  echo "$PDF_FOLDER: ${#pdfs[@]} PDFs"
  start=$(milliseconds)
  "$count" --contexts "$word" "${pdfs[@]}" | {
    IFS= read -r _header
    IFS= read -r _first
    first=$(( $(milliseconds) - start ))
    rows=$(( $(wc -l) + 1 ))
    echo "  --contexts $word: first row after $first ms, all $rows after $(( $(milliseconds) - start )) ms"
  }
fi
