#!/usr/bin/env bash
# How far the two text engines agree on real PDFs with the default word: runs
# `tallivorn-count --per-file --tsv` once with --engine poppler and once with --engine mupdf
# and compares the word tables. With p_w and m_w the occurrences of word w that poppler and
# MuPDF find, the share both find is  sum_w min(p_w, m_w) / sum_w p_w  (of poppler's words)
# and  / sum_w m_w  (of MuPDF's); the goal is at least 99 %. Printed: both shares over the
# whole list (the tables summed over the files), the files that agree least, and the words
# each engine finds most more often than the other: where they read the text differently.
#
#   bench/run-engine-agreement.sh DIR [BUILD_DIR]
#       DIR: the PDFs are every *.pdf under it.
# Environment: COUNT (default BUILD_DIR/bin/tallivorn-count, BUILD_DIR default build);
# WORST (how many files and words to list, default 10); TEXTS (a folder: the two converters'
# texts of the files that agree least are written there, NAME.poppler.txt and
# NAME.mupdf.txt, to compare by eye; the converters are those beside COUNT, or
# POPPLER_CONVERTER and MUPDF_CONVERTER).
set -euo pipefail  # the lists are cut with awk, not head, which would make sort fail on a broken pipe
dir=$1
build=${2:-build}
count=${COUNT:-$build/bin/tallivorn-count}
worst=${WORST:-10}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

find "$dir" -name '*.pdf' -type f -print0 | sort -z > "$scratch/files"
echo "corpus: $(tr -cd '\0' < "$scratch/files" | wc -c) PDFs under $dir"
for engine in poppler mupdf; do
  # The rows after the header "Filename<TAB>Words<TAB>Count": file, word, count.
  "$count" --engine "$engine" --per-file --tsv --files-from "$scratch/files" --null 2> /dev/null \
    | awk -F'\t' 'body { print } $1 == "Filename" && $2 == "Words" { body = 1 }' > "$scratch/$engine"
  [ -s "$scratch/$engine" ] || { echo "no word table from --engine $engine" >&2; exit 1; }
done

# Per file and overall: sums of p, m and min(p, m); per word: the totals over the files.
awk -F'\t' -v out="$scratch" '
  FNR == 1 { side = (FILENAME ~ /poppler$/) ? "p" : "m" }
  { key = $1 SUBSEP $2; n[side, key] += $3; keys[key] = 1; files[$1] = 1
    word[side, $2] += $3; words[$2] = 1 }
  END {
    for (k in keys) {
      split(k, fw, SUBSEP); p = n["p", k] + 0; m = n["m", k] + 0
      fp[fw[1]] += p; fm[fw[1]] += m; fb[fw[1]] += (p < m) ? p : m
    }
    for (f in files)
      printf "%.4f\t%.4f\t%d\t%d\t%s\n", fp[f] ? fb[f] / fp[f] : 1, fm[f] ? fb[f] / fm[f] : 1, fp[f], fm[f], f > (out "/per-file")
    for (w in words) {
      p = word["p", w] + 0; m = word["m", w] + 0
      tp += p; tm += m; tb += (p < m) ? p : m
      printf "%d\t%d\t%d\t%s\n", (p > m) ? p - m : m - p, p, m, w > (out "/per-word")
    }
    printf "overall: poppler %d words, MuPDF %d; both find %d: %.2f %% of poppler'"'"'s, %.2f %% of MuPDF'"'"'s (goal >= 99 %%)\n", tp, tm, tb, 100 * tb / tp, 100 * tb / tm
  }' "$scratch/poppler" "$scratch/mupdf"

below=$(awk -F'\t' '$1 < 0.99 || $2 < 0.99' "$scratch/per-file" | wc -l)
echo "per file: $below of the $(wc -l < "$scratch/per-file") files with words below 99 % on either side"
echo "files that agree least (share of poppler's words, of MuPDF's, poppler's and MuPDF's words):"
awk -F'\t' '{ s = ($1 < $2) ? $1 : $2; print s "\t" $0 }' "$scratch/per-file" | sort -g | awk -v n="$worst" 'NR <= n' \
  | awk -F'\t' '{ printf "  %6.2f %%  %6.2f %%  %8d  %8d  %s\n", 100 * $2, 100 * $3, $4, $5, $6 }'
for more in poppler MuPDF; do
  echo "words $more finds most more often (poppler, MuPDF):"
  awk -F'\t' -v more="$more" '{ print (more == "poppler" ? $2 - $3 : $3 - $2) "\t" $0 }' "$scratch/per-word" \
    | sort -t$'\t' -k1,1nr | awk -v n="$worst" 'NR <= n' | awk -F'\t' '{ printf "  %-24s %8d %8d\n", $5, $3, $4 }'
done

if [ -n "${TEXTS:-}" ]; then
  bin=$(dirname "$count")
  mkdir -p "$TEXTS"
  awk -F'\t' '{ s = ($1 < $2) ? $1 : $2; print s "\t" $5 }' "$scratch/per-file" | sort -g | awk -v n="$worst" 'NR <= n' | cut -f2 \
    | while IFS= read -r f; do
        name=$(basename "$f" .pdf)
        "${POPPLER_CONVERTER:-$bin/pdftotext}" "$f" "$TEXTS/$name.poppler.txt" || true
        "${MUPDF_CONVERTER:-$bin/pdftotext-mupdf}" "$f" "$TEXTS/$name.mupdf.txt" || true
      done
  echo "texts of those files: $TEXTS"
fi
