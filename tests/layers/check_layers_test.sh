#!/usr/bin/env bash
# The layer check catches what it exists for: in a scratch copy of the tree it
# passes as the tree stands, then fails, naming each, on wrong-way includes in
# every form, files and targets the table does not place, system headers and
# libraries of no row or of a row the layer may not use, wrong-way links, and a
# document that no longer shows the table.
# Usage: check_layers_test.sh SOURCE_DIR
set -euo pipefail
src="$(realpath "$1")"
check="$src/tests/layers/check_layers.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
tree="$scratch/tree"

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# The tree's files as git lists them, tracked or new, in a repository of their own.
mkdir "$tree"
git -C "$src" ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [[ ! -f "$src/$file" ]] || printf '%s\0' "$file"; done |
  tar -C "$src" --null -T - -cf - | tar -C "$tree" -xf -
git -C "$tree" init -q
git -C "$tree" add -A

configure() {  # build folder
  cmake -S "$tree" -B "$1" -DTAVREL_TESTS=OFF -DTAVREL_BENCHMARKS=OFF >"$1.log" 2>&1 ||
    { cat "$1.log"; fail "the scratch copy does not configure"; exit 1; }
}

# Runs the check; expects its status and, for a failure, every given finding
# (a finding marked "!" must not be there).
expect() {  # what ok|fails links-file finding...
  local what="$1" outcome="$2" links="$3" status=0 output finding
  shift 3
  output="$("$check" "$tree" "$links" 2>&1)" || status=$?
  if [[ "$outcome" == ok ]]; then
    ((status == 0)) || fail "$what: the check failed on the tree as it stands:"$'\n'"$output"
    return
  fi
  ((status == 1)) || fail "$what: the check ended with status $status, not 1:"$'\n'"$output"
  for finding in "$@"; do
    if [[ "$finding" == !* ]]; then
      ! grep -qF -- "${finding#!}" <<<"$output" || fail "$what: a finding '${finding#!}' in:"$'\n'"$output"
    else
      grep -qF -- "$finding" <<<"$output" || fail "$what: no finding '$finding' in:"$'\n'"$output"
    fi
  done
}

configure "$scratch/clean"
expect "the copy as it stands" ok "$scratch/clean/layers/links.txt"

# Includes of every form the compiler takes, in files the table knows and not.
echo '#include <app/entry.hpp>' >>"$tree/solver/search.cpp"
echo '#include "../app/entry.hpp"' >>"$tree/solver/position.cpp"
echo '#  include   "app/../app/hints.hpp"' >>"$tree/solver/solver.hpp"
printf '#include "app/entry.hpp"\n' >"$tree/solver/board.ipp"
printf '#include <SDL.h>\n' >"$tree/solver/moves.def"
echo '#include "moves.def"' >>"$tree/solver/board.hpp"
echo '#include "app/no_such_file.hpp"' >>"$tree/rnd/rnd.cpp"
echo '#include <SDL_video.h>' >>"$tree/view/board.cpp"
mkdir "$tree/engine"
printf '#include <SDL.h>\n#include "app/entry.hpp"\n' >"$tree/engine/engine.cpp"
printf '#include "view/text.hpp"\n' >"$tree/game/rules/rules.ixx"
echo '#include TAVREL_SOMEWHERE' >>"$tree/game/rules/rules.cpp"
echo '// The moves, one a line.' >"$tree/engine/tables.def"
printf '#include "engine/tables.def"\n' >"$tree/game/tables.cpp"
# System headers: of a row the layer does not name, and of no row, in the
# game's layers and the tests'.
printf '#include <X11/Xlib.h>\n' >"$tree/view/window.cpp"
printf '#include <GL/gl.h>\n' >"$tree/rnd/rnd.inl"
printf '#include <fcntl.h>\n' >"$tree/game/rules/open.cpp"
printf '#include <png.h>\n' >"$tree/solver/picture.cpp"
printf '#include <winsock2.h>\n' >"$tree/game/socket.cpp"
printf '#include <vector>\n#include <boost/asio.hpp>\n' >"$tree/tests/asio_test.cpp"
expect "planted includes" fails "$scratch/clean/layers/links.txt" \
  "solver/search.cpp:" "includes app/entry.hpp of the app layer" \
  "solver/position.cpp:" \
  "solver/solver.hpp:" "includes app/hints.hpp of the app layer" \
  "solver/board.ipp:1: the solver layer includes app/entry.hpp" \
  "solver/moves.def:1: the solver layer includes <SDL.h>, a sdl header" \
  "rnd/rnd.cpp:" "includes \"app/no_such_file.hpp\", which is no file of the tree" \
  "view/board.cpp:" "includes <SDL_video.h>, a sdl header" \
  "engine/engine.cpp is in no layer of the table" \
  "game/rules/rules.ixx:1: the rules layer includes view/text.hpp of the game layer" \
  "game/rules/rules.cpp:" "has an include the check cannot read" \
  "game/tables.cpp:1: the game layer includes engine/tables.def, which is in no layer of the table" \
  "view/window.cpp:1: the game layer includes <X11/Xlib.h>, a x11 header it may not use" \
  "rnd/rnd.inl:1: the rnd layer includes <GL/gl.h>, a system header of no row of the table" \
  "game/rules/open.cpp:1: the rules layer includes <fcntl.h>, a posix header it may not use" \
  "solver/picture.cpp:1: the solver layer includes <png.h>, a png header it may not use" \
  "game/socket.cpp:1: the game layer includes <winsock2.h>, a system header of no row of the table" \
  "tests/asio_test.cpp:2: the tests layer includes <boost/asio.hpp>, a system header of no row" \
  "!tests/asio_test.cpp:1:"
