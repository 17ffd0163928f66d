#!/usr/bin/env bash
# The real binary replays a recorded session drawn, with every frame drawn only where it changed
# checked against the same frame drawn whole (BACCARAT_CHECK_PARTIAL_FRAMES=1 stops the app at the
# first that differs). The session's display is halved: the check draws each frame twice and reads
# both back. Usage: partial_frames.sh BINARY SESSION.play [WxH]
set -euo pipefail
bin="$1"
play="$2"
size="${3:-540x1200}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# shellcheck disable=SC2046
BACCARAT_CHECK_PARTIAL_FRAMES=1 "$bin" --headless $(sed -n 's/^#!//p' "$play") --display "$size" \
  --storage "$dir" --play "$play" 2> "$dir/log" || {
  echo "the replay of $play stopped (exit $?):"
  grep -v '^/-----/DEBUG\|^Fade In\|^Junket' "$dir/log" | tail -20
  exit 1
}
checked=$(grep -o '[0-9]* frames drawn in part matched' "$dir/log" | tail -1 | cut -d' ' -f1)
[ "${checked:-0}" -ge 200 ] || { echo "only ${checked:-0} frames were drawn in part and checked"; tail -5 "$dir/log"; exit 1; }
echo "$(basename "$play"): $checked frames drawn in part matched the whole frame"
