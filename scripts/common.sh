# Shared by the build and test scripts.
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${AMPLIORA_JOBS:-$(nproc)}"
# Paths inside the checkout are hashed relative to it, so clones and worktrees share ccache hits.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$repo_root}"

configure() { # build-dir [cmake args...]
  local dir="$1"; shift
  cmake -S "$repo_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}

artefacts_dir() { # build-dir
  echo "$1/plugin/AmplioraPro_artefacts/Release"
}

# Starts Xvfb on a free display unless one is reachable already; exports DISPLAY.
ensure_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  command -v Xvfb >/dev/null || { echo "Xvfb not found: GUI tests will skip"; return 0; }
  local n
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do
      xdpyinfo >/dev/null 2>&1 && { trap 'kill $xvfb_pid 2>/dev/null || true' EXIT; return 0; }
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
  done
  echo "Could not start Xvfb: GUI tests will skip"
  unset DISPLAY
}
