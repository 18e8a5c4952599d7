#!/usr/bin/env bash
# Runs one test of the sanitizer build and fails it when any process it started, itself
# included, left a sanitizer report in REPORT-FOLDER (see tallivorn_add_test): the processes
# whose stderr nobody shows report there too.
# Usage: run-test.sh REPORT-FOLDER COMMAND [ARGUMENT...]
set -uo pipefail
reports=$1
shift
rm -rf "$reports"
mkdir -p "$reports"
# Some tests run the programs as another user, who must be able to report as well.
chmod 1777 "$reports"

"$@"
status=$?

shopt -s nullglob
found=("$reports"/*)
if [ ${#found[@]} -gt 0 ]; then
  for report in "${found[@]}"; do
    echo "==== sanitizer report ${report##*/}"
    cat "$report"
  done >&2
  echo "FAILED: ${#found[@]} sanitizer report(s) from the processes of this test" >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
