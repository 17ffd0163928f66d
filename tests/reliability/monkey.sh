#!/usr/bin/env bash
# The monkey: random play scripts (taps, presses and releases at different places, moves when the
# script language has them, Backs, keys, the app menu's rows, pauses) over every mode, one storage
# folder and one script per seed, on the real binary headless (meant for the sanitizer build, where
# any memory fault or undefined behaviour ends the run with an error). After each run: the run
# ended cleanly, no money value of its dump is negative or not a number, and every stored file is
# whole and reads back (check_store). BACCARAT_MONEY_CHECK=1 makes the binary compare every money
# global with its table's ledger after each frame and abort at the first that differs. A failing
# seed's script is kept as the reproducer.
#
# Usage: monkey.sh BINARY CHECK_STORE [seeds (default 8)] [frames a seed (default 3000)]
#                  [first seed (default 1)] [jobs (default 4)] [folder for failing scripts]
set -uo pipefail
bin="$1"; check="$2"; seeds="${3:-8}"; frames="${4:-3000}"; first="${5:-1}"; jobs="${6:-4}"
keep="${7:-$PWD/monkey-failures}"
# In memory where there is a tmpfs: the storage layer flushes every write to disk.
work="$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy BACCARAT_MONEY_CHECK=1
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

# Moves join the events once the script language knows them.
printf 'move 10 10\n' > "$work/probe.txt"
mkdir -p "$work/probe"
has_move=0
"$bin" --headless --frames 2 --storage "$work/probe" --play "$work/probe.txt" 2>/dev/null && has_move=1

# Room: 720 x 1281 units in the 480 x 854 window, y0 = 120. The start menu's rows (x 40) and the app
# menu (its button, then its rows: Home, Options, About App, Legal Notice, Exit).
rows=(315 415 515 615 735 835 933)
menu_rows=(148 238 328 418 508)
keys=(left right up down enter space back A B C N P T 0 1 8 9)

# Writes the script of one seed; prints its frame count.
make_script() {
  local s="$1" out="$2" n=0 x y
  RANDOM="$s"
  {
    echo "# monkey seed $s"
    echo "wait 100"
    while [ "$n" -lt "$frames" ]; do
      local r=$((RANDOM % 100))
      x=$((RANDOM % 721)); y=$((RANDOM % 1282))
      if [ "$r" -lt 28 ]; then echo "tap $x $y"; n=$((n + 2))
      elif [ "$r" -lt 40 ]; then
        echo "press $x $y"
        local k m=$((RANDOM % 4))
        for ((k = 0; k < m; k++)); do
          x=$(( x + RANDOM % 161 - 80 )); y=$(( y + RANDOM % 241 - 120 ))
          if [ "$has_move" = 1 ]; then echo "move $x $y"; else echo "wait $((1 + RANDOM % 4))"; fi
          n=$((n + 4))
        done
        echo "release $((x + RANDOM % 41 - 20)) $((y + RANDOM % 41 - 20))"; n=$((n + 2))
      elif [ "$r" -lt 48 ]; then echo "back"; n=$((n + 2))
      elif [ "$r" -lt 54 ]; then echo "key ${keys[RANDOM % ${#keys[@]}]}"; n=$((n + 2))
      elif [ "$r" -lt 62 ]; then echo "tap 40 ${rows[RANDOM % ${#rows[@]}]}"; n=$((n + 2))
      elif [ "$r" -lt 66 ]; then
        echo "tap 670 50"; echo "wait $((5 + RANDOM % 20))"
        # Exit ends the run; it comes up rarely so most runs go the whole way.
        local row=$((RANDOM % 5)); [ "$row" -eq 4 ] && [ $((RANDOM % 8)) -ne 0 ] && row=$((RANDOM % 4))
        echo "tap 508 ${menu_rows[row]}"; n=$((n + 30))
      else local w=$((1 + RANDOM % 90)); echo "wait $w"; n=$((n + w))
      fi
    done
    echo "dump DUMP"
  } > "$out"
  echo "$n"
}

