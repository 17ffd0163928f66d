#!/usr/bin/env bash
# The real binary's frame log: one line a frame, numbered from 1 without a gap, each naming the screen
# the frame ran on (a screen started after frame F runs from frame F + 1), with two times in ms.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --trace --seed 1 --storage "$dir/store" --frames 120 --frame-times "$dir/frames.txt" 2> "$dir/log"
[ "$(head -1 "$dir/frames.txt")" = "# frame screen logic_ms draw_ms" ] || { echo "no header"; head -3 "$dir/frames.txt"; exit 1; }
awk 'NR > 1 {
  if ($1 != NR - 1) { print "line " NR ": frame " $1 ", not " NR - 1; bad = 1 }
  if (NF != 4 || $3 !~ /^[0-9]+\.[0-9]+$/ || $4 !~ /^[0-9]+\.[0-9]+$/) { print "line " NR ": " $0; bad = 1 }
} END { if (NR != 121) { print NR - 1 " frames logged, not 120"; bad = 1 } exit bad }' "$dir/frames.txt"
# Each screen the trace saw start (after frame F) is the screen of frame F + 1 and of none before.
while read -r _ name _ at; do
  first=$(awk -v s="$name" '$2 == s { print $1; exit }' "$dir/frames.txt")
  [ "$first" = "$((at + 1))" ] || { echo "$name started after frame $at but is first logged at frame ${first:-none}"; exit 1; }
done < <(grep '^screen ' "$dir/log")
[ "$(grep -c '^screen ' "$dir/log")" -ge 2 ] || { echo "the run saw no change of screen"; cat "$dir/log"; exit 1; }
echo "frame log: 120 frames, $(grep -c '^screen ' "$dir/log") screens, ok"
