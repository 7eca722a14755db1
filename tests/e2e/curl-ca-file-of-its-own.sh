#!/usr/bin/env bash
# Runs a test program with libcurl's own CA file (the one it reads for a connection unless told otherwise)
# replaced by a copy, bound over it in a mount namespace of the run's own, with a user namespace where the
# run is not root's: the copy's opens are then the program's alone, whatever else runs on the machine.
# TARNWICK_CURL_CA_COPY names the copy. Where libcurl names no such file or no namespace may be made, the
# program runs as it is and its cases that need the copy skip, saying why.
set -uo pipefail
own=$(curl-config --ca 2>/dev/null)
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
copy=$files/ca-certificates.crt

# In the new namespaces: the copy bound over libcurl's file, then the program.
inside='mount --bind "$1" "$2" && shift 2 && exec "$@"'
if [[ -f $own ]] && cp "$own" "$copy"; then
  for namespaces in -m -rm; do
    if unshare "$namespaces" bash -c "$inside" - "$copy" "$own" true 2>/dev/null; then
      TARNWICK_CURL_CA_COPY=$copy unshare "$namespaces" bash -c "$inside" - "$copy" "$own" "$@"
      exit
    fi
  done
fi
"$@"
