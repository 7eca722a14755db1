#!/usr/bin/env bash
# Runs the scripted demo payments over and over, several at once, to catch a run that hangs or fails
# only now and then; prints the runs, failures, hangs and the slowest run, and fails when any run did.
# usage: repeat-demo-runs.sh HOST_APP [ROUNDS [AT_ONCE]]
#   e.g. taskset -c 0,1 scripts/repeat-demo-runs.sh build/examples/host-app/host-app 50 6
# A run that has not ended after HANG_SECONDS (170 by default, past every deadline of the scripted
# customer) is killed and counted as a hang.
set -uo pipefail
host_app=$(readlink -f "$1")
rounds=${2:-50}
at_once=${3:-6}
export HANG_SECONDS=${HANG_SECONDS:-170}
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
root=$(cd "$(dirname "$0")/.." && pwd)
export EXPECT_ONE_RESULT="$root/tests/e2e/expect-one-result.sh" HOST_APP=$host_app
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WORK=$work

# One run: NAME RESULT_CODE [HOST_APP_ARG...]; appends "name status seconds" to the record, and keeps the
# output of a run that did not pass.
run_one() {
  local name=$1 expected=$2 round=$3
  shift 3
  local started status
  started=$EPOCHREALTIME
  timeout -k 10 "$HANG_SECONDS" "$EXPECT_ONE_RESULT" "$expected" "$HOST_APP" "$@" >"$WORK/$name.$round.out" 2>&1
  status=$?
  echo "$name $status $(awk "BEGIN {print $EPOCHREALTIME - $started}")" >>"$WORK/record"
  ((status == 0)) && rm -f "$WORK/$name.$round.out"
  return 0
}
export -f run_one

for ((round = 1; round <= rounds; ++round)); do
  printf '%s\n' \
    "default payment_successfull $round" \
    "wallet payment_successfull $round --pay wallet" \
    "wallet-decline payment_failed $round --pay wallet --outcome decline" \
    "cashcard payment_successfull $round --pay cashcard" \
    "debitatm payment_successfull $round --pay debitatm" \
    "debitatm-decline payment_failed $round --pay debitatm --outcome decline"
done | xargs -P "$at_once" -L 1 bash -c 'run_one "$@"' run_one

runs=$(wc -l <"$work/record")
hangs=$(awk '$2 == 124 || $2 == 137' "$work/record" | wc -l)
failures=$(awk '$2 != 0' "$work/record" | wc -l)
slowest=$(sort -k3 -g "$work/record" | tail -n 1)
echo "runs: $runs, $at_once at once; failed: $failures (of which hangs: $hangs); slowest: ${slowest%% *} in $(awk '{printf "%.1f s", $3}' <<<"$slowest")"
echo "per run: median $(sort -k3 -g "$work/record" | awk '{t[NR] = $3} END {printf "%.1f s", t[int((NR + 1) / 2)]}')"
for out in "$work"/*.out; do
  [[ -e $out ]] || continue
  echo "--- ${out##*/}"
  tail -n 15 "$out"
done
((failures == 0))
