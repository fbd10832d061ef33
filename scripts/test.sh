#!/usr/bin/env bash
# Installs what is missing, checks the format of the changed C++ files, then
# builds and runs every test twice: in a plain build and under
# AddressSanitizer + UndefinedBehaviorSanitizer + LeakSanitizer; last, the
# file readers are fuzzed briefly. Exits non-zero on any failure.
#   scripts/test.sh [format] [plain] [asan] [fuzz]   (default: all four)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export GDK_BACKEND=x11
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
jobs="$(nproc)"

run_suite() {
  local kind="$1" dir="$2"
  echo "=== $kind build ===" >&2
  ./scripts/build.sh "$kind"
  echo "=== $kind tests ===" >&2
  ./scripts/with-display.sh ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
}

kinds=("${@:-format plain asan fuzz}")
for kind in ${kinds[*]}; do
  case "$kind" in
    format) ./scripts/check-format.sh ;;
    plain) run_suite plain build ;;
    asan) run_suite asan build-asan ;;
    fuzz) ./scripts/fuzz.sh ;;
    *) echo "unknown test kind: $kind" >&2; exit 2 ;;
  esac
done
echo "All tests passed." >&2
