#!/usr/bin/env bash
# Builds the fuzzers (clang's libFuzzer, with the address and undefined-behaviour sanitizers)
# and runs each one for SECONDS (default 10) from its seed corpus in fuzz/corpus/. The corpus
# in the repository is only read: new inputs go to a temporary folder. A finding stops the run
# with the input saved as crash-* in that folder, and the script fails.
#   scripts/fuzz.sh [SECONDS] [FUZZER...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${CHIPFALL_JOBS:-$(nproc 2>/dev/null || echo 2)}"

fuzzers=("$@")
if [ ${#fuzzers[@]} -eq 0 ]; then
  for f in fuzz/*_fuzzer.cpp; do fuzzers+=("$(basename "$f" .cpp)"); done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for fuzzer in "${fuzzers[@]}"; do
  name=${fuzzer%_fuzzer}
  mkdir -p "$work/$name/corpus"
  cp fuzz/corpus/"$name"/* "$work/$name/corpus/"
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="$PWD/fuzz/$name.dict")
  echo "== $fuzzer: $seconds s"
  if ! (cd "$work/$name" && "$OLDPWD/build/fuzz/$fuzzer" "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 corpus 2>"$work/$name/log"); then
    tail -40 "$work/$name/log"
    mkdir -p build/fuzz/findings
    cp "$work/$name"/crash-* "$work/$name"/timeout-* "$work/$name"/oom-* build/fuzz/findings/ 2>/dev/null || true
    echo "fuzz.sh: $fuzzer found a fault; the input is in build/fuzz/findings/"
    exit 1
  fi
  grep -E "stat::number_of_executed_units" "$work/$name/log" || true
done
