#!/usr/bin/env bash
# The real binary, headless: from a stored agreement, a tap on each of the seven start-menu rows (one
# run each) opens that mode's screen with `mode` set.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# Row offsets below y0 (120 in the 480 x 854 window), screens and mode strings.
rows=("155 Tracker Tracker" "255 AdvisoryPlay Advisory_Play" "355 NormalPlay Normal_Play"
      "455 Simulator_new Simulator" "575 TambelGame Tambel" "675 JunketPlay Junket" "773 BrixelUltraSIM Brixel")
for row in "${rows[@]}"; do
  read -r offset screen mode <<< "$row"
  mkdir -p "$dir/$screen"
  printf '[Settings]\nAgreement = 1\n' > "$dir/$screen/Bug.ini"
  printf 'wait 100\ntap 40 %s\nwait 20\ndump %s\n' "$((120 + offset + 40))" "$dir/$screen.dump" > "$dir/$screen.txt"
  "$bin" --headless --trace --seed 1 --storage "$dir/$screen" --play "$dir/$screen.txt" 2> "$dir/$screen.log"
  grep -q "^screen $screen frame " "$dir/$screen.log" || { echo "row $offset did not open $screen"; cat "$dir/$screen.log"; exit 1; }
  grep -qx "mode=$mode" "$dir/$screen.dump" || { echo "row $offset: mode is $(grep '^mode=' "$dir/$screen.dump")"; exit 1; }
done
echo "menu rows: ok"
