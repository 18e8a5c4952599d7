#!/usr/bin/env bash
# Runs the README's Slurm recipe on a cluster started on this machine: munged with its own
# key, a controller and two nodes, n1 and n2, on 127.0.0.1, everything in a temporary
# folder. The job array's merged table must be byte for byte one run's, counting all files
# together and per file; and when every shard fails, the recipe must say so although
# `sbatch --wait` exits 0.
# Usage: slurm-test.sh README MAKE-PDFS   (TALLIVORN_COUNT names the program)
set -euo pipefail
readme=$1 make_pdfs=$2
. "$(dirname "$0")/cluster-test-lib.sh"

require_root
require_programs setpriv mungekey munged munge unmunge slurmctld slurmd sbatch sinfo squeue scancel
# slurmd (22.05) sets its cgroup plugin up even with proctrack/linuxproc and task/none, and
# gives up where no cgroup file system is mounted, as in a bare chroot.
case "$(stat -f -c %T /sys/fs/cgroup 2> /dev/null)" in
  cgroup2fs | tmpfs) ;;
  *) skip "slurmd needs a cgroup file system at /sys/fs/cgroup, and none is mounted here" ;;
esac
[ -x "${TALLIVORN_COUNT:-}" ] || fail "TALLIVORN_COUNT names no program"

make_archive

# munged: its key, socket, pid and seed in the temporary folder. It wants a key folder of
# its own user only and a socket folder that everyone may enter.
mkdir -m 700 "$work/munge"
mkdir -m 755 "$work/munge-socket"
socket=$work/munge-socket/socket
mungekey --create --keyfile="$work/munge/munge.key"
start_daemon munged munged --foreground --socket="$socket" --key-file="$work/munge/munge.key" \
  --pid-file="$work/munge-socket/munged.pid" --seed-file="$work/munge/seed" --log-file="$work/logs/munged.log"
munge_pid=${daemon_pids[-1]}
credential_round_trip() { munge --socket="$socket" --no-input | unmunge --socket="$socket"; }
wait_until "munged answering" 10 "$munge_pid" credential_round_trip

# The cluster: nodes of four processors each whatever this machine has (config_overrides),
# so that the recipe's --cpus-per-task=4 fits; one shard at a time on each.
pick_port controller_port
pick_port n1_port
pick_port n2_port
mkdir -p "$work/slurm/state" "$work/slurm/spool-n1" "$work/slurm/spool-n2"
export SLURM_CONF=$work/slurm/slurm.conf
cat > "$SLURM_CONF" << EOF
ClusterName=tallivorn-test
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$controller_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
StateSaveLocation=$work/slurm/state
SlurmdSpoolDir=$work/slurm/spool-%n
SlurmctldPidFile=$work/slurm/slurmctld.pid
SlurmdPidFile=$work/slurm/slurmd-%n.pid
SlurmctldLogFile=$work/logs/slurmctld.log
SlurmdLogFile=$work/logs/slurmd-%n.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SwitchType=switch/none
MpiDefault=none
MailProg=/bin/true
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SlurmdParameters=config_overrides
ReturnToService=2
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
JobCompType=jobcomp/none
NodeName=n1 NodeHostname=localhost NodeAddr=127.0.0.1 Port=$n1_port CPUs=4
NodeName=n2 NodeHostname=localhost NodeAddr=127.0.0.1 Port=$n2_port CPUs=4
PartitionName=test Nodes=n1,n2 Default=YES MaxTime=INFINITE State=UP
EOF

# Jobs still queued or running when the test ends are cancelled before the daemons go.
before_stop() {
  local jobs
  jobs=$(squeue --noheader --format=%i 2> /dev/null) || return 0
  [ -z "$jobs" ] || scancel $jobs 2> /dev/null || true
}

start_daemon slurmctld slurmctld -D -f "$SLURM_CONF"
controller_pid=${daemon_pids[-1]}
start_daemon slurmd-n1 slurmd -D -N n1 -f "$SLURM_CONF"
start_daemon slurmd-n2 slurmd -D -N n2 -f "$SLURM_CONF"
both_nodes_idle() { [ "$(sinfo --noheader --format='%D %T')" = "2 idle" ]; }
wait_until "both nodes idle" 30 "$controller_pid" both_nodes_idle

export PATH="$(dirname "$TALLIVORN_COUNT"):$PATH"
slurm_recipe=$(adapt "$(recipe "slurm recipe")" "N=64" "N=4")

# One run of the recipe in a fresh folder beside the list; its output goes to recipe.out.
#   run_recipe FOLDER RECIPE
run_recipe() {
  mkdir -p "$1"
  (cd "$1" && bash -c "$2" > recipe.out 2>&1) || fail "$1: the recipe failed: $(cat "$1/recipe.out")"
}

for mode in combined per-file; do
  job=$work/$mode
  options=()
  recipe_text=$slurm_recipe
  if [ "$mode" = per-file ]; then
    options=(--per-file)
    recipe_text=$(adapt "$recipe_text" "tallivorn-count --files-from" "tallivorn-count --per-file --files-from")
  fi
  mkdir -p "$job"
  printf '%s\n' "$list_text" > "$job/files.txt"
  run_recipe "$job" "$recipe_text"
  if grep -q 'wrote no partial' "$job/recipe.out"; then fail "$mode: $(cat "$job/recipe.out")"; fi
  for k in 1 2 3 4; do [ -s "$job/parts/$k.part" ] || fail "$mode: shard $k left no partial"; done
  plain_run "$job" "${options[@]}"
  expect_same_as_one_run "$job"
  cmp "$job/one.err" "$job/parts/merge.log" \
    || fail "$mode: the merge job's messages are not one run's: $(cat "$job/parts/merge.log")"
  diff <(file_lines "$job") <(cat "$job"/parts/[1-4].log | sort) >&2 \
    || fail "$mode: the shards' logs do not hold one run's lines about single files"
  echo "$mode: the merged job array's table is one run's"
done

for node in n1 n2; do
  grep -q "Launching batch job" "$work/logs/slurmd-$node.log" || fail "node $node ran no job"
done

# No list: every shard fails, the merge job is cancelled, and only the recipe's own check
# tells, for sbatch --wait may exit 0 all the same.
job=$work/no-list
run_recipe "$job" "$slurm_recipe"
for k in 1 2 3 4; do
  grep -q "shard $k wrote no partial" "$job/recipe.out" || fail "no list: shard $k not reported: $(cat "$job/recipe.out")"
done
[ ! -e "$job/table.tsv" ] || fail "no list: a merge ran and wrote table.tsv"
echo "no list: every missing partial is reported"
echo "3 passed, 0 failed"
