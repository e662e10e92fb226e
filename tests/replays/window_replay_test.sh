#!/bin/bash
# A play recorded in the window (under Xvfb, driven by xdotool: clicks through the main page,
# the map and the level popup, then drags on the board) replays headless to the very
# state the window ended in: `chipfall run --replay` checks every recorded check line and the
# final dump, and fails on the first difference.
#
#   tests/replays/window_replay_test.sh CHIPFALL_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# In a sanitizer build the window's X and D-Bus libraries keep allocations to the end that the
# leak check would blame on the game; the window is recorded without that check, the replay
# (the game's own code, headless) keeps it.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
  "$here/record_window_play.sh" "$1" "$work/play.replay" 2 pages 2>"$work/record.err" || { cat "$work/record.err" >&2; exit 1; }
grep -q '^dump ' "$work/play.replay" || { echo "window_replay_test.sh: the recording has no final state" >&2; exit 1; }
grep -q '^button down' "$work/play.replay" || { echo "window_replay_test.sh: no press was recorded" >&2; exit 1; }
HOME=$work "$1" run --replay "$work/play.replay" > "$work/replayed.json"
[ "$(cat "$work/replayed.json")" = "$(sed -n 's/^dump //p' "$work/play.replay")" ]
