#!/usr/bin/env bash
# A sanitizer report fails the test whose processes wrote it, also when it comes from a
# program whose stderr is thrown away and whose failure is ignored, as a converter's can be.
# Usage: reports-test.sh RUN-TEST FAULT-PROGRAM
set -uo pipefail
run_test=$1 fault=$2
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
failed=0
for kind in undefined heap leak; do
  folder=$reports/$kind
  output=$(ASAN_OPTIONS="log_path=$folder/report:detect_leaks=1" \
           UBSAN_OPTIONS="log_path=$folder/report:print_stacktrace=1:halt_on_error=1" \
           "$run_test" "$folder" sh -c '"$0" "$1" > /dev/null 2>&1; exit 0' "$fault" "$kind" 2>&1)
  status=$?
  if [ "$status" -eq 0 ]; then
    echo "FAIL: the $kind fault passed unnoticed"
    failed=1
  elif ! grep -q 'Sanitizer' <<< "$output"; then
    echo "FAIL: the $kind fault failed the test without showing the report: $output"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "3 passed, 0 failed"
exit "$failed"
