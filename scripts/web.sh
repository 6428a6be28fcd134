#!/usr/bin/env bash
# The game for web browsers: Emscripten builds it, with SDL2, SDL2_image,
# SDL2_ttf, FreeType, libpng and zlib built from Debian's own sources, into a
# static site in build/web/site/ (a page, its script, the game's script, wasm
# and data, the app's manifest, icons and service worker) that any static host
# serves as it is, under any path.
#
#   scripts/web.sh              install what is missing, build the site
#   scripts/web.sh serve [PORT] build it, then serve it on 127.0.0.1 (default port 8000)
#   scripts/web.sh test         build it, then run the browser test in headless Chromium
#                               (against the Linux tools of scripts/native-tools.sh:
#                               TAVREL_NATIVE_BUILD, or TAVREL_DEMO, names a build of them)
#   scripts/web.sh libraries    install what the test needs and build the libraries only
#                               (the test command does so beside its native builds)
#
# Everything comes from Debian's archive and, for the browser test's driver,
# the npm registry. The libraries are built once and kept in build/web/deps/
# while Debian's versions of them stand.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
mode="${1:-build}"
case "$mode" in
  build | serve | test | libraries) ;;
  *) echo "usage: $0 [build | serve [PORT] | test | libraries]" >&2; exit 2 ;;
esac

web="$root/build/web"
site="$web/site"
install_missing() {
  # cmake, make, pkg-config: the builds; dpkg-dev: the Debian sources;
  # fonts-dejavu-core: the font the game writes with, shipped in the data.
  local packages=(emscripten cmake make pkg-config dpkg-dev python3 fonts-dejavu-core)
  if [[ "$mode" == test || "$mode" == libraries ]]; then
    packages+=(chromium)
    # A Node.js from elsewhere brings its own npm; Debian's would conflict with it.
    command -v npm >/dev/null || packages+=(npm)
  fi
  scripts/install-missing.sh "${packages[@]}"
}

# Emscripten's tools find Debian's acorn only through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

deps="$web/deps"
prefix="$deps/install"

# The libraries' build, shared with the Windows build.
source scripts/cross-libraries.sh
jobs="$(cross_default_jobs)"
# Built for size: the page downloads every byte of them.
cross_setup "$deps" "$prefix" "$jobs" MinSizeRel emcmake cmake

# zlib with its own configure script: Debian's patch to its CMake build leaves
# no static library to build.
build_zlib() {  # source-tree
  printf '== building zlib ... '
  local tree="$deps/build/zlib" log="$deps/build/zlib.log" start=$SECONDS
  rm -rf "$tree"
  cp -a "$1" "$tree"
  (cd "$tree" && CFLAGS=-Os emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j"$(cross_jobs)" libz.a && emmake make install) >"$log" 2>&1 ||
    { echo "failed:"; tail -30 "$log"; return 1; }
  echo "$((SECONDS - start)) s"
}
# No assembly of any processor's in the wasm.
png_options=("${cross_png_options[@]}" -DPNG_HARDWARE_OPTIMIZATIONS=OFF)

# Only the FreeType modules a TrueType font needs (web/freetype_modules.h).
freetype_options=("${cross_freetype_options[@]}"
  "-DCMAKE_C_FLAGS=-DFT_CONFIG_MODULES_H=\\\"freetype_modules.h\\\" -I$root/web")

# Beside SDL2: zlib, then libpng and FreeType on it.
build_beside_sdl() {
  build_zlib "$(cross_source_tree zlib)"
  cross_build_library libpng "$(cross_source_tree libpng1.6)" "${png_options[@]}"
  cross_build_library FreeType "$(cross_source_tree freetype)" "${freetype_options[@]}"
}
build_dependencies() {
  cross_fetch_sources "$web/src" libsdl2 libsdl2-image libsdl2-ttf freetype zlib libpng1.6
  cross_build_libraries build_beside_sdl cross_sdl_options cross_image_options cross_ttf_options \
    "$(emcc --version | sed -n 1p)" "${png_options[*]}" "${freetype_options[*]}" \
    "$(cat web/freetype_modules.h)"
}

