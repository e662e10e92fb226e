#!/usr/bin/env bash
# The recorded plays: each levelNNN.txt is a player's game of the shipped level NNN, played
# headless with the seed named on its first line; levelNNN.expected.gz is what the game printed.
#   plays.sh check CHIPFALL    fails, with the first difference, where a play now prints otherwise
#   plays.sh record CHIPFALL   writes the .expected.gz files anew (after a change meant to alter play)
set -u
mode=$1
binary=$2
here=$(cd "$(dirname "$0")" && pwd)
assets="$here/../../data"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
for script in "$here"/level*.txt; do
  name=$(basename "$script" .txt)
  level=$((10#${name#level}))
  seed=$(sed -n '1s/.*seed \([0-9]*\).*/\1/p' "$script")
  "$binary" run --assets "$assets" --level-number "$level" --seed "$seed" --script "$script" > "$tmp/$name.out" 2> "$tmp/$name.err"
  echo "exit $?" >> "$tmp/$name.out"
  if [ "$mode" = record ]; then
    gzip -9 -n -c "$tmp/$name.out" > "$here/$name.expected.gz"
  elif ! gzip -d -c "$here/$name.expected.gz" | cmp -s "$tmp/$name.out" -; then
    echo "$name: the play differs from its recording (when that is meant, run scripts/record-plays.sh)"
    diff <(gzip -d -c "$here/$name.expected.gz" | tr ',' '\n') <(tr ',' '\n' < "$tmp/$name.out") | head -20
    failed=1
  fi
done
exit $failed
