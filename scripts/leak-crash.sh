#!/usr/bin/env bash
# Tells whether a process failed only because the leak checker's own thread
# crashed while it stopped the process's other threads ("Tracer caught
# signal", "LeakSanitizer has encountered a fatal error"), with no failed
# test, no sanitizer error, no leak and no fuzzer finding in its output.
# Exits 0 when it did, 1 otherwise.
#   scripts/leak-crash.sh <test name> < ctest.log
#     The named test of a CTest run (with --output-on-failure); Google Test
#     must also have reported every test passed ("[  PASSED  ]").
#   scripts/leak-crash.sh --fuzz < fuzzer.log
#     A fuzz target's whole output: the crash came in a leak check (libFuzzer's
#     of an input, or the one at exit), and the leak checker then ended the
#     process with an abort, which libFuzzer reports as a deadly signal and
#     whose input it writes out as a crash.
set -euo pipefail

name="$1"
if [ "$name" = --fuzz ]; then
  # libFuzzer's report of that abort is no finding of its own; before the
  # leak checker gave up, a deadly signal is.
  output="$(awk '
    /LeakSanitizer has encountered a fatal error/ { aborted = 1 }
    aborted && /(ERROR|SUMMARY): libFuzzer: deadly signal$/ { next }
    { print }
  ')"
else
  # The test's output: the lines after its result line, up to the next
  # test's result or start line or the summary.
  output="$(awk -v name="$name" '
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { inside = ($4 == name); next }
    /^ *Start +[0-9]+: / || /^[0-9]+% tests passed/ { inside = 0; next }
    inside { print }
  ')"
  grep -qF '[  PASSED  ]' <<<"$output" || exit 1
fi

grep -qE 'Tracer caught signal|LeakSanitizer has encountered a fatal error' <<<"$output" || exit 1
# The sanitizers' errors and leaks say "==<pid>==ERROR: ", libFuzzer's own
# findings (a deadly signal, a timeout, running out of memory) "ERROR: libFuzzer".
if grep -qE '^\[  FAILED  \]|==[0-9]+==ERROR: |ERROR: libFuzzer|runtime error: |^SUMMARY: ' <<<"$output"; then
  exit 1
fi
exit 0
