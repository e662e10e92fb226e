#!/usr/bin/env bash
# The window and sound back end (chipfall-sdl.so) is loaded only by the commands that need it:
# headless commands never map SDL or the module, a drawing command loads the module, and a
# program without its module says, in one line, where it looked.
#   back_end_module_check.sh CHIPFALL
set -u
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
assets="$here/../../data"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/share"

# What the dynamic loader opened while the command ran (forked plays included).
loaded() {
  LD_DEBUG=files "$@" 2>&1 >/dev/null | sed -n 's/.*file=\([^ ]*\) .*/\1/p' | sort -u
}

play=$here/../plays/level001.txt
seed=$(sed -n '1s/.*seed \([0-9]*\).*/\1/p' "$play")
headless=(
  "help"
  "check-levels --assets $assets"
  "run --assets $assets --level-number 1 --seed $seed --script $play"
  "sim --levels 1-1 --plays 2 --bot greedy --seed 1 --jobs 2 --limit 5 --json $tmp/sim.json"
)
for command in "${headless[@]}"; do
  # shellcheck disable=SC2086
  opened=$(loaded "$binary" $command | grep -E 'libSDL2|chipfall-sdl')
  if [ -n "$opened" ]; then
    echo "chipfall $command loaded the window back end: $opened"
    failed=1
  fi
done

opened=$(loaded "$binary" shot --assets "$assets" --page MainMenu --out "$tmp/menu.png")
if ! grep -q 'chipfall-sdl\.so$' <<<"$opened" || ! grep -q 'libSDL2' <<<"$opened"; then
  echo "chipfall shot did not load the window back end; it opened: $opened"
  failed=1
fi
[ -s "$tmp/menu.png" ] || { echo "chipfall shot wrote no picture"; failed=1; }

# The program alone, without its module beside it.
mkdir -p "$tmp/alone"
cp "$binary" "$tmp/alone/chipfall"
"$tmp/alone/chipfall" shot --assets "$assets" --page MainMenu --out "$tmp/alone.png" 2> "$tmp/alone.err"
status=$?
if [ $status -ne 2 ] || ! grep -q "^chipfall: error: the window and sound back end chipfall-sdl.so is missing (looked for $tmp/alone/chipfall-sdl.so, " "$tmp/alone.err"; then
  echo "chipfall shot without its module exited $status and said: $(cat "$tmp/alone.err")"
  failed=1
fi
# A module that is no loadable file is named, with the loader's reason.
echo "not a module" > "$tmp/alone/chipfall-sdl.so"
"$tmp/alone/chipfall" shot --assets "$assets" --page MainMenu --out "$tmp/alone.png" 2> "$tmp/alone.err"
status=$?
if [ $status -ne 2 ] || ! grep -q "^chipfall: error: cannot load the window and sound back end $tmp/alone/chipfall-sdl.so: .*file too short" "$tmp/alone.err"; then
  echo "chipfall shot with a broken module exited $status and said: $(cat "$tmp/alone.err")"
  failed=1
fi
# Headless commands don't need it at all.
"$tmp/alone/chipfall" check-levels --assets "$assets" > /dev/null || { echo "check-levels needs the module"; failed=1; }
exit $failed
