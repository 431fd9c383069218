#!/usr/bin/env bash
# Speed figures, as ratios measured in one run: the Hartley transform against FFTW, one whole
# frame against four FFTW transforms, and processBlock as a multiple of real time.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo_root/scripts/install-deps.sh"
build="$repo_root/build"
configure "$build"
cmake --build "$build" -j "$jobs" --target ampliora_benchmark
"$build/tools/benchmark/ampliora_benchmark" "$@"
