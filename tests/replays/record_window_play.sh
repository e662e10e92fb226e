#!/bin/bash
# Records a play of level 1 in the window, driven like a player's hand: under a virtual X
# display (Xvfb) xdotool presses chips and drags them onto their neighbours, one swap every
# 1.5 seconds, then closes the window. The recording ends with the window's final state, which
# `chipfall run --replay` must reach exactly.
#
#   tests/replays/record_window_play.sh CHIPFALL_BINARY OUT.replay [ROWS] [pages]
#
# ROWS (default 7) is how many board rows the sweep of drags covers. With "pages" the game
# opens on its main page and the play clicks its way to level 1 (Play, the level's button on
# the map, Play on its popup), as a player starts it; otherwise it starts on the board.
# Needs Xvfb and xdotool (scripts/install-deps.sh installs them).
set -euo pipefail
binary=$1
out=$2
rows=${3:-7}
start=(--level-number 1)
[ "${4:-}" = pages ] && start=()
work=$(mktemp -d)
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
game=
# Xvfb picks a free display and writes its number (other runs may hold some).
Xvfb -displayfd 3 -screen 0 1024x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "record_window_play.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -1 "$work/display")
unset SDL_VIDEODRIVER  # the window, on that display
HOME=$work SDL_AUDIODRIVER=dummy "$binary" play "${start[@]}" --seed 5 --size 540x960 \
    --data-dir "$work/data" --record "$out" &
game=$!
# The recording begins once the window and its game are set up (the window may be made
# anew while its renderer starts, so it is looked for only then).
for _ in $(seq 300); do
  lines=$(wc -l < "$out" 2>/dev/null || true)
  [ "${lines:-0}" -ge 9 ] && break
  sleep 0.1
done
win=
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --name '^Chipfall$' 2>/dev/null | head -1) || true
  [ -n "$win" ] && xdotool getwindowgeometry "$win" >/dev/null 2>&1 && break
  win=
  sleep 0.1
done
[ -n "$win" ] || { echo "record_window_play.sh: the window did not open" >&2; exit 1; }
sleep 2  # the first frames

# The centre of board cell (column, row from the top) of level 1 in a 540 x 960 window.
cx() { echo $(( 52 + 73 * $1 )); }
cy() { echo $(( 262 + 73 * $1 )); }
drag() {  # column row dcolumn drow: press, drag over five moves, release
  local x0 y0 x1 y1
  x0=$(cx "$1"); y0=$(cy "$2"); x1=$(cx $(( $1 + $3 ))); y1=$(cy $(( $2 + $4 )))
  xdotool mousemove --window "$win" "$x0" "$y0" mousedown 1
  for i in 1 2 3 4 5; do
    xdotool mousemove --window "$win" $(( x0 + (x1 - x0) * i / 5 )) $(( y0 + (y1 - y0) * i / 5 ))
    sleep 0.03
  done
  xdotool mouseup 1
  sleep 1.5
}
click() {  # x y: a press and a release
  xdotool mousemove --window "$win" "$1" "$2" mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 1.2
}
if [ ${#start[@]} -eq 0 ]; then
  click 270 450   # Play on the main page
  click 77 188    # level 1 on the map
  click 270 724   # Play on the level's popup
  sleep 1
fi
# Swaps that line up three on the seeded board, then a sweep of drags over the whole board.
drag 1 3 0 -1
for r in $(seq 6 -1 $(( 7 - rows ))); do
  for c in 0 2 4; do
    if (( (r + c) % 4 == 0 )); then drag "$c" "$r" 1 0; else drag "$c" "$r" 0 -1; fi
  done
done
sleep 1
kill -TERM "$game"
wait "$game"
game=
