#!/usr/bin/env bash
# Cross-builds the Windows x64 modules with Debian's MinGW-w64 into build-windows/:
# the VST3 bundle, the VST 2.4 DLL, the Standalone EXE and the test host EXE. libpng and
# libjpeg-turbo are built once as static MinGW libraries from Debian's source packages and kept in
# build-windows/deps (delete that folder to rebuild them).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo_root/scripts/install-deps.sh" windows

build="${AMPLIORA_WINDOWS_BUILD_DIR:-$repo_root/build-windows}"
deps="$build/deps"
prefix="$deps/prefix"
toolchain="$repo_root/cmake/MinGW-w64-x86_64.cmake"
started=$SECONDS

# The machine's Debian mirror and release, read from its apt sources (deb822 or one-line form).
debian_mirror_and_suite() {
  local file uri="" suite=""
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    uri=$(awk '/^URIs:/ && /debian\/?$/ {print $2; exit}' "$file")
    suite=$(awk '/^Suites:/ {print $2; exit}' "$file")
    [ -n "$uri" ] && break
  done
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    read -r uri suite < <(awk '$1 == "deb" && $0 !~ /security/ {
        for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) { print $i, $(i + 1); exit } }' /etc/apt/sources.list)
  fi
  [ -n "$uri" ] && [ -n "$suite" ] || { echo "No Debian mirror found in the apt sources" >&2; exit 1; }
  echo "$uri $suite"
}

# apt-get with a configuration of its own inside the build folder: source entries for the
# machine's mirror; the machine's apt sources and lists stay untouched.
private_apt() {
  local dir="$deps/apt"
  if [ ! -f "$dir/apt.conf" ]; then
    local mirror suite
    read -r mirror suite < <(debian_mirror_and_suite)
    mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
      >"$dir/sources.list"
    cat >"$dir/apt.conf" <<CONF
Dir::Etc::SourceList "$dir/sources.list";
Dir::Etc::SourceParts "$dir/sources.list.d";
Dir::State::Lists "$dir/lists";
Dir::Cache "$dir/cache";
APT::Sandbox::User "root";
CONF
    APT_CONFIG="$dir/apt.conf" apt-get update -qq
  fi
  APT_CONFIG="$dir/apt.conf" apt-get "$@"
}

# Unpacks a Debian source package into $deps/src/<package>; echoes the source folder.
fetch_source() { # package
  local into="$deps/src/$1"
  if [ ! -d "$into" ] || [ -z "$(find "$into" -mindepth 1 -maxdepth 1 -type d)" ]; then
    rm -rf "$into" && mkdir -p "$into"
    (cd "$into" && private_apt source -qq "$1" >/dev/null)
  fi
  find "$into" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

cmake_for_windows() { # source-dir build-dir [cmake args...]
  local src="$1" dir="$2"; shift 2
  cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" >/dev/null
  cmake --install "$dir" >/dev/null
}

build_image_libraries() {
  if [ -f "$prefix/lib/libpng16.a" ] && [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/include/jpegint.h" ]; then
    echo "== Static libpng and libjpeg: cached in $prefix"
    return
  fi
  echo "== Static libpng and libjpeg from Debian's source packages"
  local png jpeg
  png=$(fetch_source libpng1.6)
  cmake_for_windows "$png" "$deps/build/libpng" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON

  jpeg=$(fetch_source libjpeg-turbo)
  cmake_for_windows "$jpeg" "$deps/build/libjpeg" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JPEG8=OFF
  # JUCE defines JPEG_INTERNALS, which needs the internal header; and its jconfig.h leaves out the
  # boolean typedef once windows.h is in, which JUCE's loader includes first.
  cp "$jpeg/jpegint.h" "$prefix/include/"
  sed -i 's|^#ifndef __RPCNDR_H__.*|#if 1 /* also after windows.h: JUCE reads this header in a namespace */|' \
    "$prefix/include/jconfig.h"
  grep -q "^#if 1 /\* also after windows.h" "$prefix/include/jconfig.h" \
    || { echo "jconfig.h no longer guards its boolean typedef as expected" >&2; exit 1; }
}

build_image_libraries

echo "== Windows modules (MinGW-w64, Release)"
configure "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DAMPLIORA_WINDOWS_DEPS_PREFIX="$prefix"
# The compiler's output (JUCE's own warnings under MinGW among it) goes to a log, shown on failure.
if ! cmake --build "$build" -j "$jobs" --target AmplioraPro_VST3 AmplioraPro_VST AmplioraPro_Standalone \
  ampliora-testhost >"$build/build.log" 2>&1; then
  grep -E -B2 -A12 "error|Error" "$build/build.log" | head -n 200
  echo "Windows build failed; the whole log: $build/build.log" >&2
  exit 1
fi

artefacts="$(artefacts_dir "$build")"
echo "== Built in $((SECONDS - started)) s:"
for module in "$artefacts/VST3/AmplioraPro.vst3/Contents/x86_64-win/AmplioraPro.vst3" \
  "$artefacts/VST/AmplioraPro.dll" "$artefacts/Standalone/AmplioraPro.exe" \
  "$build/tools/testhost/ampliora-testhost.exe"; do
  printf '  %10d bytes  %s\n' "$(stat -c %s "$module")" "${module#"$build"/}"
done
