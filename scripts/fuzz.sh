#!/usr/bin/env bash
# Fuzzes the loaders of the game's files (key map, pictures, settings) and the
# parsers of the command line and of lines of play with libFuzzer, sharing a
# bounded time among them. A finding exits non-zero and leaves crash-*,
# leak-*, timeout-* or oom-* in build/fuzz/findings/.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[[ $# -le 1 && "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [SECONDS]" >&2; exit 2; }
targets=(keymap picture settings command_line move_line)
share=$(( seconds / ${#targets[@]} > 0 ? seconds / ${#targets[@]} : 1 ))

# The game's build, and clang with its libFuzzer and sanitizer run-times.
scripts/setup.sh play
scripts/install-missing.sh clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DTAVREL_FUZZ=ON \
  -DTAVREL_TESTS=OFF -DTAVREL_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fuzzers=()
for target in "${targets[@]}"; do fuzzers+=("tavrel_${target}_fuzz"); done
cmake --build build/fuzz --target "${fuzzers[@]}" -j"${TAVREL_JOBS:-$(nproc)}"
# Most targets write each input to a scratch file, many times faster in memory
# than on a disk.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi
# New inputs go to build/fuzz/corpus/, so the repository's corpora stay as they are.
for target in "${targets[@]}"; do
  echo "== fuzzing $target for $share s"
  mkdir -p "build/fuzz/corpus/$target" build/fuzz/findings
  "build/fuzz/fuzz/tavrel_${target}_fuzz" "build/fuzz/corpus/$target" "fuzz/corpus/$target" \
    -dict="fuzz/$target.dict" -max_total_time="$share" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix=build/fuzz/findings/ -print_final_stats=1
done
