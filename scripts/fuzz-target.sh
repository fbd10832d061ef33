#!/usr/bin/env bash
# Runs one libFuzzer target and tells whether it found nothing, printing its
# output. The leak checker's own thread at times crashes while it stops the
# process's threads, as in the sanitized test shards: a target that failed
# that way and no other (scripts/leak-crash.sh) runs once more. First the
# input libFuzzer wrote out for that crash runs alone, so that an input that
# leaked as the checker crashed is checked again; it is deleted once that run
# passed, and the target then runs as it did at first. A failure of either
# run fails the target.
#   scripts/fuzz-target.sh <target> [-flag=value...] [corpus folder...]
set -euo pipefail

target="$1"
shift
# The flags alone run the target on one input given after them.
flags=()
for argument in "$@"; do
  if [[ "$argument" == -* ]]; then flags+=("$argument"); fi
done

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if "$target" "$@" >"$log" 2>&1; then
  cat "$log"
  exit 0
fi
cat "$log"
"$(dirname "$0")/leak-crash.sh" --fuzz <"$log" || exit 1

input="$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | head -n 1)"
if [ -n "$input" ]; then
  echo "=== $(basename "$target"): the leak checker crashed, no finding: once more, first on $input alone ==="
  "$target" "${flags[@]}" "$input" || exit 1
  rm -f -- "$input"
fi
echo "=== $(basename "$target"): once more ==="
"$target" "$@"
