# Sourced by the tests that run tallivorn-count under a cluster engine on this machine:
# skipping, one private temporary folder, daemons started and stopped by the process ids
# recorded here, free ports, the archive of test PDFs and its list, the README's recipes
# and the comparison of a merged table with one plain run.
#
# The caller sets: readme (the README to take the recipes from), make_pdfs (the program
# that writes the test PDFs) and TALLIVORN_COUNT (the program under test).
# TALLIVORN_KEEP_TEST_FOLDER, set, keeps the temporary folder for a look at what failed.

skip() {
  echo "skipped: $*"
  exit 77
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

require_root() {
  [ "$(id -u)" -eq 0 ] || skip "the daemons this test starts need root"
}

require_programs() {
  local program
  for program; do
    command -v "$program" > /dev/null || skip "$program is not installed (scripts/setup installs it)"
  done
}

# --- the temporary folder and the daemons in it ------------------------------------------

work=$(mktemp -d "${TMPDIR:-/tmp}/tallivorn-cluster-XXXXXX")
chmod 755 "$work" # munged wants every folder above its socket open to all users
mkdir "$work/logs"
daemon_pids=()
daemon_names=()

# Starts a daemon in the foreground of a background job and records its process id. It is
# asked to end (SIGTERM) should this script die without its clean-up, killed or not.
start_daemon() {
  local name=$1
  shift
  setpriv --pdeathsig TERM "$@" > "$work/logs/$name.out" 2>&1 &
  daemon_pids+=("$!")
  daemon_names+=("$name")
}

# Whether the process exists and has not ended (a child that ended stays a zombie until
# it is waited for).
running() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2> /dev/null | cut -d' ' -f1) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

