#!/usr/bin/env bash
# What --range costs: a run of tallivorn-count over a corpus of PDFs, and a merge of
# partials, each without and with --range (and --per-million), taken by turns with
# bench/alternate.sh. A run with --range counts each file into a tally of its own before it
# joins the others; a merge with it carries every word's files along through its order.
#   [MEASURE=cpu] bench/run-range-cost.sh [CORPUS] [RUNS] [BUILD_DIR]
# CORPUS is a folder of PDFs (default: 100 made by make_pdfs), where the converter does most
# of the work; 100 English-like texts of 1 MiB each (--text) show the counting alone. The
# merge's partials are made by make_partials (8 partials, 2 million distinct words, each in
# 2 of them), with files.
set -euo pipefail
here=$(dirname "$0")
build=${3:-build}
runs=${2:-11}
work=${BENCH_DIR:-$build/bench/out}
mkdir -p "$work"
corpus=${1:-$work/range-corpus}
[ -d "$corpus" ] || "$build/bench/make_pdfs" "$corpus" 100 20
count=$(realpath "$build/bin/tallivorn-count")
parts=$work/range-partials
texts=$work/range-texts
if [ ! -s "$texts/t100.txt" ]; then
  mkdir -p "$texts"
  for i in $(seq 1 100); do "$build/bench/make_text" 1 "$texts/t$i.txt" "$i"; done
fi
[ -s "$parts/8.part" ] || { mkdir -p "$parts" && "$build/bench/make_partials" "$parts" 8 2000000 2 11 1; }
cat "$corpus"/*.pdf "$texts"/*.txt "$parts"/*.part > /dev/null
export MEASURE=${MEASURE:-cpu}
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
echo "run: $(ls "$corpus"/*.pdf | wc -l) PDFs ($(du -sh "$corpus" | cut -f1)), combined"
"$here/alternate.sh" "$runs" "'$count' --tsv '$corpus'/*.pdf" "'$count' --tsv --range '$corpus'/*.pdf"
"$here/alternate.sh" "$runs" "'$count' --tsv '$corpus'/*.pdf" "'$count' --tsv --range --per-million '$corpus'/*.pdf"
echo "texts: 100 of 1 MiB, --text, combined"
"$here/alternate.sh" "$runs" "'$count' --tsv --text '$texts'/*.txt" "'$count' --tsv --text --range '$texts'/*.txt"
echo "merge: $(ls "$parts"/*.part | wc -l) partials ($(du -sh "$parts" | cut -f1))"
"$here/alternate.sh" "$runs" "'$count' --merge --tsv '$parts'/*.part" "'$count' --merge --tsv --range '$parts'/*.part"
"$here/alternate.sh" "$runs" "'$count' --merge --tsv '$parts'/*.part" \
  "'$count' --merge --tsv --range --per-million '$parts'/*.part"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