one() {
  local s="$1" d="$work/s$1"
  mkdir -p "$d/store"
  # Most seeds skip the shoe's shuffle and cut, so the frames go to play; some keep them. One seed
  # in five starts from hostile stored files: counts and amounts far beyond what a wallet shows,
  # balance files in forms the app never writes.
  if [ $((s % 4)) -eq 0 ]; then printf '[Settings]\nAgreement = 1\n' > "$d/store/Bug.ini"
  else printf '[Settings]\nAgreement = 1\nShuffle = 0\nCutcards = 0\n' > "$d/store/Bug.ini"; fi
  if [ $((s % 5)) -eq 3 ]; then
    printf '[Balance]\nNormal_Play = 1e20\nTambel = 1e20\nc_888 = 3000000000\nc_8888 = 3000000000\nc_88888 = 9\nc_888888 = 2\nComission = 1e18\nBalance_Won = 1e20\nNormal_Max = 1e20\nAuto_normal = 1e20\n[General]\nNormal_Level = 6\n[Viewer]\nNumber = 1000000\n' >> "$d/store/Bug.ini"
    printf '1e9' > "$d/store/global_balance.dat"
    printf '1234.7' > "$d/store/junket_balance.dat"
  fi
  mkdir -p "$d/start" && cp "$d/store/"* "$d/start/"
  local n; n=$(make_script "$s" "$d/play.txt")
  sed -i "s|DUMP|$d/run.dump|" "$d/play.txt"
  # A third of the seeds run as a small Android phone, a third as an iPhone (their own menu rows).
  local sys=()
  case $((s % 3)) in 1) sys=(--system android --display 360x640) ;; 2) sys=(--system ios --display 375x667) ;; esac
  echo "${sys[*]}" > "$d/system"
  local rc=0 why=""
  "$bin" --headless --trace --seed "$s" --date 2026-12-27 "${sys[@]}" --storage "$d/store" --play "$d/play.txt" > /dev/null 2> "$d/log" || rc=$?
  # The frames run: from the end line, or for a run that broke off, its last screen change.
  local ran; ran=$(sed -n 's/^headless run ended on .* at frame \([0-9]*\)$/\1/p' "$d/log" | tail -1)
  [ -n "$ran" ] || ran=$(sed -n 's/^screen .* frame \([0-9]*\)$/\1/p' "$d/log" | tail -1)
  if [ "$rc" -ne 0 ]; then why="exit $rc: $(grep -m1 -E 'ERROR|runtime error|line [0-9]+:' "$d/log")"
  elif [ -f "$d/run.dump" ]; then
    local bad
    bad=$(awk -F= '
      /^(bet_on|bet_area)=/ { next }
      /^(balance|junket_balance|house_comm|current_amt|max_bet|min_bet)[A-Za-z_]*=/ || /bet[A-Za-z0-9_]*=/ || /_total=/ ||
      /_winnings=/ || /_chips_bal=/ || /chips=/ {
        v = substr($0, index($0, "=") + 1)
        if (v ~ /[nN][aA][nN]|[iI][nN][fF]/ || (v ~ /^-?[0-9.]+([eE][-+]?[0-9]+)?$/ && v + 0 < 0) || v ~ /^\$?-/) print
      }' "$d/run.dump" | head -3 | tr '\n' ' ')
    [ -z "$bad" ] || why="money: $bad"
  fi
  if [ -z "$why" ] && ! "$check" "$d/store" > "$d/check"; then why="files: $(grep -v 'files checked' "$d/check" | head -2 | tr '\n' ' ')"; fi
  if [ -n "$why" ]; then
    mkdir -p "$keep"
    cp "$d/play.txt" "$keep/monkey-seed-$s.txt"
    cp "$d/log" "$keep/monkey-seed-$s.log"
    mkdir -p "$keep/monkey-seed-$s.store"
    cp "$d/start/"* "$keep/monkey-seed-$s.store/"
    echo "cp -r monkey-seed-$s.store STORE && BINARY --headless --seed $s --date 2026-12-27 ${sys[*]} --storage STORE --play monkey-seed-$s.txt" > "$keep/monkey-seed-$s.replay"
    echo "FAIL seed $s ${sys[*]} (frame ${ran:-?}): $why" > "$d/result"
  else
    echo "ok seed $s" > "$d/result"
  fi
  echo "${ran:-0}" > "$d/frames"
  rm -rf "$d/store"
}

export -f make_script one
export bin check frames work keep has_move
export rows_s="${rows[*]}" menu_s="${menu_rows[*]}" keys_s="${keys[*]}"
seq "$first" $((first + seeds - 1)) | xargs -P "$jobs" -I{} bash -c 'rows=($rows_s); menu_rows=($menu_s); keys=($keys_s); one {}'
total=0 failed=0
for r in "$work"/s*/result; do
  grep -q '^FAIL' "$r" && { failed=$((failed + 1)); cat "$r"; }
done
for f in "$work"/s*/frames; do total=$((total + $(cat "$f"))); done
echo "monkey: $seeds seeds from $first, $total frames, $failed failing (moves: $([ "$has_move" = 1 ] && echo on || echo off))"
[ "$failed" -eq 0 ]
