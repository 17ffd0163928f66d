#!/usr/bin/env bash
# Rewrites the stored results of the recorded sessions (tests/replay/expected/<session>/) after a
# change that is meant to alter them, then replays every session against what was written.
# Review the change with `git diff tests/replay/expected` and commit it with the change.
# Usage: scripts/record-sessions.sh [build-dir] [session-name-regex]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
only="${2:-}"
[ -d "$build" ] || { echo "no build folder $build (scripts/setup.sh $build makes it)"; exit 1; }
cmake --build "$build" -j6 --target test_replay
# Results of sessions that no longer exist go too.
if [ -z "$only" ]; then
  for d in tests/replay/expected/*/; do
    [ -d "$d" ] || continue
    n="$(basename "$d")"
    [ -f "tests/replay/sessions/$n.play" ] || { echo "removing results of the gone session $n"; rm -rf "$d"; }
  done
fi
regex="^Sessions/Replay\.MatchesTheRecording/${only:+($only)( |$)}"
(cd "$build" && BACCARAT_REPLAY_RECORD=1 ctest -j6 --output-on-failure -R "$regex")
(cd "$build" && ctest -j6 --output-on-failure -R "$regex")
git status --short tests/replay/expected
git diff --stat tests/replay/expected | tail -1
