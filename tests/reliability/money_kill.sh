#!/usr/bin/env bash
# The money kill test: plays hands at the casino, junket and eights tables (play_money_*.txt) on the
# real binary, headless, and ends it the way a kill would: at every write step of a junket session
# and of a one-shoe ultra-high-speed run (before each rename of a file or of a set's journal, and
# before a journal is removed; the app's --exit-at-write-step), and with SIGKILL at random moments
# of random tables' play. After each end
# it starts the app once (which finishes a set of writes the end cut short), then checks with
# check_store that the stored wallet, fund and chip holdings are the money after some prefix of the
# writes the session asked for (its --write-log), none older than a write it saw done: never a pair
# that never stood together, never a lost settled state; and that each table's stored money is the
# last settled or departed state of its ledger (the app logs each one it stores), or, only when the
# end fell while that state's write was still queued, the one before it. It also checks that every file is whole,
# no temporary stays and every run's files are whole.
#
# Usage: money_kill.sh BINARY CHECK_STORE [random kills (default 12)] [seed] [junket step stride (default 1)]
set -uo pipefail
bin="$1"; check="$2"; kills="${3:-12}"; seed="${4:-$RANDOM}"; stride="${5:-1}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
RANDOM=$seed
tables=(casino junket eights)
bad=0 runs=0 behind=0 ledger_behind=0

# A folder as a returning user has it: the disclaimer agreed, the junket's two balances stored.
fresh() {
  rm -rf "$1"; mkdir -p "$1"
  printf '[Settings]\nAgreement = 1\nShuffle = 0\nCutcards = 0\n' > "$1/Bug.ini"
  printf '2600000' > "$1/global_balance.dat"
  printf '1000000000' > "$1/junket_balance.dat"
}

# The money files as they stand before a run.
money_files=(Bug.ini global_balance.dat junket_balance.dat)
snapshot() {
  rm -rf "$work/before"; mkdir -p "$work/before"
  for f in "${money_files[@]}"; do [ -f "$1/$f" ] && cp "$1/$f" "$work/before/"; done
  return 0
}

# After an end: a start-up that plays no frame, then the checks. $1 folder, $2 log, $3 what ended it.
after_end() {
  runs=$((runs + 1))
  "$bin" --headless --frames 0 --storage "$1" 2>/dev/null
  # Killed before its log began: it had written nothing, so the money files are as they were.
  if ! grep -q '^base ' "$2" 2>/dev/null; then
    for f in "${money_files[@]}"; do
      if ! cmp -s "$1/$f" "$work/before/$f" && { [ -f "$1/$f" ] || [ -f "$work/before/$f" ]; }; then
        bad=$((bad + 1)); echo "$3: $f changed before the run logged a write"
      fi
    done
    "$check" "$1" --runs-whole > "$work/check" || { bad=$((bad + 1)); echo "$3: $(grep -v 'files checked' "$work/check" | head -3 | tr '\n' ';')"; }
    return 0
  fi
  if ! "$check" "$1" --runs-whole --write-log "$2" > "$work/check"; then
    bad=$((bad + 1)); echo "$3: $(grep -v 'files checked' "$work/check" | head -3 | tr '\n' ';')"
  fi
  local b; b=$(sed -n 's/^money: the stored state is \([0-9]*\) writes behind.*/\1/p' "$work/check")
  [ -n "$b" ] && [ "$b" -gt 0 ] && behind=$((behind + 1))
  b=$(sed -n 's/^ledger: \([0-9]*\) of .*/\1/p' "$work/check")
  [ -n "$b" ] && [ "$b" -gt 0 ] && ledger_behind=$((ledger_behind + 1))
  return 0
}

# 1. Every write step of a junket session and of an ultra-high-speed run of one shoe, each from the
# same fresh folder, until a session runs to its end without reaching the step.
steps=0
for t in junket ultra; do
  step=0
  while :; do
    fresh "$work/s"
    snapshot "$work/s"
    rm -f "$work/log"
    "$bin" --headless --seed "$seed" --date 2026-12-27 --storage "$work/s" --write-log "$work/log" \
      --exit-at-write-step "$step" --play "$here/play_money_$t.txt" 2> "$work/err"
    grep -q '^headless run ended' "$work/err" && break
    after_end "$work/s" "$work/log" "$t, write step $step"
    step=$((step + stride))
  done
  [ "$step" -gt 0 ] || { bad=$((bad + 1)); echo "the $t session ran to its end without a write: $(tail -2 "$work/err")"; }
  steps=$((steps + step / stride))
done

# 2. SIGKILL at random moments of a random table's play, on one folder kept from kill to kill.
declare -A span
for t in "${tables[@]}"; do
  fresh "$work/t"
  t0=$(date +%s%N)
  "$bin" --headless --seed "$seed" --date 2026-12-27 --storage "$work/t" --play "$here/play_money_$t.txt" 2>/dev/null
  span[$t]=$(( ($(date +%s%N) - t0) / 1000000 ))
done
fresh "$work/k"
for ((i = 1; i <= kills; i++)); do
  t=${tables[RANDOM % 3]}
  ms=$(( (RANDOM * 32768 + RANDOM) % span[$t] ))
  snapshot "$work/k"
  rm -f "$work/log"
  "$bin" --headless --seed "$((seed + i))" --date 2026-12-27 --storage "$work/k" --write-log "$work/log" \
    --play "$here/play_money_$t.txt" 2>/dev/null &
  pid=$!
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  after_end "$work/k" "$work/log" "$t, killed at $ms ms"
done

echo "money kill test (seed $seed): $steps write steps (stride $stride) and $kills random kills," \
     "$runs ends checked, $behind with a queued write lost," \
     "$ledger_behind with a ledger state before the last (its write queued), $bad faults"
[ "$bad" -eq 0 ]
