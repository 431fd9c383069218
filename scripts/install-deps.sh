#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
# With "windows": also what the Windows cross-build and its tests under wine need.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  juce-modules-source fst-dev
  libgtest-dev libbenchmark-dev libfftw3-dev
  xvfb xauth x11-utils imagemagick mesa-utils libgl1-mesa-dri libxtst-dev
  fonts-beteckna
)

if [ "${1:-}" = windows ]; then
  packages+=(
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    libz-mingw-w64-dev
    dpkg-dev xz-utils
    wine wine64
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  # Another apt run (a second checkout's script, a fresh machine's automatic updates) may hold
  # apt's locks for a while: wait for them instead of failing.
  for attempt in $(seq 1 60); do
    $SUDO apt-get update -qq && break
    [ "$attempt" -lt 60 ] || exit 1
    echo "apt-get update failed; trying again in 15 s"
    sleep 15
  done
  $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi
