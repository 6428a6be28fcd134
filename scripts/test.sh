#!/usr/bin/env bash
# The test command. Sets up what is missing, checks the layout of the C++
# files, then builds and runs the tests.
#
#   scripts/test.sh          everything, as CI runs it: the plain build and its
#                            tests that need no window, the Debian package made
#                            from that build and checked by lintian, a build
#                            under AddressSanitizer and
#                            UndefinedBehaviorSanitizer and all its tests (real
#                            windows under Xvfb), a bounded fuzzing run of the
#                            file loaders and the text parsers, the web build
#                            driven in headless Chromium, and the Windows build
#                            run under wine
#   scripts/test.sh quick    the layout, the shell and Python scripts, the plain
#                            build and every one of its tests that needs no
#                            window (the layer check among them): no package,
#                            sanitizer, fuzzing, browser or wine
#
# TAVREL_JOBS: how many jobs the builds and the tests run at once (default:
# one a processor). CI (set by .ci/run): a skipped test fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
mode="${1:-all}"
case "$#:$mode" in
  0:all | 1:all | 1:quick) ;;
  *) echo "usage: $0 [quick]" >&2; exit 2 ;;
esac
jobs="${TAVREL_JOBS:-$(nproc)}"
export TAVREL_JOBS="$jobs"

# Each step's heading says how far into the run it starts. A run that passes
# keeps the steps' times in build/test-timing.json (the quick tier's in
# build/test-timing-quick.json), which scripts/figures.sh writes into the docs.
started_at="$(date -u +%FT%T+00:00)"
read -r load_1 load_5 load_15 _ </proc/loadavg
steps=()
step() {  # title
  echo "== $1 (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"
  steps+=("$SECONDS" "$1")
}
keep_timing() {
  local command="TAVREL_JOBS=$jobs scripts/test.sh" file=build/test-timing.json
  [[ "$mode" == all ]] || { command+=" $mode"; file="build/test-timing-$mode.json"; }
  python3 - "$file" "$mode" "$command" "$started_at" "$(nproc)" \
    "$load_1" "$load_5" "$load_15" "${steps[@]}" <<'EOF'
import json, sys
path, tier, command, date, cores, load_1, load_5, load_15, *steps = sys.argv[1:]
timing = {
    "kind": "test timing", "tier": tier, "command": command,
    "context": {"date": date, "num_cpus": int(cores),
                "load_avg": [float(load_1), float(load_5), float(load_15)]},
    "steps": [{"title": title, "start_s": int(start)}
              for start, title in zip(steps[0::2], steps[1::2])],
}
with open(path, "w", encoding="utf-8") as file:
    json.dump(timing, file, indent=2)
    file.write("\n")
EOF
}

# The web and Windows libraries build, and those builds' packages install,
# beside the native builds: their long configure scripts and downloads leave
# processors idle. Each logs to a file, shown when its tests start.
background_logs="$root/build/test-background"
declare -A background=()
start_in_background() {  # name command...
  local name="$1"
  shift
  mkdir -p "$background_logs"
  # A session of its own, so that a failed run stops it with all it started.
  setsid "$@" >"$background_logs/$name.log" 2>&1 &
  background[$name]=$!
}
join_background() {  # name
  local status=0
  wait "${background[$1]}" || status=$?
  unset "background[$1]"
  cat "$background_logs/$1.log"
  ((status == 0)) || { echo "$0: $1 failed (above)" >&2; return 1; }
}
stop_background() {
  local pid
  for pid in "${background[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
}
trap stop_background EXIT

scripts/setup.sh test

# Runs a build's tests. A test without a time limit of its own gets one, so a
# hang fails that test instead of holding the run; generous for the sanitizer
# build. Skipped tests are listed at the end, and fail the run under CI.
run_tests() {  # build-folder command-prefix... -- ctest-option...
  local build="$1" prefix=() status=0 skipped
  shift
  while [[ "$1" != -- ]]; do prefix+=("$1"); shift; done
  shift
  "${prefix[@]}" ctest --test-dir "$build" --output-on-failure --timeout 300 -j"$jobs" "$@" |
    tee "$build/ctest.log" || status=$?
  skipped="$(grep -E '^[[:space:]]+[0-9]+ - .+ \(Skipped\)$' "$build/ctest.log" || true)"
  if [[ -n "$skipped" ]]; then
    echo "==== SKIPPED: these tests of $build did not run:"$'\n'"$skipped" >&2
    [[ -z "${CI:-}" ]] || { echo "$0: a test skipped under CI fails the run" >&2; status=1; }
  fi
  return "$status"
}
# One X server of its own for the real-window tests, which run one at a time.
in_xvfb=(xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp")

if [[ "$mode" == all ]]; then
  start_in_background web_libraries scripts/web.sh libraries
  start_in_background windows_libraries scripts/windows.sh libraries
fi

step "layout (.clang-format; clang-format -i FILE fixes it)"
scripts/source-files.sh | xargs -0 clang-format --dry-run --Werror

step "shell scripts (shellcheck)"
# Every shell script of the tree, tracked or new: by its name or its first line.
shell_scripts=()
while IFS= read -r -d '' file; do
  [[ -f "$file" ]] || continue
  if [[ "$file" == *.sh ]] || head -n 1 "$file" | grep -qE '^#!.*[/ ](ba)?sh([[:space:]]|$)'; then
    shell_scripts+=("$file")
  fi
done < <(git ls-files -z --cached --others --exclude-standard)
shellcheck --external-sources "${shell_scripts[@]}"

step "Python scripts (syntax)"
python_scripts=()
while IFS= read -r -d '' file; do
  [[ ! -f "$file" ]] || python_scripts+=("$file")
done < <(git ls-files -z --cached --others --exclude-standard -- '*.py')
# Compiled into the build folder, never beside the sources.
((${#python_scripts[@]} == 0)) ||
  PYTHONPYCACHEPREFIX="$root/build/pycache" python3 -m py_compile "${python_scripts[@]}"

if [[ "$mode" == quick ]]; then
  step "plain build"
  scripts/package.sh --build-only build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
  step "the plain build's tests that need no window"
  run_tests build/test -- -LE window
  step "the quick tests passed"
  keep_timing
  exit 0
fi

step "plain build and the Debian package made from it"
scripts/package.sh build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Infos and pedantic hints are shown; an error or a warning fails the run.
lintian --display-info --pedantic --fail-on error,warning build/test/tavrel_*.deb
# The real-window tests run once, on the sanitizer build below.
step "the plain build's tests that need no window"
run_tests build/test -- -LE window

step "AddressSanitizer and UndefinedBehaviorSanitizer build"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTAVREL_SANITIZE=ON -DTAVREL_BENCHMARKS=OFF >/dev/null
cmake --build build/sanitize -j"$jobs"
step "the sanitizer build's tests, real windows under Xvfb among them"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
  run_tests build/sanitize "${in_xvfb[@]}" --

step "fuzzing the file loaders and the text parsers"
scripts/fuzz.sh 60

step "web build and browser test"
join_background web_libraries
# The page's frames are checked against the plain build's headless runner.
TAVREL_NATIVE_BUILD="$root/build/test" scripts/web.sh test

step "Windows build and its tests under wine"
join_background windows_libraries
# The Windows programs' frames and output are checked against the plain build's tools.
TAVREL_NATIVE_BUILD="$root/build/test" scripts/windows.sh test
step "every test passed"
keep_timing
