#!/usr/bin/env bash
# scripts/figures.sh with --filter, in a scratch copy of the scripts and the
# docs, on the plain build's benchmarks: a program none of whose benchmarks
# match leaves its table as it was while the others' are written, and a filter
# that matches nothing at all fails and changes no doc.
#   usage: figures_filter_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 SOURCE_DIR BUILD_DIR" >&2; exit 2; }
src="$(realpath "$1")" build="$(realpath "$2")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
tree="$scratch/tree"
mkdir -p "$tree/bench" "$tree/docs"
cp -a "$src/scripts" "$tree/"
cp "$src/bench/render_figures.py" "$tree/bench/"
cp "$src/docs/figures.md" "$src/docs/records.md" "$tree/docs/"
# The benchmarks run from the root, which holds the game's files.
ln -s "$src/data" "$tree/data"
ln -s "$src/config" "$tree/config"

section() {  # doc name: the lines of that measured section
  sed -n "/^<!-- measured: $2 -->\$/,/^<!-- end measured: $2 -->\$/p" "$1"
}
failed=0
fail() { echo "FAILED: $*"; failed=1; }

status=0
output="$("$tree/scripts/figures.sh" --build "$build" --filter '^UndoOnALongLine$' undo rules 2>&1)" ||
  status=$?
((status == 0)) || fail "a filter matching undo's benchmark alone ended with status $status:"$'\n'"$output"
grep -qF "(no benchmark of rules matches ^UndoOnALongLine\$)" <<<"$output" ||
  fail "no word that rules has no benchmark of the filter in:"$'\n'"$output"
undo="$(section "$tree/docs/figures.md" undo)"
{ grep -qF 'Measured by `scripts/figures.sh --build' <<<"$undo" && grep -q '^| UndoOnALongLine |' <<<"$undo"; } ||
  fail "the undo table was not written:"$'\n'"$undo"
[[ "$(section "$tree/docs/figures.md" rules)" == "$(section "$src/docs/figures.md" rules)" ]] ||
  fail "the rules table changed, yet none of its benchmarks ran"

cp "$tree/docs/figures.md" "$scratch/before.md"
status=0
output="$("$tree/scripts/figures.sh" --build "$build" --filter '^NoSuchBenchmark$' undo rules 2>&1)" ||
  status=$?
((status == 1)) || fail "a filter matching nothing ended with status $status, not 1:"$'\n'"$output"
grep -qF "no benchmark of undo rules matches" <<<"$output" || fail "no word of the empty filter in:"$'\n'"$output"
cmp -s "$scratch/before.md" "$tree/docs/figures.md" || fail "a filter matching nothing changed figures.md"
((failed == 0)) && echo "ok: figures.sh --filter writes the matching tables and keeps the others"
