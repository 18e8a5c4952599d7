#!/usr/bin/env bash
# Runs the README's GNU parallel recipes over ssh to aliases of this machine: an sshd of the
# test's own on 127.0.0.1 with its host key and authorized key in a temporary folder. Shards
# run on host1 and host2, and on broken, where every shard fails and --retries runs it again
# elsewhere. The merged table must be byte for byte one run's: counting all files together
# with the recipe for hosts without a shared file system (the list goes out with --basefile,
# the partials come back with --return), and per file with the one for hosts that share it.
# Usage: parallel-ssh-test.sh README MAKE-PDFS   (TALLIVORN_COUNT names the program)
set -euo pipefail
readme=$1 make_pdfs=$2
. "$(dirname "$0")/cluster-test-lib.sh"

require_root
require_programs setpriv sshd ssh ssh-keygen parallel rsync
[ -x "${TALLIVORN_COUNT:-}" ] || fail "TALLIVORN_COUNT names no program"

make_archive

# The "remote" side: logins land in a home folder of the test, whose PATH finds the
# program, as on hosts where it is installed. sshd runs its forced command through the
# login shell, so the command runs as it would have, from that folder.
ssh_dir=$work/ssh
remote_home=$work/remote-home
mkdir -m 700 "$ssh_dir"
mkdir "$remote_home"
ssh-keygen -q -t ed25519 -N '' -C tallivorn-test-host -f "$ssh_dir/host_key"
ssh-keygen -q -t ed25519 -N '' -C tallivorn-test-user -f "$ssh_dir/user_key"
cp "$ssh_dir/user_key.pub" "$ssh_dir/authorized_keys"
# On broken, a stand-in takes tallivorn-count's place: it notes its arguments and fails,
# as a shard does on a host whose disk is full.
mkdir "$work/broken-bin"
cat > "$work/broken-bin/tallivorn-count" << EOF
#!/bin/sh
echo "\$*" >> "$work/broken-runs"
exit 3
EOF
chmod 755 "$work/broken-bin/tallivorn-count"
pick_port ssh_port
pick_port broken_port
cat > "$ssh_dir/sshd_config" << EOF
ListenAddress 127.0.0.1:$ssh_port
ListenAddress 127.0.0.1:$broken_port
HostKey $ssh_dir/host_key
PidFile $ssh_dir/sshd.pid
AuthorizedKeysFile $ssh_dir/authorized_keys
PermitRootLogin prohibit-password
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PrintMotd no
ForceCommand cd "\$HOME" && eval "\$SSH_ORIGINAL_COMMAND"
Match LocalPort $ssh_port
  SetEnv PATH=$(dirname "$TALLIVORN_COUNT"):/usr/local/bin:/usr/bin:/bin HOME=$remote_home LC_ALL=C.UTF-8
Match LocalPort $broken_port
  SetEnv PATH=$work/broken-bin:/usr/bin:/bin HOME=$remote_home LC_ALL=C.UTF-8
EOF
for port in "$ssh_port" "$broken_port"; do
  echo "[127.0.0.1]:$port $(cut -d' ' -f1,2 "$ssh_dir/host_key.pub")"
done > "$ssh_dir/known_hosts"
# host1, host2 and broken are this machine, through the test's sshd.
cat > "$ssh_dir/config" << EOF
Host host1 host2
  HostName 127.0.0.1
  Port $ssh_port
Host broken
  HostName 127.0.0.1
  Port $broken_port
Host *
  User root
  IdentityFile $ssh_dir/user_key
  IdentitiesOnly yes
  UserKnownHostsFile $ssh_dir/known_hosts
  StrictHostKeyChecking yes
  BatchMode yes
  LogLevel ERROR
EOF

# sshd's privilege separation folder, which the openssh-server package makes at boot.
[ -d /run/sshd ] || mkdir -m 755 /run/sshd
start_daemon sshd "$(command -v sshd)" -D -e -f "$ssh_dir/sshd_config"
sshd_pid=${daemon_pids[-1]}
wait_until "sshd answering" 10 "$sshd_pid" ssh -F "$ssh_dir/config" host1 true
ssh -F "$ssh_dir/config" broken true || fail "sshd does not answer on its second port"

# The submitting side: parallel's own files in a home of the test, its ssh with the test's
# configuration.
export HOME=$work/home PARALLEL_SSH="ssh -F $ssh_dir/config"
mkdir "$HOME"
export PATH="$(dirname "$TALLIVORN_COUNT"):$PATH"

for mode in combined per-file; do
  job=$work/$mode
  options=()
  if [ "$mode" = combined ]; then
    recipe_text=$(recipe "parallel recipe, no shared file system")
  else
    recipe_text=$(recipe "parallel recipe, shared file system")
    options=(--per-file)
    recipe_text=$(adapt "$recipe_text" "tallivorn-count --files-from" "tallivorn-count --per-file --files-from")
  fi
  recipe_text=$(adapt "$recipe_text" "N=64" "N=4")
  mkdir -p "$job"
  printf '%s\n' "$list_text" > "$job/files.txt"
  printf '1/%s\n' host1 broken host2 > "$job/hosts"
  (cd "$job" && bash -c "$recipe_text" > recipe.out 2>&1) || fail "$mode: the recipe failed: $(cat "$job/recipe.out")"

  # Every shard succeeded, on host1 or host2 (the job log keeps a shard's last try); a
  # shard that failed on broken was run again elsewhere.
  joblog=$job/parts/joblog
  [ -f "$joblog" ] || fail "$mode: no job log"
  [ "$(awk -F'\t' 'NR > 1 && $7 == 0 && $2 ~ /^host[12]$/ { print $1 }' "$joblog" | sort -n | tr '\n' ' ')" = "1 2 3 4 " ] \
    || fail "$mode: the job log does not show shards 1 to 4 succeeding on host1 or host2: $(cat "$joblog")"
  grep -q -- "--shard [1-4]/4 " "$work/broken-runs" || fail "$mode: no shard was tried on broken"
  rm "$work/broken-runs"
  plain_run "$job" "${options[@]}"
  expect_same_as_one_run "$job"
  # parallel passes the shards' stderr on, and the merge repeats one run's messages.
  diff <( (file_lines "$job"; file_lines "$job") | sort) <(grep '^tallivorn-count: ' "$job/recipe.out" | sort) >&2 \
    || fail "$mode: the shards and the merge did not each print one run's lines about single files"
  echo "$mode: the table merged from four shards over ssh is one run's"
done

# --cleanup took the list and the partials off the hosts again.
leftover=$(find "$remote_home" -name files.txt -o -name '*.part')
[ -z "$leftover" ] || fail "left on the hosts: $leftover"
echo "2 passed, 0 failed"
