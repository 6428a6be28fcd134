#!/usr/bin/env bash
# Prints the folder of a Linux build whose tools (tavrel-demo, tavrel-replay,
# tavrel-solve, and tavrel for --stats) print and draw what the web and
# Windows builds must match.
# That is TAVREL_NATIVE_BUILD when the caller names one (the test command
# names its plain build), else build/native, built here with just those tools.
# TAVREL_DEMO, a tavrel-demo of such a build, names its build as well.
# Usage: scripts/native-tools.sh   (progress on standard error)
set -euo pipefail
cd "$(dirname "$0")/.."
tools=(tools/demo/tavrel-demo tools/replay/tavrel-replay tools/solve/tavrel-solve tavrel)

build="${TAVREL_NATIVE_BUILD:-}"
if [[ -z "$build" && -n "${TAVREL_DEMO:-}" ]]; then
  build="${TAVREL_DEMO%/tools/demo/tavrel-demo}"
  [[ "$build" != "$TAVREL_DEMO" ]] ||
    { echo "$0: TAVREL_DEMO ($TAVREL_DEMO) is no BUILD/tools/demo/tavrel-demo" >&2; exit 2; }
fi
if [[ -n "$build" ]]; then
  build="$(realpath "$build")"
  for tool in "${tools[@]}"; do
    [[ -x "$build/$tool" ]] || { echo "$0: $build has no $tool" >&2; exit 1; }
  done
  echo "$build"
  exit 0
fi

build="$PWD/build/native"
echo "== building the Linux tools to compare with, in ${build#"$PWD/"}" >&2
mkdir -p "$build"
scripts/setup.sh play >&2
{ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVREL_TESTS=OFF -DTAVREL_BENCHMARKS=OFF &&
  cmake --build "$build" --target tavrel tavrel-demo tavrel-replay tavrel-solve -j"${TAVREL_JOBS:-$(nproc)}"; } \
  >"$build/build.log" 2>&1 || { tail -30 "$build/build.log" >&2; exit 1; }
echo "$build"
