#!/usr/bin/env bash
# Pays once through the sample host on every road of the chooser, and once cancelled, each run with a
# home and a temporary folder of its own, and fails when a run added, changed or removed a file there.
# The one file a checkout keeps by design is the key store in the host's data folder (the gateway's
# public key, which card fields are encrypted with); it is allowed, and nothing else is.
# usage: nothing-on-disk.sh [RUNNER] HOST_APP (the sanitizer build runs the host through its runner)
set -uo pipefail
host_app=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run=$work/run
allowed=home/.local/share/host-app/KeyStore.json

# Every entry below `run`, a line each: its path, a tab, then its kind and mode, and for what is not a
# folder its size, time and, for a file, its content's digest. (A folder's time changes whenever an entry
# comes and goes in it: such an entry shows by itself.)
snapshot() {
  (
    cd "$run" || exit 1
    find . -mindepth 1 \( -type d -printf '%P\t%y %m\n' \) -o -printf '%P\t%y %m %s %T@\n'
    find . -type f -exec sha256sum {} + | sed -E 's|^([0-9a-f]+)  \./(.*)$|\2\t\1|'
  ) | sort
}

# The paths whose lines differ between two snapshots, the allowed file and its folders left out.
changed_paths() {
  diff <(printf '%s\n' "$1") <(printf '%s\n' "$2") | sed -n 's/^[<>] //p' | cut -f1 | sort -u \
    | grep -vxF -e "$allowed" -e home/.local/share/host-app -e home/.local/share -e home/.local
}

# The folders are made afresh, with a file already in each, so that a change to one shows too.
pay() {
  local road=$1
  shift
  rm -rf "$run"
  mkdir -p "$run/home" "$run/tmp"
  printf 'the host user\x27s own settings\n' >"$run/home/.profile"
  printf 'another program\x27s file\n' >"$run/tmp/kept"
  local before after out status
  before=$(snapshot)
  out=$(env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_RUNTIME_DIR \
    HOME="$run/home" TMPDIR="$run/tmp" "${host_app[@]}" "$@" 2>"$work/stderr")
  status=$?
  if ((status != 0)) || ! grep -q '^{"result":' <<<"$out"; then
    echo "FAILED: the checkout did not end with a result ($road, status $status)" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
  after=$(snapshot)
  local changes
  changes=$(changed_paths "$before" "$after")
  if [[ -n $changes ]]; then
    echo "FAILED: the checkout changed the disk ($road):" >&2
    printf '%s\n' "$changes" >&2
    exit 1
  fi
  echo "Nothing on disk but the key store after $(grep -o '"result":"[a-z_]*"' <<<"$out") ($road)."
}

for mode in netbanking wallet cashcard debitatm upi ola savedcard debit credit emi; do
  pay "$mode" --pay "$mode"
done
pay "cancelled" --outcome cancel
