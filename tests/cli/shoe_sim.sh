#!/usr/bin/env bash
# The real binary, headless: the shoe simulator, opened from the start menu by a script, deals whole
# shoes at its fastest speed with stop-after-every-shoe off, and restarts its screen for the next shoe.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/store"
printf '[Settings]\nAgreement = 1\nShuffle = 0\nCutcards = 0\nStop = 0\nSpeed = 3\n' > "$dir/store/Bug.ini"
cat > "$dir/play.txt" <<'SCRIPT'
wait 100
tapon obj_menu_sim_text
wait 30
tapon obj_sim_start_button
wait 3500
SCRIPT
"$bin" --headless --trace --seed 7 --storage "$dir/store" --play "$dir/play.txt" 2> "$dir/log"
starts=$(grep -c '^screen Simulator_new frame ' "$dir/log" || true)
[ "$starts" -ge 3 ] || { echo "the simulator screen started $starts times"; cat "$dir/log"; exit 1; }
for f in A_standard_deck.txt Shoe_list.txt Laced_Shoe.txt; do
  [ -s "$dir/store/$f" ] || { echo "no shoe dump $f"; ls "$dir/store"; exit 1; }
done
echo "shoe simulator: $starts screen starts, ok"
