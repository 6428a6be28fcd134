#!/usr/bin/env bash
# The game for 64-bit Windows, cross-built on Debian with MinGW-w64: SDL2,
# SDL2_image, SDL2_ttf, FreeType and libpng built from Debian's own sources,
# zlib from Debian's MinGW package, and a ZIP to unpack anywhere,
# build/windows/tavrel-VERSION-win64.zip.
#
#   scripts/windows.sh          install what is missing, build the ZIP
#   scripts/windows.sh test     build it with the tests, then run them under wine,
#                               against the Linux tools of scripts/native-tools.sh
#                               (TAVREL_NATIVE_BUILD names a build of them)
#   scripts/windows.sh libraries  install what the test needs and build the libraries only
#                               (the test command does so beside its native builds)
#
# The libraries are built once and kept in build/windows/deps/ while Debian's
# versions of them and of the compiler stand.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
mode="${1:-build}"
case "$mode" in
  build | test | libraries) ;;
  *) echo "usage: $0 [build | test | libraries]" >&2; exit 2 ;;
esac

windows="$root/build/windows"
# What the libraries and the game's build need, installed first.
install_missing() {
  # cmake, make: the builds; dpkg-dev: the Debian sources; fonts-dejavu-core:
  # the font the game writes with, shipped in data/; icoutils: the icon;
  # libgtest-dev: GoogleTest's sources, for the tests.
  local packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev cmake make dpkg-dev
    fonts-dejavu-core icoutils zip)
  [[ "$mode" == build ]] || packages+=(libgtest-dev)
  scripts/install-missing.sh "${packages[@]}"
}

# What only the tests need: wine above all, whose download and unpacking wait
# on the network and the disk while the builds take the processors. Installed
# beside the builds, once the sources are fetched (one apt at a time);
# join_test_packages waits for it and fails the run if it failed.
test_packages_log="$windows/test-packages.log"
start_test_packages() {
  # wine runs the programs; a window manager on Xvfb gives the game's window
  # the keyboard.
  local packages=(wine64 wine xvfb xauth openbox xdotool x11-utils unzip imagemagick)
  mkdir -p "$windows"
  scripts/install-missing.sh "${packages[@]}" >"$test_packages_log" 2>&1 &
  test_packages=$!
}
join_test_packages() {
  wait "$test_packages" || {
    cat "$test_packages_log"
    echo "$0: installing the test packages failed (above)" >&2
    return 1
  }
  cat "$test_packages_log"
}

deps="$windows/deps"
prefix="$deps/install"
# The libraries' build, shared with the web build.
source scripts/cross-libraries.sh
jobs="$(cross_default_jobs)"
# CMake for Windows, for the libraries and the game alike.
windows_cmake=(cmake -DCMAKE_TOOLCHAIN_FILE="$root/windows/toolchain.cmake" -DTAVREL_WINDOWS_DEPS="$prefix")
cross_setup "$deps" "$prefix" "$jobs" Release "${windows_cmake[@]}"

# Windows draws through its own GDI: no Direct3D, DirectX, XInput or Vulkan,
# and no SDL_Renderer (the game draws on the window's surface).
# shellcheck disable=SC2034  # handed to cross_build_libraries by name
sdl_options=("${cross_sdl_options[@]}" -DSDL_RENDER=OFF -DSDL_RENDER_D3D=OFF -DSDL_DIRECTX=OFF
  -DSDL_XINPUT=OFF -DSDL_WASAPI=OFF -DSDL_VULKAN=OFF)
# The headless runner's screenshots (tavrel-demo's `shot`).
# shellcheck disable=SC2034  # handed to cross_build_libraries by name
image_options=("${cross_image_options[@]}" -DSDL2IMAGE_PNG_SAVE=ON)
gtest_options=(-DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON)

# GoogleTest, for the tests, from the sources Debian ships with libgtest-dev;
# built again with the libraries (which empty $deps) or with a new version.
build_gtest() {
  [[ "$mode" != build ]] || return 0
  local stamp
  stamp="$(printf '%s\n' "$(dpkg-query -W -f='${Version}' libgtest-dev)" "${gtest_options[*]}")"
  [[ -f "$deps/gtest-stamp" && "$(cat "$deps/gtest-stamp")" == "$stamp" ]] && return
  cross_build_library GoogleTest /usr/src/googletest "${gtest_options[@]}"
  echo "$stamp" >"$deps/gtest-stamp"
}

