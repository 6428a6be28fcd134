#!/usr/bin/env bash
# The game for 64-bit Windows, cross-built on Debian with MinGW-w64: SDL2,
# SDL2_image, SDL2_ttf, FreeType and libpng built from Debian's own sources,
# zlib from Debian's MinGW package, and a ZIP to unpack anywhere,
# build/windows/tavrel-VERSION-win64.zip.
#
#   scripts/windows.sh          install what is missing, build the ZIP
#   scripts/windows.sh test     build it with the tests, then run them under wine
#                               (TAVREL_NATIVE_BUILD: a Linux build folder whose
#                               tools print and draw what the Windows ones must)
#
# The libraries are built once and kept in build/windows/deps/ while Debian's
# versions of them and of the compiler stand.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
mode="${1:-build}"
case "$mode" in
  build | test) ;;
  *) echo "usage: $0 [build | test]" >&2; exit 2 ;;
esac

windows="$root/build/windows"
# Two jobs at most: the machines this runs on have two cores, often shared.
jobs="$(nproc)"
((jobs > 2)) && jobs=2

install_missing() {
  # cmake, make: the builds; dpkg-dev: the Debian sources; fonts-dejavu-core:
  # the font the game writes with, shipped in data/; icoutils: the icon.
  local packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev cmake make dpkg-dev
    fonts-dejavu-core icoutils zip)
  if [[ "$mode" == test ]]; then
    # wine runs the programs; libgtest-dev brings GoogleTest's sources; a
    # window manager on Xvfb gives the game's window the keyboard.
    packages+=(wine64 wine libgtest-dev xvfb xauth openbox xdotool x11-utils unzip imagemagick)
    # The Linux tools whose output the Windows ones must match, unless the
    # caller's build has them.
    [[ -n "${TAVREL_NATIVE_BUILD:-}" ]] ||
      packages+=(g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libpng-dev zlib1g-dev)
  fi
  scripts/install-missing.sh "${packages[@]}"
}

deps="$windows/deps"
prefix="$deps/install"
cross_cmake=(cmake -DCMAKE_TOOLCHAIN_FILE="$root/windows/toolchain.cmake"
  -DTAVREL_WINDOWS_DEPS="$prefix")
source scripts/cross-libraries.sh

# Windows draws through its own GDI: no Direct3D, DirectX, XInput or Vulkan.
sdl_options+=(-DSDL_RENDER_D3D=OFF -DSDL_DIRECTX=OFF -DSDL_XINPUT=OFF -DSDL_WASAPI=OFF
  -DSDL_VULKAN=OFF)
# The headless runner's screenshots (tavrel-demo's `shot`).
image_options+=(-DSDL2IMAGE_PNG_SAVE=ON)
# The game checks its pictures with libpng itself.
png_options=(-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF)
gtest_options=(-DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON)

build_dependencies() {
  local sdl image ttf freetype png
  sdl="$(scripts/debian-source.sh libsdl2 "$windows/src")"
  image="$(scripts/debian-source.sh libsdl2-image "$windows/src")"
  ttf="$(scripts/debian-source.sh libsdl2-ttf "$windows/src")"
  freetype="$(scripts/debian-source.sh freetype "$windows/src")"
  png="$(scripts/debian-source.sh libpng1.6 "$windows/src")"
  # The source trees' folders name their versions; with the compiler's, zlib's
  # and the options they say whether the libraries built before still stand.
  local stamp
  stamp="$(printf '%s\n' "$(x86_64-w64-mingw32-g++-posix --version | sed -n 1p)" \
    "$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)" "${sdl#"$windows/"}" \
    "${image#"$windows/"}" "${ttf#"$windows/"}" "${freetype#"$windows/"}" "${png#"$windows/"}" \
    "${sdl_options[*]}" "${freetype_options[*]}" "${image_options[*]}" "${ttf_options[*]}" \
    "${png_options[*]}")"
  if [[ ! -f "$deps/stamp" || "$(cat "$deps/stamp")" != "$stamp" ]]; then
    rm -rf "$deps"
    mkdir -p "$deps/build"
    build_library SDL2 "$sdl" "${sdl_options[@]}"
    build_library FreeType "$freetype" "${freetype_options[@]}"
    build_library SDL2_image "$image" "${image_options[@]}"
    build_library SDL2_ttf "$ttf" "${ttf_options[@]}"
    build_library libpng "$png" "${png_options[@]}"
    echo "$stamp" >"$deps/stamp"
  fi
  [[ "$mode" == test ]] || return 0
  # GoogleTest from the sources Debian ships with libgtest-dev, for the tests.
  local gtest_stamp
  gtest_stamp="$(printf '%s\n' "$stamp" "$(dpkg-query -W -f='${Version}' libgtest-dev)" \
    "${gtest_options[*]}")"
  if [[ ! -f "$deps/gtest-stamp" || "$(cat "$deps/gtest-stamp")" != "$gtest_stamp" ]]; then
    build_library GoogleTest /usr/src/googletest "${gtest_options[@]}"
    echo "$gtest_stamp" >"$deps/gtest-stamp"
  fi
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
    emulator=(-DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v wine)")
  fi
  "${cross_cmake[@]}" -S . -B "$game" -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS="$tests" \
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
timed "the libraries" build_dependencies
timed "the game's build" build_game
build_zip
if [[ "$mode" == test ]]; then
  echo "== Windows tests under wine"
  # One X server with a window manager for the whole run: the game's window
  # and the error box need one, and wine's programs start faster beside it.
  timed "the tests under wine" xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    windows/test/wine_tests.sh "$root" "$game" "$windows/$package.zip" "${TAVREL_NATIVE_BUILD:-}"
fi
echo "-- in all: $SECONDS s"
