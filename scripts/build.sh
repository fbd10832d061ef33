#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh [plain|asan]   (default: plain)
set -euo pipefail
cd "$(dirname "$0")/.."

kind="${1:-plain}"
case "$kind" in
  plain) dir=build; flags=(-DHV_SANITIZE=OFF) ;;
  asan)  dir=build-asan; flags=(-DHV_SANITIZE=ON) ;;
  *) echo "usage: $0 [plain|asan]" >&2; exit 2 ;;
esac

# A first configure of a tree (CI's clean clone) compiles the engine as a few
# large units, which halves a full build; HV_UNITY_BUILD=OFF turns that off.
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHV_UNITY_BUILD="${HV_UNITY_BUILD:-ON}" "${flags[@]}"
fi
cmake --build "$dir" -j "$(nproc)"