# Ends the daemons, newest first: SIGTERM, up to ten seconds to go, then SIGKILL.
stop_daemons() {
  local i pid tries
  for ((i = ${#daemon_pids[@]} - 1; i >= 0; i--)); do
    pid=${daemon_pids[i]}
    kill -TERM "$pid" 2> /dev/null || true
    for ((tries = 0; tries < 100; tries++)); do
      running "$pid" || break
      sleep 0.1
    done
    if running "$pid"; then
      echo "${daemon_names[i]} ($pid) ignored SIGTERM: killed" >&2
      kill -KILL "$pid" 2> /dev/null || true
    fi
    wait "$pid" 2> /dev/null || true
  done
  daemon_pids=()
  daemon_names=()
}

# What the test's own clean-up needs before the daemons go (e.g. cancelling jobs).
before_stop() { :; }

cleanup() {
  local status=$?
  before_stop || true
  stop_daemons
  if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
    local log
    for log in "$work"/logs/*.out; do
      [ -s "$log" ] || continue
      echo "--- last lines of $(basename "$log")" >&2
      tail -n 12 "$log" >&2
    done
  fi
  [ -n "${TALLIVORN_KEEP_TEST_FOLDER:-}" ] || rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# Runs a check every tenth of a second until it succeeds, for at most SECONDS seconds;
# fails naming WHAT when it never does, or when the daemon PID ended meanwhile.
#   wait_until WHAT SECONDS PID COMMAND...
wait_until() {
  local what=$1 seconds=$2 pid=$3 tries
  shift 3
  for ((tries = 0; tries < seconds * 10; tries++)); do
    "$@" > /dev/null 2>&1 && return 0
    running "$pid" || fail "$what: the daemon ended (see its log)"
    sleep 0.1
  done
  fail "$what: not within $seconds s"
}

# Sets the variable NAME to a TCP port that nothing on this machine listens on or uses, and
# that no earlier call gave; below Linux's range of ports for outgoing connections, which
# could take it before the daemon does.
taken_ports=" "
pick_port() {
  local used port local_address tries
  used=" "
  while read -r _ local_address _; do
    used+="$((16#${local_address##*:})) "
  done < <(tail -q -n +2 /proc/net/tcp /proc/net/tcp6 2> /dev/null)
  for ((tries = 0; tries < 200; tries++)); do
    port=$((20000 + RANDOM % 12000))
    if [[ $used != *" $port "* && $taken_ports != *" $port "* ]]; then
      taken_ports+="$port "
      printf -v "$1" '%s' "$port"
      return 0
    fi
  done
  fail "no free TCP port found"
}

# --- the archive -------------------------------------------------------------------------

# Writes the test PDFs into $work/archive and sets `list_text` to the list of their
# absolute paths, one a line: a damaged PDF, one without text, names with a space and an
# accent, and one PDF listed twice.
make_archive() {
  "$make_pdfs" "$work/archive" || fail "cannot write the test PDFs"
  local a=$work/archive
  list_text=$(printf '%s\n' "$a/alpha.pdf" "$a/beta.pdf" "$a/damaged.pdf" "$a/gamma notes.pdf" \
    "$a/alpha.pdf" "$a/résumé.pdf" "$a/blank.pdf" "$a/delta.pdf" "$a/epsilon.pdf")
}

# --- the README's recipes ----------------------------------------------------------------

# Prints the fenced block that follows the line "<!-- NAME -->" in the README.
recipe() {
  local block
  block=$(awk -v marker="<!-- $1 -->" '
    $0 == marker { state = 1; next }
    state == 1 && /^```/ { state = 2; next }
    state == 2 && /^```/ { exit }
    state == 2 { print }' "$readme")
  [ -n "$block" ] || fail "the README has no recipe marked \"<!-- $1 -->\""
  printf '%s\n' "$block"
}

# Prints RECIPE with every occurrence of FROM replaced by TO; fails when FROM is not in it,
# so that a recipe changed in the README cannot silently run unadapted.
#   adapt RECIPE FROM TO
adapt() {
  [[ $1 == *"$2"* ]] || fail "the recipe no longer holds \"$2\""
  printf '%s\n' "${1//"$2"/"$3"}"
}

# --- the results -------------------------------------------------------------------------

# Counts the list in FOLDER in one plain run with OPTIONS, once as TSV and once as the
# aligned table: one.tsv, one.txt, one.err and one.status.
#   plain_run FOLDER OPTIONS...
plain_run() {
  local folder=$1 status
  shift
  status=0
  (cd "$folder" && "$TALLIVORN_COUNT" "$@" --files-from files.txt --tsv > one.tsv 2> one.err) || status=$?
  echo "$status" > "$folder/one.status"
  (cd "$folder" && "$TALLIVORN_COUNT" "$@" --files-from files.txt > one.txt 2> /dev/null) || true
  (cd "$folder" && "$TALLIVORN_COUNT" "$@" --files-from files.txt --summary --tsv > one-summary.tsv 2> /dev/null) || true
}

# Checks FOLDER after a recipe ran there: its table.tsv is byte for byte one run's, and the
# partials merge to one run's aligned table too, with one run's messages and exit status,
# and to its per-file report.
#   expect_same_as_one_run FOLDER
expect_same_as_one_run() {
  local folder=$1 status
  [ -f "$folder/table.tsv" ] || fail "$folder: the merge wrote no table.tsv"
  cmp "$folder/one.tsv" "$folder/table.tsv" \
    || { diff "$folder/one.tsv" "$folder/table.tsv" | head -n 20 >&2; fail "$folder: the merged TSV differs from one run's"; }
  status=0
  (cd "$folder" && "$TALLIVORN_COUNT" --merge parts/*.part > merged.txt 2> merged.err) || status=$?
  cmp "$folder/one.txt" "$folder/merged.txt" \
    || { diff "$folder/one.txt" "$folder/merged.txt" | head -n 20 >&2; fail "$folder: the merged table differs from one run's"; }
  [ "$status" = "$(cat "$folder/one.status")" ] || fail "$folder: the merge exited $status, one run $(cat "$folder/one.status")"
  cmp "$folder/one.err" "$folder/merged.err" \
    || { diff "$folder/one.err" "$folder/merged.err" >&2; fail "$folder: the merge's messages differ from one run's"; }
  grep -q 'damaged.pdf: ' "$folder/one.err" || fail "$folder: one run did not report the damaged PDF"
  grep -q '^Total' "$folder/one-summary.tsv" || fail "$folder: one run printed no per-file report"
  (cd "$folder" && "$TALLIVORN_COUNT" --merge --summary --tsv parts/*.part > merged-summary.tsv 2> /dev/null) || true
  cmp "$folder/one-summary.tsv" "$folder/merged-summary.tsv" \
    || { diff "$folder/one-summary.tsv" "$folder/merged-summary.tsv" | head -n 20 >&2; fail "$folder: the merged report differs from one run's"; }
}

# The lines about single files in FOLDER's one.err, sorted: what the shards together print.
file_lines() {
  grep '^tallivorn-count: ' "$1/one.err" | sort
}
