#!/usr/bin/env bash
# A Debian testing system in a folder, with SFML 3 and the project's own packages, made
# with debootstrap and kept under ~/.cache/kavrin/; the SFML 3 leg builds and tests there
# (scripts/test-sfml3.sh). Debian 12 has no SFML 3; testing (forky) has it as binary
# packages, and sid where testing lacks one of ours.
#
#   scripts/sfml3-chroot.sh --can-run            status 3 and one line saying why when it cannot
#   scripts/sfml3-chroot.sh run SRC CMD [ARG...] CMD run in the chroot, SRC mounted at /src
#
# The chroot is keyed by the suite, the ISO week and the package list, so a week-old one
# is made anew and a changed list gets its own. It is made under a temporary name and
# renamed when complete: an interrupted one is never taken for a finished one.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/kavrin"
suites=(forky sid)
# Debian 12's debootstrap has no script named after testing; sid's serves every newer suite.
debootstrap_script=/usr/share/debootstrap/scripts/sid
# Mount points made by this run, undone in reverse order on the way out.
mounted=()

say() { echo "sfml3-chroot: $*" >&2; }

# The Debian archive this machine's apt uses (deb822 or one-line sources), Debian's own if none.
debian_mirror() {
  if [ -n "${KV_DEBIAN_MIRROR:-}" ]; then
    echo "$KV_DEBIAN_MIRROR"
    return
  fi
  local url
  url="$(cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    grep -oE 'https?://[^ ]+/debian/?( |$)' | grep -v security | head -n1 | tr -d ' ')"
  echo "${url:-http://deb.debian.org/debian}"
}

# What the chroot holds: the project's base packages as scripts/install-deps.sh lists
# them, and what checking the Debian package needs.
chroot_packages() {
  { "$here/install-deps.sh" --list package && echo file; } | sort -u
}

chroot_key() {
  local suite="$1" hash
  hash="$({ chroot_packages && echo "$debootstrap_script"; } | sha256sum | cut -c1-12)"
  echo "sfml3-$suite-$(date -u +%G-W%V)-$hash"
}

# The finished chroot of this week for the first suite that has one.
cached_chroot() {
  local suite
  for suite in "${suites[@]}"; do
    if [ -f "$cache/$(chroot_key "$suite")/.kavrin-complete" ]; then
      echo "$cache/$(chroot_key "$suite")"
      return 0
    fi
  done
  return 1
}

# Why the chroot cannot be made or entered here, in one line; nothing when it can.
why_not() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "making and entering a chroot needs root"
    return
  fi
  cached_chroot >/dev/null && return
  if ! command -v debootstrap >/dev/null && ! "$here/install-deps.sh" sfml3 >/dev/null 2>&1; then
    echo "debootstrap is not installed and could not be (scripts/install-deps.sh sfml3)"
    return
  fi
  local mirror
  mirror="$(debian_mirror)"
  if ! wget -q -T 20 -t 2 -O /dev/null "$mirror/dists/${suites[0]}/Release"; then
    echo "the archive $mirror does not serve ${suites[0]}"
  fi
}

mount_in() {
  local target="$1"
  shift
  mount "$@" "$target" || return 1
  mounted+=("$target")
  # Mounts made under the chroot stay there, whatever the host's propagation.
  mount --make-private "$target"
}

# /proc, the host's devices, a terminal and shared memory, as programs expect them.
mount_system() {
  local dir="$1"
  # /sys read-only, as a system has it: the tests take it for a folder nobody can write in.
  mount_in "$dir/proc" -t proc proc &&
    mount_in "$dir/sys" -t sysfs -o ro sysfs &&
    mount_in "$dir/dev" --bind /dev &&
    mount_in "$dir/dev/pts" --bind /dev/pts &&
    mount_in "$dir/dev/shm" -t tmpfs -o mode=1777,nosuid,nodev shm
}

unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}"
  done
  mounted=()
}