git -C "$tree" checkout -q -- . && git -C "$tree" clean -qfd

# Links and targets: a wrong-way link, SDL where it may not be, a target of
# no row, a target built from another layer's file.
cat >>"$tree/CMakeLists.txt" <<'EOF'
target_link_libraries(tavrel_solver PRIVATE tavrel_input)
target_link_libraries(tavrel_game PRIVATE PkgConfig::SDL2)
add_executable(tavrel-engine tools/replay/main.cpp)
target_link_libraries(tavrel-engine PRIVATE tavrel_app PkgConfig::SDL2)
target_sources(tavrel_rules PRIVATE app/hints.cpp)
target_link_libraries(tavrel_rules PRIVATE X11 ws2_32 ZLIB::ZLIB PkgConfig::PNG Threads::Threads)
target_link_libraries(tavrel_solver PRIVATE psapi)
target_link_libraries(tavrel_files PRIVATE psapi)
EOF
configure "$scratch/planted"
expect "planted links" fails "$scratch/planted/layers/links.txt" \
  "the target tavrel_solver (solver) links tavrel_input of the input layer" \
  "the target tavrel_game (game) links PkgConfig::SDL2, a sdl library" \
  "the target tavrel-engine (.) is in no layer of the table" \
  "the target tavrel_rules (rules) builds app/hints.cpp of the app layer" \
  "the target tavrel_rules (rules) links X11, a library of no row of the table" \
  "the target tavrel_rules (rules) links ws2_32, a library of no row of the table" \
  "the target tavrel_rules (rules) links ZLIB::ZLIB, a png library it may not use" \
  "the target tavrel_rules (rules) links PkgConfig::PNG, a png library it may not use" \
  "the target tavrel_rules (rules) links Threads::Threads, a posix library it may not use" \
  "the target tavrel_solver (solver) links psapi, a os library it may not use" \
  "!the target tavrel_files"
git -C "$tree" checkout -q -- .

# The table in one place: the document must show it as it stands.
sed -i 's/^solver *| tavrel_solver | solver\/ | rules rnd$/solver | tavrel_solver | solver\/ | rules rnd app/' \
  "$tree/tests/layers/layers.txt"
grep -q '^solver | tavrel_solver | solver/ | rules rnd app$' "$tree/tests/layers/layers.txt" ||
  fail "could not change the solver's row of the table"
expect "a table the document does not show" fails "$scratch/clean/layers/links.txt" \
  "docs/architecture.md does not show the table"

exit "$failed"
