#!/usr/bin/env bash
# The real binary, headless: a first start waits for the disclaimer, taps its run button and ends on
# the start menu with the agreement stored; a second start skips the disclaimer.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cat > "$dir/first.txt" <<'SCRIPT'
# The run button appears at frame 90 of the splash screen (the logo takes 66 frames before it).
wait 160
tapon obj_run_app
wait 10
dump DIR/first.dump
SCRIPT
sed -i "s|DIR|$dir|" "$dir/first.txt"
"$bin" --headless --trace --storage "$dir/store" --play "$dir/first.txt" 2> "$dir/first.log"
grep -q '^screen StartMenu frame ' "$dir/first.log" || { echo "first run did not reach StartMenu"; cat "$dir/first.log"; exit 1; }
grep -q '^agreement=1$' "$dir/first.dump" || { echo "agreement not set"; exit 1; }
grep -A2 '^\[Settings\]' "$dir/store/Bug.ini" | grep -q '^Agreement *= *1' || { echo "Bug.ini lacks the agreement"; cat "$dir/store/Bug.ini"; exit 1; }

printf 'wait 80\n' > "$dir/second.txt"
"$bin" --headless --trace --storage "$dir/store" --play "$dir/second.txt" 2> "$dir/second.log"
splash=$(sed -n 's/^screen SplashScreen frame \([0-9]*\)$/\1/p' "$dir/second.log")
menu=$(sed -n 's/^screen StartMenu frame \([0-9]*\)$/\1/p' "$dir/second.log")
# Asked for in the splash screen's frame 1, the change happens at that frame's end.
[ -n "$splash" ] && [ -n "$menu" ] && [ "$menu" -eq $((splash + 2)) ] || { echo "second run: splash $splash, menu $menu"; cat "$dir/second.log"; exit 1; }

# A bad script line stops the run with a message naming the line.
printf 'wait 2\nfly 3\n' > "$dir/bad.txt"
if "$bin" --headless --storage "$dir/store" --play "$dir/bad.txt" 2> "$dir/bad.log"; then echo "bad script accepted"; exit 1; fi
grep -q 'line 2' "$dir/bad.log" || { cat "$dir/bad.log"; exit 1; }
echo "cli startup: ok"
