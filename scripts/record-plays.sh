#!/usr/bin/env bash
# Records the expected output of the recorded plays (tests/plays) with a build of this tree,
# after a change that is meant to alter what the game does. Run from the repository:
#   scripts/record-plays.sh [build/debug/chipfall]
set -eu
cd "$(dirname "$0")/.."
binary=${1:-build/debug/chipfall}
tests/plays/plays.sh record "$binary"
git status --short tests/plays
