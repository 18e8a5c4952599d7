#!/usr/bin/env bash
# OCR speed in pages per second over image-only PDFs (made by make-ocr-corpus.sh), ours
# against the usual ways of reading scans with the same Tesseract and language:
#   ours        tallivorn-count --ocr --tsv FILES: one converter per processor, each one
#               Tesseract on one thread
#   converters  our converter alone, each file's pages in halves, one converter per
#               processor (what the count would do at best, without the count)
#   tesseract   pdftoppm -r 300 -gray piped into the tesseract program, page after page as a
#               shell loop does it, with Tesseract's default threads (OpenMP)
#   tesseract1  the same with OMP_THREAD_LIMIT=1
#   ocrmypdf    ocrmypdf --sidecar, one file after another, its default jobs (one per
#               processor) and output (PDF/A)
#   ocrmypdf-pdf  the same writing a plain PDF without optimizing it (--output-type pdf
#               --optimize 0), closer to reading the text alone
# The sides run by turns, A B C A B C ..., RUNS times each (default 3), so that a machine
# whose speed drifts hits them all; each run's wall and processor time (user and system,
# children included) is taken, and their medians printed with the ratio ours/theirs.
#   [SIDES='ours tesseract ocrmypdf'] bench/run-ocr-speed.sh IMAGE_DIR [RUNS] [BUILD_DIR]
# The programs are taken from BUILD_DIR/bin (default build/bin), or BIN_DIR if set.
# LANGUAGES (default eng) is given to every side.
set -euo pipefail
dir=${1:?usage: $0 IMAGE_DIR [RUNS] [BUILD_DIR]}
runs=${2:-3}
build=${3:-build}
bin=$(realpath "${BIN_DIR:-$build/bin}")
lang=${LANGUAGES:-eng}
read -r -a sides <<< "${SIDES:-ours tesseract ocrmypdf}"
need() { command -v "$1" > /dev/null || { echo "$1 is missing: apt-get install $2" >&2; exit 1; }; }
need pdftoppm poppler-utils
need pdfinfo poppler-utils
need /usr/bin/time time
for side in "${sides[@]}"; do
  case $side in
    tesseract*) need tesseract "tesseract-ocr tesseract-ocr-${lang%%+*}" ;;
    ocrmypdf*) need ocrmypdf ocrmypdf ;;
  esac
done
"$bin/tallivorn-count" --help | grep -q -- '--ocr ' || { echo "$bin/tallivorn-count has no --ocr" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
files=("$dir"/*.pdf)
pages=0
for f in "${files[@]}"; do pages=$(( pages + $(pdfinfo "$f" | awk '/^Pages:/ { print $2 }') )); done
q() { printf '%q ' "$@"; }
quoted=$(q "${files[@]}")

# Theirs run with Tesseract's own thread settings, whatever this shell has.
theirs="env -u OMP_THREAD_LIMIT"
tesseract_loop() {
  echo "for f in $quoted; do n=\$(pdfinfo \"\$f\" | awk '/^Pages:/ { print \$2 }');" \
    "for ((p = 1; p <= n; p++)); do pdftoppm -r 300 -gray -f \$p -l \$p -singlefile \"\$f\"" \
    "| $1 tesseract stdin stdout -l $lang --dpi 300; done; done"
}
command_of() {
  case $1 in
    ours) echo "$(q "$bin/tallivorn-count") --ocr --ocr-languages $lang --tsv $quoted" ;;
    converters)
      # The same converter the count starts; it would set the thread limit itself.
      echo "for f in $quoted; do n=\$(pdfinfo \"\$f\" | awk '/^Pages:/ { print \$2 }'); h=\$(( (n + 1) / 2 ));" \
        "echo \"\$f 1 \$h\"; [ \$n -gt \$h ] && echo \"\$f \$(( h + 1 )) \$n\"; done" \
        "| xargs -P $(nproc) -n 3 sh -c 'OMP_THREAD_LIMIT=1 $(q "$bin/pdftotext") -ocr $lang -f \"\$2\" -l \"\$3\" \"\$1\" \"\$(mktemp -p $scratch)\"' sh" ;;
    tesseract) tesseract_loop "$theirs" ;;
    tesseract1) tesseract_loop "env OMP_THREAD_LIMIT=1" ;;
    ocrmypdf) echo "for f in $quoted; do $theirs ocrmypdf -q -l $lang --sidecar $scratch/side.txt \"\$f\" $scratch/out.pdf; done" ;;
    ocrmypdf-pdf) echo "for f in $quoted; do $theirs ocrmypdf -q -l $lang --output-type pdf --optimize 0 --sidecar $scratch/side.txt \"\$f\" $scratch/out.pdf; done" ;;
    *) echo "unknown side $1" >&2; exit 2 ;;
  esac
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
echo "corpus: ${#files[@]} image-only PDFs, $pages pages; Tesseract $("$bin/pdftotext" --tesseract-version), $lang; $runs runs each"
cat "${files[@]}" > /dev/null
times=$scratch/times
for ((i = 0; i < runs; i++)); do
  for side in "${sides[@]}"; do
    /usr/bin/time -f "$side %e %U %S" -a -o "$times" bash -c "$(command_of "$side")" > /dev/null
    rm -f "$scratch"/tmp.*
    echo "  run $((i + 1)) $(tail -1 "$times" | awk '{ printf "%s: %.1f s wall, %.1f s processor", $1, $2, $3 + $4 }'); load $(cut -d' ' -f1 /proc/loadavg)"
  done
done
median() {
  awk -v s="$1" -v c="$2" '$1 == s { print (c == "wall") ? $2 : $3 + $4 }' "$times" | sort -g \
    | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ours_wall=$(median "${sides[0]}" wall)
ours_cpu=$(median "${sides[0]}" cpu)
for side in "${sides[@]}"; do
  w=$(median "$side" wall)
  c=$(median "$side" cpu)
  awk -v s="$side" -v w="$w" -v c="$c" -v p="$pages" -v ow="$ours_wall" -v oc="$ours_cpu" -v first="${sides[0]}" 'BEGIN {
    printf "%-13s median %7.1f s wall (%.3f pages/s), %7.1f s processor (%.3f pages per processor second)", s, w, p / w, c, p / c
    if (s != first) printf "; %s/%s: %.3f wall, %.3f processor", first, s, ow / w, oc / c
    printf "\n" }'
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
