#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: first the debug build,
# then the address + undefined-behaviour sanitizer build; before them, the Debian package is built
# and checked as installed. `--quick` runs the debug build only.
set -euo pipefail
cd "$(dirname "$0")/.."

presets=(debug asan-ubsan)
if [ "${1:-}" = "--quick" ]; then presets=(debug); fi

./scripts/install-deps.sh

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
jobs=$(nproc 2>/dev/null || echo 2)

# ---- package: the Debian package, unpacked into a scratch root and run from another folder
# (scripts/package-test.sh says what it checks).
if [ "${1:-}" != "--quick" ]; then
  echo "== package: build the Debian package and check it as installed"
  ./scripts/package-test.sh
fi
# ---- end of package

for preset in "${presets[@]}"; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done

if [ "${1:-}" != "--quick" ]; then
  echo "== fuzzers: a short run of each"
  CHIPFALL_JOBS=$jobs ./scripts/fuzz.sh 10
fi
