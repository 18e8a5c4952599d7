#!/usr/bin/env bash
# Times Save Results As Excel File: 100,000 ticked rows into a new Calc document (starting the
# office, and with the office already running, as later exports find it), and 100,000 and
# 1,000,000 rows into an .xlsx workbook.
#   bench/run-sheet-export.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
work=${BENCH_DIR:-$build/bench/out}
mkdir -p "$work"
export_sheet="$build/bench/export_sheet"
export TALLIVORN_CALC_HELPER="$build/bin/tallivorn-calc"

hyperfine --warmup 1 --runs 5 --export-markdown "$work/sheet-export-xlsx.md" \
  -n "xlsx 100,000 rows" "'$export_sheet' xlsx 100000 '$work/100k.xlsx'" \
  -n "xlsx 1,000,000 rows" "'$export_sheet' xlsx 1000000 '$work/1m.xlsx'"
/usr/bin/time -f "xlsx 1,000,000 rows: peak resident size %M KiB" \
  "$export_sheet" xlsx 1000000 "$work/1m.xlsx"
ls -l "$work/100k.xlsx" "$work/1m.xlsx"

# A private, headless office; every export reaches it through a pipe of its own.
profile=$(mktemp -d)
office_args=(--headless --invisible "-env:UserInstallation=file://$profile")
# The office outlives the exports; it is ended (its processes found by the profile) between
# the cold starts and at the end.
end_office() {
  pids=$(pgrep -f -- "UserInstallation=file://$profile" || true)
  [ -z "$pids" ] || kill $pids
  sleep 3
}
trap 'end_office; rm -rf "$profile"' EXIT
echo "first start of the office, new profile:"
"$export_sheet" calc 100000 "${office_args[@]}"
end_office
echo "cold start of the office, profile exists:"
"$export_sheet" calc 100000 "${office_args[@]}"
hyperfine --runs 5 --export-markdown "$work/sheet-export-calc.md" \
  -n "calc 100,000 rows, office running" "'$export_sheet' calc 100000 ${office_args[*]}"
