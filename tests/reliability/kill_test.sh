#!/usr/bin/env bash
# The kill test: runs the real binary headless on a script that writes every kind of file the app
# keeps (play_writes.txt), kills it with SIGKILL at a random moment, and checks that every file of
# the storage folder is whole (check_store); then restarts the app once and checks again, now also
# that no temporary file is left. Each lane keeps one storage folder from kill to kill, so every
# kill lands on the files the kills before left, and the settings keys may only ever grow.
#
# Half the kills fall anywhere in the run; the other half wait for a file of a randomly chosen kind
# to change and strike 0 to 20 ms later, inside or just after its write.
#
# Usage: kill_test.sh BINARY CHECK_STORE [kills (default 24)] [lanes (default 4)] [seed]
set -uo pipefail
bin="$1"; check="$2"; kills="${3:-24}"; lanes="${4:-4}"; seed="${5:-$RANDOM}"
here="$(cd "$(dirname "$0")" && pwd)"
# On a disk, not in memory: a write's flush to disk is part of the window a kill may hit.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
run=(--headless --seed 5 --date 2026-12-27)

# The length of one whole run, to draw the kill moments from. Its folder has symbolic links planted
# at names the run writes, pointing out of the folder: no write may go through them.
mkdir -p "$work/timing" "$work/outside"
printf '[Settings]\nAgreement = 1\nShuffle = 0\nCutcards = 0\n' > "$work/timing/Bug.ini"
planted=("Scorecard_1_1.PNG" "Scorecard_2_1.txt" "1_Report.txt" "A_standard_deck.txt" "Shoe_list.txt")
printf 'outside the storage folder\n' > "$work/outside.txt"
for f in "${planted[@]}"; do
  printf 'outside the storage folder\n' > "$work/outside/$f"
  ln -s "$work/outside/$f" "$work/timing/$f"
done
t0=$(date +%s%N)
"$bin" "${run[@]}" --storage "$work/timing" --play "$here/play_writes.txt" 2>/dev/null
span_ms=$(( ($(date +%s%N) - t0) / 1000000 ))
status=0
for f in "${planted[@]}"; do
  if ! cmp -s "$work/outside/$f" "$work/outside.txt"; then
    echo "kill test: a write of $f went through a symbolic link out of the storage folder"; status=1
  fi
  [ -L "$work/timing/$f" ] && rm "$work/timing/$f"
done
"$check" "$work/timing" > "$work/timing.check" || { echo "kill test: the files of a whole run are not whole"; cat "$work/timing.check"; status=1; }

patterns=("Bug.ini" "*.dat" "Scorecard_*.txt" "Scorecard_*.PNG" "*_Report.txt" "*shoe*.txt" "*decks.txt" "*Shoe*.txt")

lane() {
  local l="$1" n="$2" store="$work/lane$1" log="$work/lane$1.log"
  RANDOM=$(( seed * 31 + l ))
  mkdir -p "$store"
  printf '[Settings]\nAgreement = 1\nShuffle = 0\nCutcards = 0\n' > "$store/Bug.ini"
  : > "$store.keys"
  local files=0 bad=0 i
  for ((i = 1; i <= n; i++)); do
    touch "$work/stamp$l"; sleep 0.01
    "$bin" "${run[@]}" --storage "$store" --play "$here/play_writes.txt" 2>/dev/null &
    local pid=$! how
    if (( RANDOM % 2 )); then
      local ms=$(( (RANDOM * 32768 + RANDOM) % span_ms ))
      how="at ${ms} ms"
      sleep "$(printf '0.%03d' $((ms % 1000)))"; sleep $((ms / 1000))
    else
      local pat="${patterns[RANDOM % ${#patterns[@]}]}" delay=$(( RANDOM % 21 ))
      how="${delay} ms after a change of $pat"
      while kill -0 "$pid" 2>/dev/null && [ -z "$(find "$store" -maxdepth 1 -name "$pat" -newer "$work/stamp$l" -print -quit)" ]; do :; done
      sleep "$(printf '0.%03d' "$delay")"
    fi
    kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    if ! "$check" "$store" --temporaries-allowed --keys "$store.keys.now" > "$work/c$l"; then
      bad=$((bad + 1)); echo "lane $l kill $i ($how): $(grep -v 'files checked' "$work/c$l" | head -3 | tr '\n' ';')" >> "$log"
    fi
    files=$((files + $(sed -n 's/^\([0-9]*\) files checked.*/\1/p' "$work/c$l")))
    local lost; lost=$(comm -23 "$store.keys" "$store.keys.now" | tr '\n' ' ')
    [ -z "$lost" ] || { bad=$((bad + 1)); echo "lane $l kill $i ($how): Bug.ini lost keys: $lost" >> "$log"; }
    mv "$store.keys.now" "$store.keys"
    "$bin" "${run[@]}" --storage "$store" --play "$here/restart.txt" 2>/dev/null
    if ! "$check" "$store" --runs-whole > "$work/c$l"; then
      bad=$((bad + 1)); echo "lane $l kill $i ($how), after a restart: $(grep -v 'files checked' "$work/c$l" | head -3 | tr '\n' ';')" >> "$log"
    fi
    files=$((files + $(sed -n 's/^\([0-9]*\) files checked.*/\1/p' "$work/c$l")))
    # A folder with a damaged file starts again clean, so one fault is not counted at every kill.
    if [ "$bad" -gt 0 ] && grep -q "kill $i " "$log" 2>/dev/null; then
      find "$store" -mindepth 1 -delete; printf '[Settings]\nAgreement = 1\nShuffle = 0\nCutcards = 0\n' > "$store/Bug.ini"; : > "$store.keys"
    fi
  done
  echo "$n $files $bad" > "$work/lane$l.sum"
}

per=$(( (kills + lanes - 1) / lanes ))
for ((l = 0; l < lanes; l++)); do lane "$l" "$per" & done
wait
total=0 files=0 bad=0
for ((l = 0; l < lanes; l++)); do
  read -r a b c < "$work/lane$l.sum"; total=$((total + a)); files=$((files + b)); bad=$((bad + c))
  [ -f "$work/lane$l.log" ] && cat "$work/lane$l.log"
done
echo "kill test (seed $seed): $total kills, $files files checked, $bad faults (a whole run takes ${span_ms} ms)"
[ "$bad" -eq 0 ] && [ "$status" -eq 0 ]