# The game on the libraries above, and the site around it.
build_site() {
  echo "== building the game for the web"
  local game="$web/game"
  emcmake cmake -S . -B "$game" -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF \
    -DTAVREL_BENCHMARKS=OFF -DTAVREL_WEB_DEPS="$prefix" >"$web/game.log" 2>&1 ||
    { tail -30 "$web/game.log"; return 1; }
  cmake --build "$game" --target tavrel -j"$jobs"
  # No wait of the game may be left out of Asyncify's reach.
  python3 web/check_waits.py "$game/tavrel.wasm" "$game/tavrel.js.symbols"
  # Put together beside the site and swapped in whole, so a server of the old
  # one never hands out a page of one build with the game of another.
  rm -rf "$site.new"
  mkdir -p "$site.new"
  cp web/index.html web/page.js web/app.js web/access.js web/play_line.js web/manifest.webmanifest \
    "$game/tavrel.js" "$game/tavrel.wasm" "$game/tavrel.data" "$site.new/"
  cp data/icons/tavrel_64.png "$site.new/icon.png"
  cp data/icons/web/tavrel_192.png "$site.new/icon-192.png"
  cp data/icons/web/tavrel_512.png "$site.new/icon-512.png"
  cp data/icons/web/tavrel_maskable.png "$site.new/icon-maskable.png"
  web/write_service_worker.sh "$site.new"
  rm -rf "$site"
  mv "$site.new" "$site"
  echo "The site is in ${site#"$root/"}/: serve that folder from any static host."
}

# The check of the waits catches a lost one: a program that waits through a
# virtual call and a std::function passes it built by the game's rule, and
# fails it built with indirect calls ignored, naming the functions of both
# ways; a wasm it cannot read is said as such, never taken for a finding.
check_the_wait_check() {
  echo "== the check of the waits, on a program that loses them"
  local programs="$web/game/tests/web" status=0 output name
  cmake --build "$web/game" --target tavrel_waits_kept tavrel_waits_lost -j"$jobs"
  python3 web/check_waits.py "$programs/tavrel_waits_kept.wasm" \
    "$programs/tavrel_waits_kept.js.symbols"
  output="$(python3 web/check_waits.py "$programs/tavrel_waits_lost.wasm" \
    "$programs/tavrel_waits_lost.js.symbols" 2>&1)" || status=$?
  echo "$output"
  ((status == 1)) || { echo "$0: the check of the waits ended with status $status, not 1" >&2; return 1; }
  for name in 'runFrame(Driver&)' 'runLater('; do
    grep -qF "check_waits: not instrumented, yet it can wait: $name" <<<"$output" ||
      { echo "$0: the check of the waits missed the lost wait in $name" >&2; return 1; }
  done
  head -c 100 "$programs/tavrel_waits_kept.wasm" >"$programs/tavrel_waits_cut.wasm"
  status=0
  output="$(python3 web/check_waits.py "$programs/tavrel_waits_cut.wasm" \
    "$programs/tavrel_waits_kept.js.symbols" 2>&1)" || status=$?
  if ((status != 2)) || ! grep -qF "$programs/tavrel_waits_cut.wasm" <<<"$output"; then
    echo "$0: on a cut wasm the check of the waits said (status $status): $output" >&2
    return 1
  fi
}

browser_test() {
  local native driver="$web/driver"
  # The native headless runner draws the frames the page must equal.
  native="$(scripts/native-tools.sh)"
  # The test's driver, playwright-core, and axe-core, as the lock file pins
  # them; installed again only when the lock file changes. It drives Debian's
  # Chromium.
  if ! cmp -s web/test/package-lock.json "$driver/package-lock.json" ||
    [[ ! -d "$driver/node_modules/playwright-core" ]]; then
    rm -rf "$driver"
    mkdir -p "$driver"
    cp web/test/package.json web/test/package-lock.json "$driver/"
    (cd "$driver" && npm ci --no-audit --no-fund --loglevel=error)
  fi
  echo "== the page's scripts (syntax)"
  local script
  for script in web/*.js web/test/*.js; do node --check "$script"; done
  echo "== browser test"
  # Its figures are kept in build/web/figures.json for scripts/figures.sh when
  # every check ran and passed.
  NODE_PATH="$driver/node_modules" node web/test/browser_test.js "$site" "$native/tools/demo/tavrel-demo" \
    "$root" "$web/figures.json"
}

install_missing
build_dependencies
[[ "$mode" != libraries ]] || exit 0
build_site
case "$mode" in
  serve)
    port="${2:-8000}"
    echo "Tavrel is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
    ;;
  test)
    check_the_wait_check
    browser_test
    ;;
esac
