#!/usr/bin/env bash
# Runs one program of the sanitizer build; ctest runs every test program and the demo's host through
# it. The sanitizers write their reports to files instead of ending the program (AddressSanitizer
# carries on after a report, and a leak no longer changes the exit status); the reports are then judged
# against suppressions.txt. The run fails when the program failed or when any report is not forgiven.
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT

# exitcode=0 keeps the program's own exit status whatever the sanitizer found (the judging below
# decides); halt_on_error=0 lets a forgiven report in a library go by without ending the run. Our code
# is built without recovery, so an error in it still ends the program, with a report that fails here.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=0:exitcode=0:log_path=$reports/report:stack_trace_format='    #%n %p %F %L {%m}'${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# UndefinedBehaviorSanitizer only checks our own code: any report ends the program and fails the run.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# The leak checker's own tracer now and then crashes while it stops a process's many threads (the web
# engine's) at exit, and then no leak was checked at all: such a run is made once more.
leak_check_crashed() { grep -qs "LeakSanitizer has encountered a fatal error" "$reports"/report.*; }
"$@"
status=$?
if leak_check_crashed; then
  echo "sanitizers: the leak checker crashed at exit; running once more" >&2
  rm -f "$reports"/report.*
  "$@"
  status=$?
fi
judged=0
if compgen -G "$reports/report.*" >/dev/null; then
  awk -f "$here/judge-reports.awk" "$here/suppressions.txt" "$reports"/report.* || judged=1
fi
((status != 0)) && exit "$status"
exit "$judged"
