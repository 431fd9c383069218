#!/usr/bin/env bash
# Builds the Release VST3, VST2 and Standalone modules, installs the plug-ins to ~/.vst3 and
# ~/.vst, and renders a short demo through the built VST3 as a smoke check.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo_root/scripts/install-deps.sh"

build="$repo_root/build"
configure "$build"
cmake --build "$build" -j "$jobs" --target AmplioraPro_VST3 AmplioraPro_VST AmplioraPro_Standalone ampliora-testhost

out="$(artefacts_dir "$build")"
mkdir -p "$HOME/.vst3" "$HOME/.vst"
rm -rf "$HOME/.vst3/AmplioraPro.vst3"
cp -R "$out/VST3/AmplioraPro.vst3" "$HOME/.vst3/"
cp "$out/VST/AmplioraPro.so" "$HOME/.vst/"
echo "Installed $HOME/.vst3/AmplioraPro.vst3 and $HOME/.vst/AmplioraPro.so"
echo "Standalone: $out/Standalone/AmplioraPro"

host="$build/tools/testhost/ampliora-testhost"
demo="$build/demo"
mkdir -p "$demo"
"$host" make-demo "$demo/demo-in.wav"
"$host" render "$HOME/.vst3/AmplioraPro.vst3" "$demo/demo-in.wav" "$demo/demo-out.wav" \
    --set parStereoWidth=0.8 --set parSizzle=0.3
echo "Demo rendered: $demo/demo-out.wav"
