#!/usr/bin/env bash
# Builds and runs the whole test suite: the engine and processor tests under AddressSanitizer +
# UndefinedBehaviorSanitizer, the concurrency tests under ThreadSanitizer, then every unit,
# editor and host test of the Release build through ctest (its summary closes the output), the
# Windows modules among them: cross-built with MinGW-w64 and run under wine.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo_root/scripts/install-deps.sh"
ensure_display
# The display is ours: a GUI test that finds none fails instead of skipping.
export AMPLIORA_REQUIRE_DISPLAY=1

# Engine and processor suites under ASan + UBSan (only the unit test binary is built).
asan="$repo_root/build-asan"
configure "$asan" -DAMPLIORA_SANITIZE=address,undefined
cmake --build "$asan" -j "$jobs" --target ampliora_tests
echo "== ASan + UBSan: engine and processor tests"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$asan/tests/ampliora_tests" --gtest_filter="${AMPLIORA_ASAN_FILTER:-Hartley*:Spectral*:SampleKernels*:*BlockPath*:Equaliser*:Processor*:Concurrency*:Realtime*:ProgramMenu*}"

# The OpenGL displays and the editor opened and closed (50 times while audio runs, and before its
# first frame is drawn), under ASan + LSan.
# Mesa's driver is preloaded so that it stays mapped until the leak check: its own allocations
# then stay reachable instead of showing as leaks of an unloaded module.
echo "== ASan + UBSan: OpenGL displays"
dri_driver="$(find /usr/lib -name swrast_dri.so -path '*/dri/*' 2>/dev/null | head -n 1)"
LD_PRELOAD="$("${CXX:-c++}" -print-file-name=libasan.so)${dri_driver:+ $dri_driver}" \
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$repo_root/tests/support/lsan-opengl.supp" \
  "$asan/tests/ampliora_tests" --gtest_filter="${AMPLIORA_ASAN_GL_FILTER:-Display*:EditorDisplays*:EditorFixture.OpensAndCloses*:ClippingWarning*:ShapeCurve*:PanelViewports*:SpectrumTexture*-EditorDisplays.WithoutACoreProfile*}"

# Parameter and equaliser changes from another thread while audio runs or the curve editor is
# dragged, under TSan.
tsan="$repo_root/build-tsan"
configure "$tsan" -DAMPLIORA_SANITIZE=thread
cmake --build "$tsan" -j "$jobs" --target ampliora_tests
echo "== TSan: concurrency tests"
TSAN_OPTIONS=halt_on_error=1 "$tsan/tests/ampliora_tests" --gtest_filter='Concurrency*:EqualiserTest.*Thread*'

# The Windows modules and test host, tested under wine against the Release build's modules.
windows="$repo_root/build-windows"
AMPLIORA_WINDOWS_BUILD_DIR="$windows" "$repo_root/scripts/build-windows.sh"

# Everything, Release, through ctest.
build="$repo_root/build"
configure "$build" -DAMPLIORA_WINDOWS_BUILD_DIR="$windows"
cmake --build "$build" -j "$jobs" --target ampliora_tests ampliora_host_tests ampliora_screen_tests ampliora-testhost \
  ampliora_benchmark ampliora_windows_tests
mkdir -p "$build/test-output"
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600
