#!/usr/bin/env bash
# Fuzzes the key map loader with libFuzzer for a bounded time.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

CC=clang CXX=clang++ cmake -S . -B build/fuzz -DTAVREL_FUZZ=ON \
  -DTAVREL_TESTS=OFF -DTAVREL_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz --target tavrel_keymap_fuzz -j"$(nproc)"
# New inputs go to the first folder, so the repository's corpus stays as it is.
# A finding exits non-zero and leaves crash-*, leak-* or timeout-* in
# build/fuzz/findings.
mkdir -p build/fuzz/corpus build/fuzz/findings
build/fuzz/fuzz/tavrel_keymap_fuzz build/fuzz/corpus fuzz/corpus/keymap \
  -dict=fuzz/keymap.dict -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix=build/fuzz/findings/ -print_final_stats=1
