#!/usr/bin/env bash
# Configures and builds one build tree, or only the named targets of it.
#   scripts/build.sh [plain|asan] [target...]   (default: plain, every target)
set -euo pipefail
cd "$(dirname "$0")/.."

kind="${1:-plain}"
shift || true
case "$kind" in
  plain) dir=build; flags=(-DHV_SANITIZE=OFF) ;;
  asan)  dir=build-asan; flags=(-DHV_SANITIZE=ON -DHV_PORTABLE_PATHS=ON -DHV_BUILD_BENCHMARKS=OFF) ;;
  *) echo "usage: $0 [plain|asan]" >&2; exit 2 ;;
esac

# Whether the tree's cache holds each of the flags already.
configured() {
  local flag name
  for flag in "${flags[@]}"; do
    flag="${flag#-D}"
    name="${flag%%=*}"
    grep -q "^${name}:[A-Z]*=${flag#*=}\$" "$dir/CMakeCache.txt" || return 1
  done
}

# The project's defaults are the one configuration; the sanitized tree differs
# only in the sanitizers, in the plain C++ paths in place of the vector ones
# (so the tests run both) and in leaving the benchmarks out. A tree already
# configured, by hand with `cmake -S . -B build` or by this script, keeps its
# generator; it is configured again only when it lacks one of the flags.
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -G Ninja "${flags[@]}"
elif ! configured; then
  cmake -S . -B "$dir" "${flags[@]}"
fi
cmake --build "$dir" -j "$(nproc)" ${1:+--target "$@"}