# Beside SDL2: what needs no SDL2.
build_beside_sdl() {
  cross_build_library FreeType "$(cross_source_tree freetype)" "${cross_freetype_options[@]}"
  cross_build_library libpng "$(cross_source_tree libpng1.6)" "${cross_png_options[@]}"
  build_gtest
}
build_dependencies() {
  # The versions of the compiler and of zlib, with the trees and the options,
  # say whether the libraries built before still stand.
  cross_build_libraries build_beside_sdl sdl_options image_options cross_ttf_options \
    "$(x86_64-w64-mingw32-g++-posix --version | sed -n 1p)" \
    "$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)" \
    "${cross_freetype_options[*]}" "${cross_png_options[*]}"
  # Libraries that stand from a build without the tests stand without it.
  build_gtest
}

version="$(sed -n 's/^project(tavrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
game="$windows/game"
package="tavrel-$version-win64"

# The game and its tools (with the tests, for the test run).
build_game() {
  echo "== building the game for Windows"
  local tests=OFF emulator=()
  if [[ "$mode" == test ]]; then
    tests=ON
    # By name: wine may still be on its way in (start_test_packages); ctest
    # finds it on the PATH when the tests run.
    emulator=(-DCMAKE_CROSSCOMPILING_EMULATOR=wine)
  fi
  "${windows_cmake[@]}" -S . -B "$game" -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS="$tests" \
    -DTAVREL_BENCHMARKS=OFF "${emulator[@]}" >"$windows/game.log" 2>&1 ||
    { tail -30 "$windows/game.log"; return 1; }
  cmake --build "$game" -j"$jobs"
}

# The ZIP: one folder to unpack anywhere, tavrel.exe beside its data.
build_zip() {
  local stage="$windows/zip/$package"
  rm -rf "$windows/zip"
  mkdir -p "$stage/config" "$stage/data/fonts"
  local program
  for program in tavrel tools/replay/tavrel-replay tools/solve/tavrel-solve; do
    x86_64-w64-mingw32-strip -o "$stage/${program##*/}.exe" "$game/$program.exe"
  done
  (cd data && find . -name '*.png' ! -path './icons/*' -exec cp --parents {} "$stage/data/" \;)
  cp /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf "$stage/data/fonts/"
  cp config/keymap.txt "$stage/config/"
  # CR LF line ends, as Windows' oldest editors want.
  sed "s/@VERSION@/$version/; s/\$/\r/" windows/README.txt >"$stage/README.txt"
  rm -f "$windows/$package.zip"
  (cd "$windows/zip" && zip -qr9 "$windows/$package.zip" "$package")
  echo "The game is in ${windows#"$root/"}/$package.zip ($(du -k "$windows/$package.zip" | cut -f1) KB)."
}

# Runs one step and says how long it took.
timed() {  # title command...
  local title="$1" start=$SECONDS
  shift
  "$@"
  echo "-- $title: $((SECONDS - start)) s"
}

timed "installing what is missing" install_missing
cross_fetch_sources "$windows/src" libsdl2 libsdl2-image libsdl2-ttf freetype libpng1.6
[[ "$mode" == build ]] || start_test_packages
timed "the libraries" build_dependencies
if [[ "$mode" == libraries ]]; then
  timed "installing what the tests need, beside the builds" join_test_packages
  exit 0
fi
timed "the game's build" build_game
build_zip
if [[ "$mode" == test ]]; then
  timed "installing what the tests need, beside the builds" join_test_packages
  native="$(scripts/native-tools.sh)"
  echo "== Windows tests under wine"
  # One X server with a window manager for the whole run: the game's window
  # and the error box need one, and wine's programs start faster beside it.
  timed "the tests under wine" xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    windows/test/wine_tests.sh "$root" "$game" "$windows/$package.zip" "$native"
fi
echo "-- in all: $SECONDS s"
