#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in a tree of their own (build-fuzz)
# and runs them all at once, each briefly from its seeds. Exits non-zero when a target finds
# a crash, a sanitizer error or a broken invariant.
#   scripts/fuzz.sh [seconds per target]   (default 5)
#   scripts/fuzz.sh build                  (only builds the targets)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-5}"
dir=build-fuzz
targets=(xml_reader vfs_reader anims_reader map_reader effect_reader ability_reader template_reader
         story_reader particle_reader save_loader data_lines)

if [ ! -f "$dir/build.ninja" ]; then
  flags="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer"
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHV_FUZZ=ON -DHV_BUILD_TESTS=OFF -DHV_BUILD_BENCHMARKS=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags"
fi
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
if [ "$seconds" = build ]; then exit 0; fi

python3 fuzz/seeds.py "$dir/seeds"
# One target per process, all at once on one display: each runs for its time
# whatever the others do, so the run takes the time of one. A target's log is
# printed once it ends, with its verdict.
fuzz_one() {
  local target="$1" work="$dir/corpus/$1"
  mkdir -p "$work"
  # The readers report every broken input on stderr; -close_fd_mask=2 keeps
  # that out of the log while libFuzzer and the sanitizer still report.
  # The readers run from the repository root, where the data files they name
  # lie; images become textures and screens are built, which need a display.
  # Mesa's software GL then draws on the target's own thread
  # (LP_NUM_THREADS=0): the leak checker, which stops every thread of the
  # process after each input, has no driver threads to stop (stopping them
  # has crashed it), and the targets running at once do not each keep
  # threads of their own busy. A target whose only failure was the leak
  # checker's own crash runs once more (scripts/fuzz-target.sh).
  LP_NUM_THREADS=0 HV_FUZZ_DIR="$PWD/$dir/scratch/$target" ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
    ./scripts/fuzz-target.sh "$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$dir/" "$work" "$dir/seeds/$target"
}
fuzz_all() {
  local target status=0
  declare -A pids
  for target in "${targets[@]}"; do
    fuzz_one "$target" >"$dir/$target.log" 2>&1 &
    pids[$target]=$!
  done
  for target in "${targets[@]}"; do
    echo "=== fuzzing $target for ${seconds}s ===" >&2
    if wait "${pids[$target]}"; then
      cat "$dir/$target.log" >&2
      continue
    fi
    cat "$dir/$target.log" >&2
    status=1
    echo "=== $target: FAILED ===" >&2
  done
  return "$status"
}
# The functions travel as text: the display's wrapper is a plain shell, which
# drops exported functions.
./scripts/with-display.sh bash -c "$(declare -p dir seconds targets; declare -f fuzz_one fuzz_all); fuzz_all"
echo "Fuzzing found nothing." >&2
