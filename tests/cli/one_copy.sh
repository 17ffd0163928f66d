#!/usr/bin/env bash
# The real binary, headless: while one copy plays at the casino table a second copy on the same
# storage folder is refused with a message and a non-zero exit; SIGTERM and SIGINT end the first copy
# as closing the window does (the table's departure is stored, the exit is clean); a copy killed
# outright leaves no lock behind.
set -uo pipefail
bin="$1"
dir="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
fail() { echo "cli one copy: $*"; exit 1; }
# Far more frames than the test ever waits for: the run ends only by a signal.
long=10000000
printf 'wait 100\ntapon obj_menu_morvane_bac_text\nwait %s\n' "$long" > "$dir/play.txt"

# Starts the first copy and waits until it stands at the casino table.
start_first() {
  "$bin" --headless --trace --storage "$dir/store" --play "$dir/play.txt" 2> "$dir/first.log" &
  pid=$!
  for _ in $(seq 1 600); do
    grep -q '^screen NormalPlay ' "$dir/first.log" && return 0
    kill -0 "$pid" 2>/dev/null || fail "the first copy ended early: $(cat "$dir/first.log")"
    sleep 0.05
  done
  fail "the first copy never reached the casino table"
}

for sig in TERM INT; do
  rm -rf "$dir/store"; mkdir -p "$dir/store"
  printf '[Settings]\nAgreement = 1\n' > "$dir/store/Bug.ini"
  start_first
  "$bin" --headless --storage "$dir/store" --frames 5 2> "$dir/second.log"
  rc=$?
  [ "$rc" -ne 0 ] || fail "a second copy on the same folder ran (exit 0)"
  grep -q 'another copy of the app is running on the storage folder' "$dir/second.log" ||
    fail "the second copy did not say why it stopped: $(cat "$dir/second.log")"
  grep -q 'Normal_Play' "$dir/store/Bug.ini" && fail "the wallet was stored before the table was left"

  kill -"$sig" "$pid"
  # A copy that ignores the signal would play on for minutes: it is given 30 s, then failed.
  for _ in $(seq 1 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && fail "SIG$sig: the first copy did not end"
  wait "$pid"; rc=$?; pid=""
  [ "$rc" -eq 0 ] || fail "SIG$sig: the first copy ended with $rc"
  frame=$(sed -n 's/^headless run ended on NormalPlay at frame \([0-9]*\)$/\1/p' "$dir/first.log")
  [ -n "$frame" ] && [ "$frame" -lt "$long" ] || fail "SIG$sig: the run did not end at the table: $(tail -2 "$dir/first.log")"
  # The departure at the game's end: the wallet and its companions, written out before the exit.
  for key in Normal_Play Balance_Won Normal_Max Normal_Level; do
    grep -q "^$key = " "$dir/store/Bug.ini" || fail "SIG$sig: $key was not stored: $(cat "$dir/store/Bug.ini")"
  done
  # The folder is free again.
  "$bin" --headless --storage "$dir/store" --frames 5 2> "$dir/after.log" || fail "SIG$sig: the folder stayed taken: $(cat "$dir/after.log")"
done

# A copy killed outright leaves the folder free.
start_first
kill -KILL "$pid"; wait "$pid" 2>/dev/null; pid=""
"$bin" --headless --storage "$dir/store" --frames 5 2> "$dir/after.log" || fail "a killed copy left the folder taken: $(cat "$dir/after.log")"
echo "cli one copy: ok"
