#!/usr/bin/env bash
# scripts/leak-crash.sh against CTest logs of one failed sanitized shard
# beside others, and against a fuzz target's log: it answers yes only for the
# leak checker's own crash, at exit after every test passed, or in the fuzz
# target's leak check with no finding. Short logs show one thing each; whole
# ones are as CTest and libFuzzer print them (tests/data/leak-crash).
set -euo pipefail
cd "$(dirname "$0")/../.."

passed='[==========] 12 tests from 3 test suites ran. (900 ms total)
[  PASSED  ] 12 tests.'
tracer='Tracer caught signal 11: addr=0x0 pc=0x7f00 sp=0x7f10'
fatal='==4242==LeakSanitizer has encountered a fatal error.
==4242==HINT: For debugging, try setting environment variable LSAN_OPTIONS=verbosity=1:log_threads=1'
leak='==4242==ERROR: LeakSanitizer: detected memory leaks
Direct leak of 8 byte(s) in 1 object(s) allocated from:
SUMMARY: AddressSanitizer: 8 byte(s) leaked in 1 allocation(s).'
failed='[  FAILED  ] 1 test, listed below:
[  FAILED  ] Suite.Case'
asan='==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010'
ubsan='game/src/Logic/CActor.cpp:10:5: runtime error: signed integer overflow'

# A CTest log in which engine_tests.shard-2-of-4 printed $1 and failed, and
# editor_tests.shard-1-of-4 printed $2 and failed.
Log() {
  printf '%s\n' \
    'Test project /tmp/build-asan' \
    '    Start 1: engine_tests.shard-1-of-4' \
    '    Start 2: engine_tests.shard-2-of-4' \
    '    Start 5: editor_tests.shard-1-of-4' \
    '1/8 Test #1: engine_tests.shard-1-of-4 ........   Passed   40.00 sec' \
    '2/8 Test #2: engine_tests.shard-2-of-4 ........***Failed   41.00 sec' \
    "$1" '' \
    '    Start 3: engine_tests.shard-3-of-4' \
    '3/8 Test #5: editor_tests.shard-1-of-4 ........***Failed   42.00 sec' \
    "$2" '' \
    '4/8 Test #3: engine_tests.shard-3-of-4 ........   Passed   43.00 sec' \
    '' \
    '75% tests passed, 2 tests failed out of 8'
}

failures=0
Check() {
  local what="$1" expected="$2" log="$3" name="${4:-engine_tests.shard-2-of-4}" answer=no
  if ./scripts/leak-crash.sh "$name" <<<"$log"; then answer=yes; fi
  if [ "$answer" != "$expected" ]; then
    echo "FAILED: $what: answered $answer, expected $expected" >&2
    failures=$((failures + 1))
  fi
}

Check "every test passed, then the tracer crashed" yes "$(Log "$passed"$'\n'"$tracer"$'\n'"$fatal" "$asan")"
Check "every test passed, then the fatal error line alone" yes "$(Log "$passed"$'\n'"$fatal" "")"
Check "a test failed, then the tracer crashed" no "$(Log "$passed"$'\n'"$failed"$'\n'"$tracer" "")"
Check "a leak reported, then the tracer crashed" no "$(Log "$passed"$'\n'"$leak"$'\n'"$fatal" "")"
Check "a memory error stopped the shard" no "$(Log "$asan" "$passed"$'\n'"$tracer")"
Check "undefined behaviour, then the tracer crashed" no "$(Log "$ubsan"$'\n'"$passed"$'\n'"$tracer" "")"
Check "every test passed, failed without a crash" no "$(Log "$passed" "")"
Check "a timeout, no output" no "$(Log "" "")"
Check "another shard crashed at exit" no "$(Log "$failed" "$passed"$'\n'"$tracer")"
Check "the other shard, which crashed at exit" yes "$(Log "$failed" "$passed"$'\n'"$tracer")" \
  editor_tests.shard-1-of-4
Check "a test the log does not name" no "$(Log "$passed"$'\n'"$tracer" "")" engine_tests.shard-4-of-4

# Whole logs as CTest and libFuzzer print them.
Fixture() {
  cat "tests/data/leak-crash/$1"
}
Check "a whole run: the shard that passed, then the tracer crashed" yes "$(Fixture asan-shards.log)"
Check "a whole run: the shard that ended inside a test, then the tracer crashed" no "$(Fixture asan-shards.log)" \
  engine_tests.shard-3-of-4
Check "a whole run: the shard whose only finding is the sanitizers' summary" no "$(Fixture asan-shards.log)" \
  editor_tests.shard-2-of-4

# A fuzz target's log whose first input ended in $1.
FuzzLog() {
  printf '%s\n' \
    'INFO: Running with entropic power schedule (0xFF, 100).' \
    'INFO: Seed: 1234' \
    'INFO: 11 files found in build-fuzz/corpus/particle_reader' \
    "$1" \
    'MS: 0 ; base unit: 0000000000000000000000000000000000000000' \
    "artifact_prefix='build-fuzz/'; Test unit written to build-fuzz/crash-da39a3ee5e6b4b0d3255bfef95601890afd80709" \
    'Base64: '
}
deadly='==4242== ERROR: libFuzzer: deadly signal'
timeout='==4242== ERROR: libFuzzer: timeout after 10 seconds'

Check "fuzzing: the tracer crashed in the leak check" yes "$(FuzzLog "$tracer"$'\n'"$fatal")" --fuzz
Check "fuzzing: the fatal error line alone" yes "$(FuzzLog "$fatal")" --fuzz
Check "fuzzing: a leak found" no "$(FuzzLog "$leak")" --fuzz
Check "fuzzing: a leak found, then the tracer crashed" no "$(FuzzLog "$leak"$'\n'"$tracer"$'\n'"$fatal")" --fuzz
Check "fuzzing: a memory error" no "$(FuzzLog "$asan"$'\n'"$fatal")" --fuzz
Check "fuzzing: undefined behaviour" no "$(FuzzLog "$ubsan"$'\n'"$tracer")" --fuzz
Check "fuzzing: a broken invariant aborted" no "$(FuzzLog "$deadly"$'\n'"$tracer")" --fuzz
Check "fuzzing: an input ran too long" no "$(FuzzLog "$timeout")" --fuzz
Check "fuzzing: failed without a crash" no "$(FuzzLog "")" --fuzz
Check "fuzzing: the tracer crashed late in a long run, and libFuzzer reported the abort" yes \
  "$(Fixture fuzz-tracer-crash.log)" --fuzz
Check "fuzzing: a leak found late in a long run" no "$(Fixture fuzz-leak.log)" --fuzz

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "leak-crash: every case answered as expected" >&2
