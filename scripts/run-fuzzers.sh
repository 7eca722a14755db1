#!/usr/bin/env bash
# Runs every harness of a fuzz build for a fixed time: run-fuzzers.sh BUILD_FOLDER SECONDS.
# Each starts from its committed seed corpus (only read) and keeps what it finds in the build folder;
# a crash, leak, undefined behaviour or an input slower than 25 s fails the run once all have run.
# The reproducer of a failure is left in BUILD_FOLDER/fuzz-artifacts/<harness>/.
set -uo pipefail
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
failed=()
for harness in "$build"/tests/fuzz/fuzz_*; do
  [[ -f $harness && -x $harness ]] || continue
  name=${harness##*/fuzz_}
  corpus="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name/"
  log="$build/fuzz-$name.log"
  mkdir -p "$corpus" "$artifacts"
  if UBSAN_OPTIONS=print_stacktrace=1 "$harness" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
      -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "$root/tests/fuzz/$name/corpus" >"$log" 2>&1; then
    echo "fuzz $name: ${seconds} s, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs, no fault"
  else
    echo "fuzz $name: FAILED (reproducer in $artifacts)"
    grep -v -E '^#[0-9]+\s+(NEW|REDUCE|pulse|INITED)' "$log" | tail -n 60
    failed+=("$name")
  fi
done
if ((${#failed[@]})); then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
