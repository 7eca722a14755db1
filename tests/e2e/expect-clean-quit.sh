#!/usr/bin/env bash
# Runs the sample host with --quit-during (it quits while its sandbox holds a request of the checkout)
# and passes only when the host said it was quitting and then ended by itself, with status 0, within
# the given seconds: a crash at exit, or a process that stays alive, fails.
# usage: expect-clean-quit.sh SECONDS COMMAND [ARG...]
set -uo pipefail
allowed=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

: >"$work/err"
"$@" >"$work/out" 2>"$work/err" &
pid=$!

show_and_fail() {
  cat "$work/out"
  cat "$work/err" >&2
  echo "FAILED: $1" >&2
  exit 1
}

# Getting to the held request walks real screens; ctest's time-out bounds this wait.
until grep -q '^host-app: quitting while' "$work/err"; do
  kill -0 "$pid" 2>/dev/null || { wait "$pid"; show_and_fail "the host ended (status $?) before the request was held"; }
  sleep 0.1
done
now_ms() { date +%s%3N; }
quit_at=$(now_ms)

while kill -0 "$pid" 2>/dev/null; do
  if (($(now_ms) - quit_at > allowed * 1000)); then
    pkill -KILL -P "$pid"
    kill -KILL "$pid"
    wait "$pid"
    show_and_fail "the host was still alive $allowed s after quitting"
  fi
  sleep 0.1
done
wait "$pid"
status=$?
elapsed=$(($(now_ms) - quit_at))
((status == 0)) || show_and_fail "the host exited with status $status after quitting"
cat "$work/err" >&2
echo "the host exited with 0, $elapsed ms after quitting"
