#!/usr/bin/env bash
# Fails on an include or a link that goes against the layers of
# docs/architecture.md: each layer uses only those below it that it lists, and
# SDL's headers stay in the platform layer. Reads the sources' `#include "..."`
# lines and the links CMake wrote for every target.
# Usage: check_layers.sh SOURCE_DIR LINKS_FILE
set -uo pipefail
src="$1" links="$2"

# The layer of a file, by its path from the source root. Order matters: the
# first pattern that fits decides.
layer_of_file() {
  case "$1" in
    platform/files/*) echo files ;;
    rnd/rnd.*) echo rnd ;;
    game/rules.* | game/rules/* | game/commands.hpp | game/tile_of_roll.hpp) echo rules ;;
    app/dx.* | app/fatal_error.hpp | platform/backend.hpp) echo dx ;;
    app/move_line.*) echo lines ;;
    input/*) echo input ;;
    solver/*) echo solver ;;
    game/* | view/* | rnd/*) echo game ;;
    platform/*) echo platform ;;
    app/main.cpp) echo program ;;
    app/*) echo app ;;
    lib/replay/*) echo replay ;;
    lib/demo/*) echo demo ;;
    tools/art/*) echo art ;;
    tools/*) echo tools ;;
    *) echo top ;;  # tests, benchmarks, fuzzing
  esac
}

layer_of_target() {
  case "$1" in
    tavrel_files) echo files ;;
    tavrel_rnd) echo rnd ;;
    tavrel_rules) echo rules ;;
    tavrel_dx) echo dx ;;
    tavrel_move_line) echo lines ;;
    tavrel_input) echo input ;;
    tavrel_solver) echo solver ;;
    tavrel_game) echo game ;;
    tavrel_canvas | tavrel_*_backend) echo platform ;;
    tavrel) echo program ;;
    tavrel_app) echo app ;;
    tavrel_replay) echo replay ;;
    tavrel_demo) echo demo ;;
    tavrel-art) echo art ;;
    tavrel-demo | tavrel-replay | tavrel-solve) echo tools ;;
    *) echo top ;;
  esac
}

# What each layer may use besides itself; "*" is everything.
declare -A may_use=(
  [files]=""
  [rnd]=""
  [rules]="rnd"
  [dx]=""
  [lines]="rules rnd files"
  [input]="dx files"
  [solver]="rules rnd"
  [game]="rules rnd input dx files"
  [platform]="dx input files"
  [app]="game solver lines rules rnd input dx files"
  [program]="app game solver lines rules rnd input dx files platform"
  [replay]="rules rnd"
  [demo]="app game solver lines rules rnd input dx files platform"
  [tools]="replay demo solver lines rules rnd files"
  [art]=""
  [top]="*"
)
# The layers whose files may include SDL's headers or link SDL.
sdl_layers=" platform art top "

allowed() {  # user used
  [[ "$1" == "$2" || "${may_use[$1]}" == "*" || " ${may_use[$1]} " == *" $2 "* ]]
}

failed=0
complain() {
  echo "layers: $*"
  failed=1
}

cd "$src" || exit 2
checked=0
while IFS= read -r -d '' file; do
  file="${file#./}"
  user="$(layer_of_file "$file")"
  [[ "$user" == top ]] && continue
  checked=$((checked + 1))
  while IFS=: read -r line text; do
    if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      included="${BASH_REMATCH[1]}"
      [[ -e "$included" ]] || included="$(dirname "$file")/$included"
      used="$(layer_of_file "$included")"
      allowed "$user" "$used" ||
        complain "$file:$line: the $user layer includes $included of the $used layer"
    elif [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<SDL ]]; then
      [[ "$sdl_layers" == *" $user "* ]] ||
        complain "$file:$line: the $user layer includes SDL; only the platform layer may"
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
done < <(find app game rnd input view solver platform lib tools -type f \
           \( -name '*.cpp' -o -name '*.hpp' \) -print0)
[[ $checked -gt 50 ]] || complain "only $checked source files found under $src"

[[ -s "$links" ]] || complain "no links listed in $links"
while read -r target dependencies; do
  user="$(layer_of_target "${target%:}")"
  for dependency in $dependencies; do
    if [[ "$dependency" == tavrel* ]]; then
      used="$(layer_of_target "$dependency")"
      allowed "$user" "$used" ||
        complain "the target ${target%:} ($user) links $dependency of the $used layer"
    elif [[ "$dependency" == *SDL* && "$sdl_layers" != *" $user "* ]]; then
      complain "the target ${target%:} ($user) links SDL; only the platform layer may"
    fi
  done
done <"$links"

exit "$failed"
