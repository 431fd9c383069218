#!/usr/bin/env bash
# Opens a Windows module's editor with the Windows test host under wine, on an X display of its
# own (xvfb-run), and captures every window of the editor's size three times while it is open
# (a slow first frame still shows in a later one): wine draws OpenGL into an off-screen child
# window, which only a capture of that window shows.
# usage: editor-under-xvfb.sh <testhost.exe> <module as a Windows path> <output folder>
# The test host's output goes to <output folder>/editor.log, the captures to window-*.png.
# WINEPREFIX and the other wine settings come from the environment.
set -uo pipefail
testhost=$1 module=$2 out=$3
mkdir -p "$out" && rm -f "$out"/window-*.png "$out/editor.log"

# A wineserver left from an earlier run would keep the display it started with.
wineserver -w

xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
  testhost=$1 module=$2 out=$3
  wine "$testhost" editor "$module" --hold 6 >"$out/editor.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 600); do
    grep -q "^Editor open" "$out/editor.log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if size=$(sed -n "s/^Editor open: \([0-9]*\) x \([0-9]*\) .*/\1x\2/p" "$out/editor.log") && [ -n "$size" ]; then
    for round in 1 2 3; do
      for window in $(xwininfo -root -tree | awk -v size="$size+" "index(\$0, size) { print \$1 }"); do
        import -window "$window" "$out/window-$window-$round.png"
      done
      sleep 1
    done
  fi
  wait "$pid"' bash "$testhost" "$module" "$out"
status=$?

wineserver -w
exit $status
