#!/usr/bin/env bash
# Runs one compile of those the test command runs beside its tests
# (scripts/test.sh hands them here through ccache's prefix command and the
# syntax pass). While the tests run, that is while the file named by
# HV_TESTS_RUNNING is there, the compile runs at the lowest priority: the
# tests, which have their time limits, lose little to it, and it takes the
# cores they leave idle. Once they have ended, the run waits for the compile,
# which must not wait behind every other process of the machine: a compile
# begun at the lowest priority that then gets less than a quarter of a core
# in a second starts again at normal priority, as an unprivileged process
# cannot raise its priority back; one that has its core goes on. Without the
# file, the command simply runs.
#   HV_TESTS_RUNNING=<file> scripts/compile-beside-tests.sh <command...>
set -uo pipefail

tests="${HV_TESTS_RUNNING:-}"
if [ -z "$tests" ] || [ ! -e "$tests" ]; then exec "$@"; fi

# In a process group of its own, so that it ends whole, with the processes
# it starts (the compiler driver's own stay when it alone is killed). Not in
# a session of its own: the kernel may weigh sessions as wholes against each
# other, and priorities only inside each.
compile=''
watcher=''
trap 'kill -- ${compile:+-"$compile"} ${watcher:+"$watcher"} 2>/dev/null; exit 143' INT TERM HUP
set -m
nice -n 19 "$@" &
compile=$!
set +m

# The processor time the compile's processes have had, in clock ticks, with
# that of those it waited for.
ticks() {
  cat /proc/[0-9]*/stat 2>/dev/null | awk -v group="$compile" '
    { sub(/^.*\) /, ""); if ($3 == group) sum += $12 + $13 + $14 + $15 }
    END { print sum + 0 }'
}
# Returns once the tests have ended and the compile gets less than a quarter
# of a core in a second.
starved() {
  local quarter=$(($(getconf CLK_TCK) / 4)) before='' now
  while sleep 1; do
    if [ -e "$tests" ]; then
      before=''
      continue
    fi
    now="$(ticks)"
    if [ -n "$before" ] && [ $((now - before)) -lt "$quarter" ]; then return 0; fi
    before="$now"
  done
}
# The watcher's status says whether it ended the compile (0): a compile may
# exit 143 of its own, which is its answer and not the watcher's. Once it
# has chosen to end the compile, it no longer lets the wrapper stop it first.
{
  starved || exit 1
  trap '' TERM
  kill -- -"$compile" 2>/dev/null || exit 1
  exit 0
} &
watcher=$!

wait "$compile" 2>/dev/null
status=$?
kill "$watcher" 2>/dev/null
wait "$watcher" 2>/dev/null
stopped=$?
# Ended by the watcher: it starts again, at the priority it now takes.
if [ "$stopped" -eq 0 ] && [ "$status" -eq 143 ]; then
  trap - INT TERM HUP
  exec "$0" "$@"
fi
exit "$status"
