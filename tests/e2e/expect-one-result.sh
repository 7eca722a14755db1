#!/usr/bin/env bash
# Runs a scripted demo and passes only when it exits with 0 and printed exactly one result line, with
# the expected result code: a crash or a second result after the line is a failure too.
# usage: expect-one-result.sh RESULT_CODE COMMAND [ARG...]
set -uo pipefail
expected=$1
shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" >"$out"
status=$?
cat "$out"
results=$(grep -c '^{"result":' "$out")
if ((status != 0)); then
  echo "FAILED: the demo exited with status $status" >&2
  exit 1
fi
if ((results != 1)); then
  echo "FAILED: the demo printed $results result lines, not one" >&2
  exit 1
fi
if ! grep -q "^{\"result\":\"$expected\"" "$out"; then
  echo "FAILED: the result is not \"$expected\"" >&2
  exit 1
fi
