#!/usr/bin/env bash
# scripts/compile-beside-tests.sh with a stand-in for a compile: it runs at
# the caller's priority without the tests' file and at the lowest while the
# tests run, keeping the compile's status and output; once the tests have
# ended, a compile that gets no processor starts again at the caller's
# priority, and its first run ends whole, as it does when the wrapper is
# interrupted.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
cd "$work"
cleanup() {
  # What a failed case left running.
  if [ -f child ]; then kill "$(cat child)" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The stand-in prints its priority and exits with the status it is given.
# While there is a file `hold`, at a lower priority than the test's, it
# first starts a child that sleeps, notes the child's process id in `child`
# and waits for it.
base="$(nice)"
cat >compile <<EOF
#!/usr/bin/env bash
if [ -e hold ] && [ "\$(nice)" -gt $base ]; then
  sleep 600 &
  echo \$! >child
  echo "waiting at \$(nice)"
  wait
fi
echo "ran at \$(nice)"
exit "\$1"
EOF
chmod +x compile

failures=0
Fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}
# Waits, within a bound, until process $1 has ended.
Ended() {
  local _
  for _ in $(seq 1 300); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}
# Waits, within a bound, until the stand-in waits for its child.
Waiting() {
  local _
  for _ in $(seq 1 300); do
    [ -s child ] && return 0
    sleep 0.1
  done
  return 1
}
export HV_TESTS_RUNNING="$work/testing"
beside="$root/scripts/compile-beside-tests.sh"

# Check <what> <tests' file: there|none> <expected output> <expected status>
Check() {
  local what="$1" tests="$2" expected="$3" expected_status="$4" output status=0
  rm -f testing
  if [ "$tests" = there ]; then : >testing; fi
  output="$("$beside" ./compile "$expected_status")" || status=$?
  if [ "$output" != "$expected" ] || [ "$status" != "$expected_status" ]; then
    Fail "$what: printed \"$output\", status $status"
  fi
}
Check "without the tests' file" none "ran at $base" 3
Check "while the tests run" there "ran at 19" 0
Check "a failure while the tests run" there "ran at 19" 3
: >hold

# The tests end while the compile waits.
rm -f testing child
: >testing
"$beside" ./compile 0 >output &
compile=$!
if Waiting; then
  first="$(cat child)"
  rm testing
  if ! Ended "$compile"; then
    Fail "the tests ended: still waiting"
    kill "$compile"
  elif ! wait "$compile"; then
    Fail "the tests ended: failed"
  fi
  if [ "$(cat output)" != "waiting at 19"$'\n'"ran at $base" ]; then
    Fail "the tests ended: printed \"$(cat output)\""
  fi
  Ended "$first" || Fail "the tests ended: the first run's child is left"
else
  Fail "the tests ended: the compile never waited"
fi

# The wrapper is interrupted while the tests run.
rm -f testing child
: >testing
"$beside" ./compile 0 >/dev/null &
compile=$!
if Waiting; then
  kill -TERM "$compile"
  wait "$compile" || true
  Ended "$(cat child)" || Fail "interrupted: the compile's child is left"
else
  Fail "interrupted: the compile never waited"
fi

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "compile-beside-tests: every case ran as expected" >&2
