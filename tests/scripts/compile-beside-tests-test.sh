#!/usr/bin/env bash
# scripts/compile-beside-tests.sh with a stand-in for a compile: it runs at
# the caller's priority without the tests' file and at the lowest while the
# tests run, keeping the compile's status (a 143 of its own too) and output;
# once the tests have ended, a compile that gets no processor starts again at
# the caller's priority, and its first run ends whole, as it does when the
# wrapper is interrupted, while a compile that has its processor goes on.
# Every run of the wrapper has a bound: a broken wrapper fails its case with
# a line rather than hanging the test.
set -euo pipefail
# In a session of its own. Where the kernel weighs sessions as wholes
# against each other, the stand-in at the lowest priority then has the
# processor whatever else keeps the machine busy, as a compile beside idle
# cores has: a case that waits for it to print, or to keep its core, ends in
# its time.
if [ -z "${HV_SESSION_OF_ITS_OWN:-}" ]; then
  HV_SESSION_OF_ITS_OWN=1 exec setsid -w "$0" "$@"
fi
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
# At a lower priority than the test's it first does what the file `plan`
# says. "hold": it starts a child that sleeps, says so, notes the child's
# process id in `child` and waits for it. "spin": it says so, notes
# `spinning`, keeps its processor busy until the tests have ended, and then
# four processes busy, as a compile's jobs, for three seconds more, the
# watcher's measures of two. Each sign is given once what it announces is
# printed: a stand-in starved of the processor may be stopped between the
# two.
base="$(nice)"
cat >compile <<EOF
#!/usr/bin/env bash
if [ "\$(nice)" -gt $base ]; then
  case "\$(cat plan 2>/dev/null)" in
  hold)
    sleep 600 &
    echo "waiting at \$(nice)"
    echo \$! >child
    wait
    ;;
  spin)
    echo "spinning at \$(nice)"
    echo \$\$ >spinning
    while [ -e testing ]; do :; done
    end=\$((\${EPOCHREALTIME/./} + 3000000))
    for _ in 1 2 3 4; do
      while [ "\${EPOCHREALTIME/./}" -lt "\$end" ]; do :; done &
    done
    wait
    ;;
  esac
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
# Waits, within a bound, until the file $1 is there and written.
Marked() {
  local _
  for _ in $(seq 1 300); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
export HV_TESTS_RUNNING="$work/testing"
beside="$root/scripts/compile-beside-tests.sh"
# The wrapper, ended once it has run far longer than any case needs (its
# status is then 124).
Beside() {
  timeout -k 5 20 "$@"
}

# Check <what> <tests' file: there|none> <expected output> <expected status>
Check() {
  local what="$1" tests="$2" expected="$3" expected_status="$4" output status=0
  rm -f testing
  if [ "$tests" = there ]; then : >testing; fi
  output="$(Beside "$beside" ./compile "$expected_status")" || status=$?
  if [ "$output" != "$expected" ] || [ "$status" != "$expected_status" ]; then
    Fail "$what: printed \"$(head -c 200 <<<"$output")\", status $status"
  fi
}
Check "without the tests' file" none "ran at $base" 3
Check "while the tests run" there "ran at 19" 0
Check "a failure while the tests run" there "ran at 19" 3
Check "a compile's own 143 while the tests run" there "ran at 19" 143

# The tests end while the compile waits.
echo hold >plan
rm -f testing child
: >testing
Beside "$beside" ./compile 0 >output &
compile=$!
if Marked child; then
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
if Marked child; then
  kill -TERM "$compile"
  Ended "$compile" || Fail "interrupted: the wrapper went on"
  Ended "$(cat child)" || Fail "interrupted: the compile's child is left"
else
  Fail "interrupted: the compile never waited"
fi
kill -KILL "$compile" 2>/dev/null || true

# The tests end while the compile has its processor: it is not started
# again. The wrapper runs in a session of its own here too, apart from this
# test's own waits at normal priority, which would take the share of the
# processor the kernel gives the session from the stand-in.
echo spin >plan
rm -f testing spinning
: >testing
Beside setsid -w "$beside" ./compile 0 >output &
compile=$!
if Marked spinning; then
  rm testing
  if ! Ended "$compile"; then
    Fail "the tests ended while it ran: still running"
    kill "$compile"
  elif ! wait "$compile"; then
    Fail "the tests ended while it ran: failed"
  fi
  if [ "$(cat output)" != "spinning at 19"$'\n'"ran at 19" ]; then
    Fail "the tests ended while it ran: printed \"$(cat output)\""
  fi
else
  Fail "the tests ended while it ran: the compile never began"
fi

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "compile-beside-tests: every case ran as expected" >&2
