#!/usr/bin/env bash
# Sets up what is missing, builds the game and starts it from the repository,
# which holds the game's data/ and config/ folders.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh play
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF -DTAVREL_BENCHMARKS=OFF >/dev/null
cmake --build build/play --target tavrel -j"$(nproc)"
exec build/play/tavrel
