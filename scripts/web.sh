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
#
# Everything comes from Debian's archive and, for the browser test's driver,
# the npm registry. The libraries are built once and kept in build/web/deps/
# while Debian's versions of them stand.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
mode="${1:-build}"
case "$mode" in
  build | serve | test) ;;
  *) echo "usage: $0 [build | serve [PORT] | test]" >&2; exit 2 ;;
esac

web="$root/build/web"
site="$web/site"
# Two jobs at most: the machines this runs on have two cores, often shared.
jobs="$(nproc)"
((jobs > 2)) && jobs=2

install_missing() {
  # cmake, make, pkg-config: the builds; dpkg-dev: the Debian sources;
  # fonts-dejavu-core: the font the game writes with, shipped in the data.
  local packages=(emscripten cmake make pkg-config dpkg-dev python3 fonts-dejavu-core)
  if [[ "$mode" == test ]]; then
    # The native headless runner draws the frames the page must equal.
    packages+=(g++ libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libpng-dev zlib1g-dev chromium)
    # A Node.js from elsewhere brings its own npm; Debian's would conflict with it.
    command -v npm >/dev/null || packages+=(npm)
  fi
  scripts/install-missing.sh "${packages[@]}"
}

# Emscripten's tools find Debian's acorn only through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

deps="$web/deps"
prefix="$deps/install"

# The libraries' options and build_library, shared with the Windows build.
# shellcheck disable=SC2034  # build_library in the sourced script runs it
cross_cmake=(emcmake cmake)
source scripts/cross-libraries.sh

# zlib with its own configure script: Debian's patch to its CMake build leaves
# no static library to build.
build_zlib() {  # source-tree
  printf '== building zlib ... '
  local tree="$deps/build/zlib" log="$deps/build/zlib.log" start=$SECONDS
  rm -rf "$tree"
  cp -a "$1" "$tree"
  (cd "$tree" && emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j"$jobs" libz.a && emmake make install) >"$log" 2>&1 ||
    { echo "failed:"; tail -30 "$log"; return 1; }
  echo "$((SECONDS - start)) s"
}
# The game checks its pictures with libpng itself.
png_options=(-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF
  -DSKIP_INSTALL_PROGRAMS=ON)

# Beside SDL2 (build_all_libraries): zlib, then libpng and FreeType on it.
build_beside_sdl() {
  local jobs=1
  build_zlib "${source_tree[zlib]}"
  build_library libpng "${source_tree[libpng1.6]}" "${png_options[@]}"
  build_library FreeType "${source_tree[freetype]}" "${freetype_options[@]}"
}
build_dependencies() {
  fetch_sources "$web/src" libsdl2 libsdl2-image libsdl2-ttf freetype zlib libpng1.6
  build_libraries "$(emcc --version | sed -n 1p)"
}

# The game on the libraries above, and the site around it.
build_site() {
  echo "== building the game for the web"
  local game="$web/game"
  emcmake cmake -S . -B "$game" -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF \
    -DTAVREL_BENCHMARKS=OFF -DTAVREL_WEB_DEPS="$prefix" >"$web/game.log" 2>&1 ||
    { tail -30 "$web/game.log"; return 1; }
  cmake --build "$game" --target tavrel -j"$jobs"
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

# The native headless runner, which draws the frames the page must match: the
# test command's own when it has one, else one built here.
headless_runner() {
  if [[ -n "${TAVREL_DEMO:-}" ]]; then
    echo "$TAVREL_DEMO"
    return
  fi
  echo "== building the headless runner" >&2
  cmake -S . -B "$web/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVREL_TESTS=OFF \
    -DTAVREL_BENCHMARKS=OFF >"$web/native.log" 2>&1 || { tail -30 "$web/native.log" >&2; return 1; }
  # Run inside $(...), where a failure does not stop the script by itself.
  # tavrel-solve beside it: the page must watch the line it finds.
  cmake --build "$web/native" --target tavrel-demo tavrel-solve -j"$jobs" >&2 || return 1
  echo "$web/native/tools/demo/tavrel-demo"
}

browser_test() {
  local demo driver="$web/driver"
  demo="$(headless_runner)"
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
  echo "== browser test"
  NODE_PATH="$driver/node_modules" node web/test/browser_test.js "$site" "$demo" "$root"
}

install_missing
build_dependencies
build_site
case "$mode" in
  serve)
    port="${2:-8000}"
    echo "Tavrel is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
    ;;
  test) browser_test ;;
esac
