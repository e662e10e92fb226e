#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it. Arguments go to `chipfall`.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target chipfall
exec ./build/release/chipfall "$@"
