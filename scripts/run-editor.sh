#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor on the sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh plain
export GDK_BACKEND=x11
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display (DISPLAY is not set): the editor needs a screen. Starting it on a virtual one." >&2
  exec ./scripts/with-display.sh ./build/HVEdytor "$@"
fi
exec ./build/HVEdytor "$@"
