#!/usr/bin/env bash
# Reads the log of a CTest run (with --output-on-failure) on standard input
# and tells whether the named test failed only because the leak checker's own
# thread crashed as the process exited, after every test had passed: its
# output reports that crash ("Tracer caught signal", "LeakSanitizer has
# encountered a fatal error") and Google Test's "[  PASSED  ]", and no failed
# test, no sanitizer error and no leak. Exits 0 when it did, 1 otherwise.
#   scripts/leak-crash.sh <test name> < ctest.log
set -euo pipefail

name="$1"
# The test's output: the lines after its result line, up to the next test's
# result or start line or the summary.
output="$(awk -v name="$name" '
  /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { inside = ($4 == name); next }
  /^ *Start +[0-9]+: / || /^[0-9]+% tests passed/ { inside = 0; next }
  inside { print }
')"

grep -qE 'Tracer caught signal|LeakSanitizer has encountered a fatal error' <<<"$output" || exit 1
grep -qF '[  PASSED  ]' <<<"$output" || exit 1
if grep -qE '^\[  FAILED  \]|==[0-9]+==ERROR: |runtime error: |^SUMMARY: ' <<<"$output"; then
  exit 1
fi
exit 0
