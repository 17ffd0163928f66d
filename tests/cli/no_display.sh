#!/usr/bin/env bash
# A window start where no display can be opened says so in one line and fails, rather than running
# unseen on SDL's offscreen driver (no X or Wayland display, no driver asked for).
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir -m 700 "$dir/runtime"
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$dir/runtime" \
  "$bin" --storage "$dir/store" --frames 600 > "$dir/out" 2> "$dir/err" || rc=$?
[ "$rc" -ne 0 ] || { echo "a start without a display succeeded"; cat "$dir/err"; exit 1; }
[ ! -s "$dir/out" ] && [ "$(cat "$dir/err")" = "no display: use --headless" ] ||
  { echo "a start without a display printed:"; cat "$dir/out" "$dir/err"; exit 1; }
# --headless needs none.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --headless --storage "$dir/store" --frames 5 2> /dev/null
echo "no display: ok"
