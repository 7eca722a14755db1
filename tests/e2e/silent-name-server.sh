#!/usr/bin/env bash
# Runs a test program whose host names are looked up through a name server on loopback that the program
# itself plays (TARNWICK_SILENT_NAME_SERVER): a private resolv.conf naming it, bound over the system's in a
# mount namespace of the run's own, with a network of its own too where it may have one (so that runs at
# once never share the name server's port), and a user namespace where the run is not root's. The
# resolver's own timeouts are as long as it allows, so a lookup left waiting outlasts any test. Where no
# namespace may be made, the program runs as it is and its cases that need the name server skip, saying why.
set -uo pipefail
address=127.0.0.77
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
printf 'nameserver %s\noptions timeout:30 attempts:5\n' "$address" >"$files/resolv.conf"
printf 'hosts: dns\n' >"$files/nsswitch.conf"

# In the new namespaces: the files bound over the system's, loopback up in a network of its own, then the
# program.
inside='mount --bind "$1/resolv.conf" /etc/resolv.conf && mount --bind "$1/nsswitch.conf" /etc/nsswitch.conf &&
  { [[ $2 != *n* ]] || ip link set lo up; } && shift 2 && exec "$@"'
for namespaces in -mn -rmn -m; do
  if unshare "$namespaces" bash -c "$inside" - "$files" "$namespaces" true 2>/dev/null; then
    TARNWICK_SILENT_NAME_SERVER=$address unshare "$namespaces" bash -c "$inside" - "$files" "$namespaces" "$@"
    exit
  fi
done
"$@"
