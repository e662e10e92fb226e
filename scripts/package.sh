#!/usr/bin/env bash
# Builds the Debian package of the game: build/package/chipfall_VERSION_ARCH.deb.
# The package preset installs under /usr and leaves out the source tree's data folder as a
# fallback, so the program in the package can only use the data the package installs.
# Install it with: sudo apt-get install ./build/package/chipfall_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset package >/dev/null
cmake --build --preset package -j "$jobs"
rm -f build/package/chipfall_*.deb
(cd build/package && cpack -G DEB >/dev/null 2>&1) || (cd build/package && cpack -G DEB)
ls build/package/chipfall_*.deb
