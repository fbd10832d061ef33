#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh [plain|asan]   (default: plain)
set -euo pipefail
cd "$(dirname "$0")/.."

kind="${1:-plain}"
case "$kind" in
  plain) dir=build; flags=(-DHV_SANITIZE=OFF) ;;
  asan)  dir=build-asan; flags=(-DHV_SANITIZE=ON -DHV_BUILD_BENCHMARKS=OFF) ;;
  *) echo "usage: $0 [plain|asan]" >&2; exit 2 ;;
esac

# The project's defaults are the one configuration; the sanitized tree differs
# only in the sanitizers and in leaving the benchmarks out.
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "${flags[@]}"
fi
cmake --build "$dir" -j "$(nproc)"
