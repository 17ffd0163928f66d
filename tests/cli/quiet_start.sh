#!/usr/bin/env bash
# A normal start is quiet. Headless, through the disclaimer, the start menu's fades and a practice
# table, it prints only what --help tells of: the line of the screen and frame the run ended on.
# --trace adds the debug lines. A window start prints at most one line, that there is no sound
# device (the sound libraries' own lines stay off the terminal).
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$bin" --help > "$dir/help.txt"
grep -q -- '--trace' "$dir/help.txt" && grep -q 'headless run ends with one line' "$dir/help.txt" ||
  { echo "--help does not tell of --trace and the closing line"; cat "$dir/help.txt"; exit 1; }

cat > "$dir/play.txt" <<'SCRIPT'
wait 160
tapon obj_run_app
wait 60
tapon obj_menu_practice_text
wait 400
SCRIPT
"$bin" --headless --seed 3 --date 2026-12-27 --storage "$dir/store" --play "$dir/play.txt" > "$dir/out" 2> "$dir/err"
[ ! -s "$dir/out" ] || { echo "a headless run printed on stdout:"; cat "$dir/out"; exit 1; }
[ "$(wc -l < "$dir/err")" -eq 1 ] && grep -qE '^headless run ended on [A-Za-z]+ at frame [0-9]+$' "$dir/err" ||
  { echo "a headless run printed more than its closing line:"; cat "$dir/err"; exit 1; }
grep -q 'AdvisoryPlay' "$dir/err" || { echo "the run did not reach the practice table:"; cat "$dir/err"; exit 1; }

# The same run with --trace prints the debug lines the quiet one kept back.
"$bin" --headless --trace --seed 3 --date 2026-12-27 --storage "$dir/store2" --play "$dir/play.txt" 2> "$dir/trace"
grep -q '^Fade In Created$' "$dir/trace" || { echo "--trace printed no debug line:"; cat "$dir/trace"; exit 1; }

# A window on SDL's invisible driver (asked for), with whatever sound the machine has.
env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=dummy "$bin" --seed 3 --storage "$dir/store3" --frames 30 > "$dir/wout" 2> "$dir/werr"
[ ! -s "$dir/wout" ] && [ "$(wc -l < "$dir/werr")" -le 1 ] &&
  { [ ! -s "$dir/werr" ] || grep -qx 'no sound device: the app plays no sound' "$dir/werr"; } ||
  { echo "a window start printed:"; cat "$dir/wout" "$dir/werr"; exit 1; }
echo "quiet start: ok"
