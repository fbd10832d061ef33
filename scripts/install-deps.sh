#!/usr/bin/env bash
# Installs every Debian package the build, the editor and the tests need.
# Packages already present are skipped so a warm machine pays nothing.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build ccache pkg-config
  libsfml-dev libopenal-dev
  libwxgtk3.2-dev libgtk-3-dev libx11-dev libxtst-dev
  librapidxml-dev libmuparser-dev zlib1g-dev
  libgtest-dev googletest libbenchmark-dev
  xvfb xauth x11-utils libgl1-mesa-dri mesa-utils libglx-mesa0
  fonts-dejavu-core
  clang libclang-rt-14-dev clang-format
  g++-aarch64-linux-gnu python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
