#!/usr/bin/env bash
# Installs what is missing, checks the format of the changed C++ files,
# compiles every engine source alone (syntax only) for arm64, and the
# editor's, the tests' and the vector paths' for x86-64, then builds and runs
# every test: in a plain build once in a process of its own and all in one
# process (shuffled), and under AddressSanitizer + UndefinedBehaviorSanitizer +
# LeakSanitizer, with the plain C++ paths in place of the vector ones, all in
# one process (shuffled) but the newcomer's minutes-long play of the whole
# adventure, which the plain build runs once, in a process of its own, and
# leaves out of its shards; last, the file readers
# are fuzzed briefly. The plain tree's tests are built first; the sanitized
# tree, the syntax pass, the plain tree's benchmarks and the fuzz tree then
# compile beside the tests, one after another, each compile at the lowest
# priority while tests run and at normal priority once they have ended.
# Exits non-zero on any failure.
#   scripts/test.sh [format] [syntax] [plain] [asan] [fuzz]   (default: all five)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export GDK_BACKEND=x11
# Mesa's software GL renders on a thread per core in every test process; with
# a test on every core that is many times more threads than cores, and the
# editor's plays ran half again as long as with two each.
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
jobs="$(nproc)"

# The test programs in shards, every test after the others in one process,
# in an order the run prints (its seed), `repeat` times over.
run_whole() {
  local dir="$1" repeat="$2" log="$1/Testing/whole.log" name status=0
  mkdir -p "$dir/Testing"
  if GTEST_SHUFFLE=1 GTEST_REPEAT="$repeat" ./scripts/with-display.sh \
      ctest --test-dir "$dir" -L whole --output-on-failure -j "$jobs" 2>&1 | tee "$log"; then
    return 0
  fi
  if [ "$dir" != build-asan ]; then return 1; fi
  # The leak checker's own thread at times crashes at a process's exit while
  # it stops the GL driver's threads ("Tracer caught signal 11"), after every
  # test passed. A sanitized shard that failed that way, and only that way,
  # runs once more; any other failure fails the run at once.
  while IFS=: read -r _ name || [ -n "$name" ]; do
    if ./scripts/leak-crash.sh "$name" <"$log"; then
      echo "=== $name: every test passed, then the leak checker crashed at exit: once more ===" >&2
      GTEST_SHUFFLE=1 GTEST_REPEAT="$repeat" ./scripts/with-display.sh \
        ctest --test-dir "$dir" -R "^${name//./\\.}\$" --output-on-failure || status=1
    else
      status=1
    fi
  done <"$dir/Testing/Temporary/LastTestsFailed.log"
  return "$status"
}

# The tests of a built tree.
run_tests() {
  local kind="$1" dir="$2"
  echo "=== $kind tests ===" >&2
  if [ "$kind" = plain ]; then
    # Both forms in one run, so that the few long plays of the game keep
    # one core each while the short tests share the others. The newcomer's
    # play of the whole adventure runs once, in a process of its own (its
    # own filter overrides the one given here): its shard held it after a
    # quarter of the editor's tests, the same minutes-long play again, and
    # ended minutes after every other test.
    GTEST_FILTER='-NewcomerPlayTest.*' GTEST_SHUFFLE=1 GTEST_REPEAT=1 ./scripts/with-display.sh \
      ctest --test-dir "$dir" -L 'each|whole' --output-on-failure -j "$jobs" --timeout 300
  else
    # The newcomer's play of the whole adventure runs for minutes, and for
    # many more under the sanitizers: the plain build runs it, the sanitized
    # one every other test.
    GTEST_FILTER='-NewcomerPlayTest.*' run_whole "$dir" 1
  fi
}

