#!/usr/bin/env bash
# scripts/fuzz-target.sh with a stand-in for a fuzz target that prints the
# logs of tests/data/leak-crash as libFuzzer did and writes out the inputs
# they name: a target that failed only by the leak checker's own crash runs
# on the input written out for that crash alone, then as at first, and that
# input stays until its own run passed; any other failure ends it at once.
# A run that passed prints its log, whose final figures scripts/fuzz.sh
# shows.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# The stand-in's Nth run prints the log on line N of `plan` ("-": none) and
# exits with the status beside it. It notes its arguments in `runs`, an
# argument naming a file with "(file)" after it, before it writes out the
# inputs its log names.
cat >target <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
read -r log status < <(sed -n "$(($(wc -l <runs) + 1))p" plan)
noted=()
for argument in "$@"; do
  if [ -f "$argument" ]; then noted+=("$argument(file)"); else noted+=("$argument"); fi
done
echo "${noted[*]}" >>runs
if [ "$log" != - ]; then
  cat "$log"
  sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | while read -r input; do
    mkdir -p "$(dirname "$input")"
    : >"$input"
  done
fi
exit "$status"
EOF
chmod +x target
mkdir corpus seeds

passed="$root/tests/data/leak-crash/fuzz-passed.log"
crashed="$root/tests/data/leak-crash/fuzz-tracer-crash.log"
leaked="$root/tests/data/leak-crash/fuzz-leak.log"
crash_input=crash-da39a3ee5e6b4b0d3255bfef95601890afd80709
leak_input=leak-1eadbe2e91c1fa3320f90a06f7f67893ccf3c813
arguments=(-max_total_time=5 -artifact_prefix=build-fuzz/ corpus seeds)
first="${arguments[*]}"
alone="-max_total_time=5 -artifact_prefix=build-fuzz/ build-fuzz/$crash_input(file)"

failures=0
# Check <what> <verdict> <runs, one per line> <inputs left> <plan line...>
Check() {
  local what="$1" verdict="$2" runs="$3" left="$4" answer=passed
  shift 4
  rm -rf build-fuzz
  : >runs
  printf '%s\n' "$@" >plan
  # Within a bound, so that a rule that never ends fails its case.
  if ! timeout -k 5 30 "$root/scripts/fuzz-target.sh" ./target "${arguments[@]}" >output 2>&1; then
    answer=failed
  fi
  if [ "$answer" != "$verdict" ] || [ "$(cat runs)" != "$runs" ] || [ "$(ls build-fuzz 2>/dev/null)" != "$left" ]; then
    echo "FAILED: $what: $answer, expected $verdict; ran" >&2
    cat runs >&2
    echo "expected to run" >&2
    echo "$runs" >&2
    echo "inputs left: $(ls build-fuzz 2>/dev/null), expected: $left" >&2
    failures=$((failures + 1))
  fi
}

Check "found nothing" passed "$first" "" "$passed 0" "- 0" "- 0"
if [ "$(cat output)" != "$(cat "$passed")" ]; then
  echo "FAILED: found nothing: printed" >&2
  cat output >&2
  echo "expected the run's log, $passed" >&2
  failures=$((failures + 1))
fi
Check "a leak found" failed "$first" "$leak_input" "$leaked 1" "- 0" "- 0"
Check "the leak checker crashed; its input alone, then the target, passed" passed \
  "$first"$'\n'"$alone"$'\n'"$first" "" "$crashed 1" "- 0" "- 0"
Check "the leak checker crashed; its input alone crashed it again" failed \
  "$first"$'\n'"$alone" "$crash_input" "$crashed 1" "$crashed 1" "- 0"
Check "the leak checker crashed; its input alone passed, then the target found a leak" failed \
  "$first"$'\n'"$alone"$'\n'"$first" "$leak_input" "$crashed 1" "- 0" "$leaked 1"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "fuzz-target: every case ran as expected" >&2
