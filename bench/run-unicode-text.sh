#!/usr/bin/env bash
# Times words in every language, `tallivorn-count --text --unicode --tsv`, beside today's
# words (`tallivorn-count --text --tsv`) and `wc -w`, on a ~200 MB English-like text and a
# ~50 MB Chinese one, and prints each command's throughput in MB/s (hyperfine's mean), by the
# wall clock and by the processor time.
#   bench/run-unicode-text.sh [ENGLISH_MB] [CHINESE_MB] [BUILD_DIR]
set -euo pipefail
english_mb=${1:-200}
chinese_mb=${2:-50}
build=${3:-build}
work=${BENCH_DIR:-$build/bench/out}
mkdir -p "$work"
count="$build/bin/tallivorn-count"
english=$work/english-$english_mb.txt
chinese=$work/chinese-$chinese_mb.txt
[ -s "$english" ] || "$build/bench/make_text" "$english_mb" "$english"
[ -s "$chinese" ] || "$build/bench/make_text" --chinese "$chinese_mb" "$chinese"

# Exit status 1 only says that no word was found, as today's words find none in Chinese.
for text in "$english" "$chinese"; do
  name=$(basename "$text" .txt)
  cat "$text" > /dev/null # into the page cache, for every contestant alike
  json=$work/unicode-$name.json
  hyperfine --warmup 1 --runs "${RUNS:-3}" --export-json "$json" \
    -n "tallivorn-count --text --unicode --tsv" "'$count' --text --unicode --tsv '$text' > /dev/null" \
    -n "tallivorn-count --text --tsv" "'$count' --text --tsv '$text' > /dev/null || [ \$? = 1 ]" \
    -n "wc -w (UTF-8 locale)" "LC_ALL=C.UTF-8 wc -w '$text'" > /dev/null
  bytes=$(stat -c %s "$text")
  echo "$name: $(( bytes / 1000000 )) MB"
  # MB/s from each command's mean time.
  python3 - "$json" "$bytes" << 'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
size = int(sys.argv[2])
# The processor time too: on a shared machine it varies less than the wall time.
for r in results:
    cpu = r['user'] + r['system']
    print(f"  {r['command']:<40} {r['mean']:7.2f} s  {size / r['mean'] / 1e6:7.1f} MB/s"
          f"   cpu {cpu:6.2f} s  {size / cpu / 1e6:7.1f} MB/s")
PY
done