# Compiles that need no display run beside the plain tests, one after
# another. While tests run, each compile runs at the lowest priority: the
# tests, which wait on the game's steps but have their time limits, lose
# little to them, and the compiles take the cores the tests leave idle
# (their long plays hold a core each long after the short tests are done).
# Once the tests have ended, the run waits for the compiles, which then run
# at normal priority, not behind every other process of the machine
# (scripts/compile-beside-tests.sh, through which ccache, the trees' compiler
# launcher, and the syntax pass run every compile). The sanitized tree comes
# first, as its tests wait for it; the syntax pass, the plain tree's other
# targets (the benchmarks) and the fuzz tree go on beside the sanitized
# tests. Each step writes its log and then its exit status.
background_compiles() {
  local step status beside="$PWD/scripts/compile-beside-tests.sh"
  export HV_TESTS_RUNNING="$testing"
  export CCACHE_PREFIX="$beside${CCACHE_PREFIX:+ $CCACHE_PREFIX}"
  export CCACHE_PREFIX_CPP="$beside${CCACHE_PREFIX_CPP:+ $CCACHE_PREFIX_CPP}"
  for step in "$@"; do
    SECONDS=0
    case "$step" in
      asan) ./scripts/build.sh asan ;;
      syntax) ./scripts/check-syntax.sh "$jobs" ;;
      benchmarks) ./scripts/build.sh plain ;;
      fuzz) ./scripts/fuzz.sh build ;;
    esac >"$logs/$step.log" 2>&1 && status=0 || status=$?
    echo "$SECONDS" >"$logs/$step.seconds"
    echo "$status" >"$logs/$step.status"
  done
}

# Waits for a background compile, prints its log and tells whether it passed.
await() {
  local step="$1"
  while [ ! -f "$logs/$step.status" ]; do
    kill -0 "$compiles" 2>/dev/null || break
    sleep 1
  done
  cat "$logs/$step.log" >&2
  echo "=== $step compiles: $(cat "$logs/$step.seconds" 2>/dev/null || echo '?') s, beside the tests ===" >&2
  [ "$(cat "$logs/$step.status" 2>/dev/null)" = 0 ]
}

requested() {
  local kind
  for kind in "${kinds[@]}"; do [ "$kind" = "$1" ] && return 0; done
  return 1
}

read -r -a kinds <<<"${*:-format syntax plain asan fuzz}"
for kind in "${kinds[@]}"; do
  case "$kind" in
    format | syntax | plain | asan | fuzz) ;;
    *) echo "unknown test kind: $kind" >&2; exit 2 ;;
  esac
done

logs="$(mktemp -d)"
# There while tests run.
testing="$logs/testing"
compiles=
stop_compiles() {
  if [ -n "$compiles" ]; then kill -- -"$compiles" 2>/dev/null || true; fi
  rm -rf "$logs"
}
trap stop_compiles EXIT

started="$(date +%s)"
if requested format; then
  SECONDS=0
  ./scripts/check-format.sh
  echo "=== format: ${SECONDS} s ===" >&2
fi
if requested plain; then
  SECONDS=0
  echo "=== plain build ===" >&2
  # What the tests run first; the rest of the tree beside them.
  ./scripts/build.sh plain engine_tests editor_tests
  echo "=== plain build: ${SECONDS} s ===" >&2
fi
# The sanitized tree, the syntax pass, the plain tree's other targets and the
# fuzz tree, in a process group of their own (so that a failure ends them all).
background=()
for kind in asan syntax plain fuzz; do
  if requested "$kind"; then background+=("${kind/#plain/benchmarks}"); fi
done
# The plain tests run beside the compiles from their start.
if requested plain; then : >"$testing"; fi
if [ "${#background[@]}" -gt 0 ]; then
  set -m
  background_compiles "${background[@]}" &
  compiles=$!
  set +m
fi
if requested plain; then
  SECONDS=0
  run_tests plain build
  rm -f "$testing"
  echo "=== plain tests: ${SECONDS} s ===" >&2
fi
if requested asan; then
  await asan
  SECONDS=0
  : >"$testing"
  run_tests asan build-asan
  rm -f "$testing"
  echo "=== asan tests: ${SECONDS} s ===" >&2
fi
if requested syntax; then
  await syntax
fi
if requested plain; then
  await benchmarks
fi
if requested fuzz; then
  await fuzz
  SECONDS=0
  ./scripts/fuzz.sh
  echo "=== fuzz run: ${SECONDS} s ===" >&2
fi
echo "=== all: $(($(date +%s) - started)) s ===" >&2
echo "All tests passed." >&2
