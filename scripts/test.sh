#!/usr/bin/env bash
# Sets up what is missing, checks the layout of the C++ files, then builds and
# runs every test: a plain build, the Debian package checked by lintian, a
# build under AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded
# fuzzing run of the file loaders and the text parsers, the web build
# driven in headless Chromium, and the Windows build run under wine. Real-window
# tests run under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="$(nproc)"

# Each step's heading says how far into the run it starts.
step() {  # title
  echo "== $1 (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"
}

scripts/setup.sh test

run_suite() {  # build folder
  # One X server of its own for the real-window tests, which run one at a time.
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    ctest --test-dir "$1" --output-on-failure -j"$jobs"
}

step "layout (.clang-format; clang-format -i FILE fixes it)"
git ls-files -z '*.cpp' '*.hpp' | xargs -0 clang-format --dry-run --Werror

step "plain build"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j"$jobs"
run_suite build/test

step "Debian package"
scripts/package.sh
# Infos and pedantic hints are shown; an error or a warning fails the run.
lintian --display-info --pedantic --fail-on error,warning build/package/tavrel_*.deb

step "AddressSanitizer and UndefinedBehaviorSanitizer build"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTAVREL_SANITIZE=ON -DTAVREL_BENCHMARKS=OFF >/dev/null
cmake --build build/sanitize -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
run_suite build/sanitize

step "fuzzing the file loaders and the text parsers"
scripts/fuzz.sh 60

step "web build and browser test"
# The page's frames are checked against the plain build's headless runner.
TAVREL_DEMO="$root/build/test/tools/demo/tavrel-demo" scripts/web.sh test

step "Windows build and its tests under wine"
# The Windows programs' frames and output are checked against the plain build's tools.
TAVREL_NATIVE_BUILD="$root/build/test" scripts/windows.sh test
step "every test passed"