# Processes whose root is the chroot: daemons a test run left behind.
stop_processes_in() {
  local dir root pid pids
  dir="$(readlink -f "$1")"
  for signal in TERM KILL; do
    pids=()
    for root in /proc/[0-9]*/root; do
      [ "$(readlink "$root" 2>/dev/null)" = "$dir" ] || continue
      pid="${root#/proc/}"
      pids+=("${pid%/root}")
    done
    [ ${#pids[@]} -eq 0 ] && return 0
    say "stopping ${#pids[@]} process(es) left in the chroot (SIG$signal): ${pids[*]}"
    kill -s "$signal" "${pids[@]}" 2>/dev/null
    sleep 1
  done
}

# Removes a chroot folder, never anything mounted inside it.
remove_tree() {
  local dir="$1" point
  [ -e "$dir" ] || return 0
  stop_processes_in "$dir"
  # An interrupted debootstrap can leave its own /proc or /sys mounted in the target.
  while read -r point; do
    umount -l "$point" 2>/dev/null
  done < <(awk -v d="$(readlink -f "$dir")/" 'index($2, d) == 1 { print $2 }' /proc/mounts | sort -r)
  rm -rf --one-file-system "$dir"
}

in_chroot() {
  local dir="$1"
  shift
  chroot "$dir" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

# Status 4 when the suite lacks one of the packages.
make_chroot() {
  local suite="$1" dir="$2" part="$2.part" log="$2.log" mirror missing
  mirror="$(debian_mirror)"
  remove_tree "$part"
  current_root="$part"
  say "making a Debian $suite chroot from $mirror in $dir (log: $log)"
  if ! debootstrap --variant=minbase "$suite" "$part" "$mirror" "$debootstrap_script" >"$log" 2>&1; then
    tail -n 5 "$log" >&2
    say "debootstrap $suite failed"
    return 1
  fi
  echo "deb $mirror $suite main" >"$part/etc/apt/sources.list"
  # The archive's signatures are checked as always; only a clock ahead of the mirror's
  # last update (a Release whose Valid-Until has passed) is not taken for a replay.
  echo 'Acquire::Check-Valid-Until "false";' >"$part/etc/apt/apt.conf.d/50kavrin"
  mount_system "$part" || return 1
  if ! in_chroot "$part" apt-get update -qq >>"$log" 2>&1; then
    tail -n 5 "$log" >&2
    say "apt-get update in the $suite chroot failed"
    return 1
  fi
  # shellcheck disable=SC2046
  missing="$(in_chroot "$part" apt-get install -s --no-install-recommends $(chroot_packages) 2>&1 |
    sed -nE "s/^E: Unable to locate package (.*)/\1/p; s/^E: Package '(.*)' has no installation candidate/\1/p")"
  if [ -n "$missing" ]; then
    unmount_all
    say "$suite has no" $missing
    remove_tree "$part"
    return 4
  fi
  # shellcheck disable=SC2046
  if ! in_chroot "$part" apt-get install -y -qq --no-install-recommends $(chroot_packages) >>"$log" 2>&1 ||
    ! in_chroot "$part" apt-get clean; then
    tail -n 5 "$log" >&2
    say "installing the packages in the $suite chroot failed"
    return 1
  fi
  unmount_all
  touch "$part/.kavrin-complete"
  mv "$part" "$dir"
  current_root=""
}

# This week's chroot in current_root, made when there is none; older ones are removed once
# it is there. (Not in a command substitution: the mounts made meanwhile are this shell's to undo.)
ensure_chroot() {
  local dir suite status=0 old
  if ! dir="$(cached_chroot)"; then
    mkdir -p "$cache"
    for suite in "${suites[@]}"; do
      dir="$cache/$(chroot_key "$suite")"
      make_chroot "$suite" "$dir"
      status=$?
      [ $status -eq 4 ] && continue
      [ $status -eq 0 ] || return 1
      break
    done
    [ $status -eq 0 ] || return 1
  fi
  for old in "$cache"/sfml3-*; do
    case "$old" in
      "$dir" | "$dir.log") ;;
      *) remove_tree "$old" ;;
    esac
  done
  current_root="$dir"
}

current_root=""
finish() {
  [ -n "$current_root" ] && stop_processes_in "$current_root"
  unmount_all
}

case "${1:-}" in
  --can-run)
    reason="$(why_not)"
    [ -z "$reason" ] && exit 0
    echo "$reason"
    exit 3
    ;;
  run)
    [ $# -ge 3 ] || {
      say "usage: $0 run SRC CMD [ARG...]"
      exit 2
    }
    src="$(cd "$2" && pwd)"
    shift 2
    reason="$(why_not)"
    if [ -n "$reason" ]; then
      say "cannot run here: $reason"
      exit 3
    fi
    # One run at a time: a run ends by stopping every process left in the chroot.
    mkdir -p "$cache"
    exec 9>"$cache/sfml3.lock"
    if ! flock -n 9; then
      say "another run is using the chroot; waiting for it"
      flock 9
    fi
    trap finish EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    ensure_chroot || exit 1
    mkdir -p "$current_root/src"
    mount_system "$current_root" && mount_in "$current_root/src" --bind "$src" || exit 1
    in_chroot "$current_root" "$@" 9>&-
    ;;
  *)
    say "usage: $0 --can-run | run SRC CMD [ARG...]"
    exit 2
    ;;
esac
