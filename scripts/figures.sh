#!/usr/bin/env bash
# The measured figures: runs the benchmarks of bench/ on the plain build and
# writes their tables into the docs' generated sections (docs/figures.md,
# docs/records.md), each saying which command measured it, when, and on how
# many cores under what load. The browser test's figures (build/web/figures.json,
# kept by every `scripts/web.sh test` that passes whole) and the times of the test command's
# steps (build/test-timing.json, kept by every `scripts/test.sh` that passes)
# are written in too when present.
#
#   scripts/figures.sh [--build DIR] [--web] [--filter REGEX] [BENCHMARK...]
#
#   BENCHMARK     rules, startup, idle, solver, records, undo, tool-memory
#                 (default: all; solver takes the longest, some minutes)
#   --build DIR   measure the build in DIR as it is (default: build the plain
#                 build, as the test command does, into build/test first)
#   --web         run the web build's browser test first, for the site's figures
#   --filter RE   only the benchmarks whose names match RE (--benchmark_filter)
#
# The benchmarks that need a window run under their own Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

all=(rules startup idle solver records undo tool-memory)
usage() {
  echo "usage: $0 [--build DIR] [--web] [--filter REGEX] [BENCHMARK...]" >&2
  echo "  BENCHMARK: ${all[*]} (default: all)" >&2
  exit 2
}

build=""
web=no
filter=""
chosen=()
while (($# > 0)); do
  case "$1" in
    --build) (($# > 1)) || usage; build="$2"; shift 2 ;;
    --web) web=yes; shift ;;
    --filter) (($# > 1)) || usage; filter="$2"; shift 2 ;;
    -*) usage ;;
    *)
      [[ " ${all[*]} " == *" $1 "* ]] || { echo "$0: no benchmark $1" >&2; usage; }
      chosen+=("$1")
      shift
      ;;
  esac
done
command="scripts/figures.sh${build:+ --build $build}"
[[ "$web" == no ]] || command+=" --web"
command+="${filter:+ --filter $filter}"
((${#chosen[@]} > 0)) && command+=" ${chosen[*]}"
((${#chosen[@]} > 0)) || chosen=("${all[@]}")

scripts/setup.sh test
if [[ -z "$build" ]]; then
  build=build/test
  scripts/package.sh --build-only "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
[[ -d "$build/bench" ]] || { echo "$0: $build has no benchmarks (configured with TAVREL_BENCHMARKS=OFF?)" >&2; exit 1; }
build="$(cd "$build" && pwd)"

if [[ "$web" == yes ]]; then
  TAVREL_NATIVE_BUILD="$build" scripts/web.sh test
fi

results="$build/figures"
mkdir -p "$results"
measured=()
for name in "${chosen[@]}"; do
  case "$name" in
    tool-memory) program="$build/bench/tools/tavrel-bench-tool-memory" ;;
    *) program="$build/bench/$name/tavrel-bench-$name" ;;
  esac
  window=()
  # A screen large enough for the window at three times its size; -noreset
  # keeps the server up between the windows the benchmark opens in turn.
  [[ "$name" != startup && "$name" != idle ]] ||
    window=(xvfb-run -a -s "-screen 0 3840x2160x24 -noreset -nolisten tcp")
  echo "== $name"
  rm -f "$results/$name.json"
  "${window[@]}" "$program" --benchmark_out="$results/$name.json" --benchmark_out_format=json \
    ${filter:+"--benchmark_filter=$filter"}
  # A program none of whose benchmarks match the filter leaves its file empty:
  # its table stays as it is.
  if [[ -n "$filter" && ! -s "$results/$name.json" ]]; then
    echo "(no benchmark of $name matches $filter)"
    continue
  fi
  measured+=("$results/$name.json")
done
[[ -z "$filter" || ${#measured[@]} -gt 0 ]] ||
  { echo "$0: no benchmark of ${chosen[*]} matches $filter" >&2; exit 1; }
# Kept by the last passing browser test and test command, if any.
for kept in build/web/figures.json build/test-timing.json build/test-timing-quick.json; do
  [[ ! -f "$kept" ]] || measured+=("$kept")
done

python3 bench/render_figures.py --command "$command" --doc docs/figures.md --doc docs/records.md \
  "${measured[@]}"
echo "The figures are in docs/figures.md and docs/records.md (git diff docs/ shows them)."
