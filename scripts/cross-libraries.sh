# shellcheck shell=bash disable=SC2034,SC2154  # options and settings shared with the callers
# Sourced by scripts/web.sh and scripts/windows.sh: builds SDL2 and the
# libraries the game draws with from Debian's source trees for another
# platform, with that platform's CMake wrapper, static and with only what the
# game uses (a window, the keyboard, the clock; PNG read by the game with libpng
# and written through SDL2_image's own encoder; TrueType). The caller sets deps
# (the build's folder), prefix (where the libraries are installed), jobs, and
# cross_cmake (the command that runs CMake for the platform).

sdl_options=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
  -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF
  -DSDL_POWER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_OFFSCREEN=OFF)
# FreeType on the platform's zlib, which the game links for libpng: its own
# copy of zlib would clash with it.
freetype_options=(-DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON)
image_options=(-DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=OFF)
for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
  image_options+=("-DSDL2IMAGE_$format=OFF")
done
ttf_options=(-DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF)

# Configures, builds and installs one library from its Debian source tree.
build_library() {  # name source-tree cmake-options...
  local name="$1" tree="$2" log="$deps/build/$1.log" start=$SECONDS
  shift 2
  printf '== building %s ... ' "$name"
  rm -rf "$deps/build/$name"
  { "${cross_cmake[@]}" -S "$tree" -B "$deps/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" &&
    cmake --build "$deps/build/$name" -j"$jobs" && cmake --install "$deps/build/$name"; } \
    >"$log" 2>&1 || { echo "failed:"; tail -30 "$log"; return 1; }
  echo "$((SECONDS - start)) s"
}

# SDL2 and SDL2_image, while the caller's build_beside_sdl builds the other
# libraries on one processor beside them (SDL2's configure checks the C library
# one function at a time, for a minute and more, and leaves the other idle);
# then SDL2_ttf, which needs SDL2 and FreeType.
build_all_libraries() {
  local beside status=0
  build_beside_sdl >"$deps/build/beside.out" 2>&1 &
  beside=$!
  build_library SDL2 "${source_tree[libsdl2]}" "${sdl_options[@]}"
  build_library SDL2_image "${source_tree[libsdl2-image]}" "${image_options[@]}"
  wait "$beside" || status=$?
  cat "$deps/build/beside.out"
  ((status == 0)) || return 1
  build_library SDL2_ttf "${source_tree[libsdl2-ttf]}" "${ttf_options[@]}"
}

# Debian's source trees of the libraries, by source package: source_tree[libsdl2]...
declare -A source_tree
source_packages=() sources=""

# Fetches the source packages into SOURCES.
fetch_sources() {  # sources package...
  sources="$1"
  shift
  source_packages=("$@")
  local package
  for package in "${source_packages[@]}"; do
    source_tree[$package]="$(scripts/debian-source.sh "$package" "$sources")"
  done
}

# Builds the libraries again with the caller's build_all_libraries unless
# those built before from the same trees still stand. The stamp says whether
# they do: the given versions (of the platform's compiler and the like), the
# trees' folders, which name their versions, and the options.
build_libraries() {  # version...
  local stamp package
  stamp="$(printf '%s\n' "$@"
    for package in "${source_packages[@]}"; do echo "${source_tree[$package]#"${sources%/*}/"}"; done
    printf '%s\n' "${sdl_options[*]}" "${freetype_options[*]}" "${image_options[*]}" \
      "${ttf_options[*]}" "${png_options[*]}")"
  if [[ -f "$deps/stamp" && "$(cat "$deps/stamp")" == "$stamp" ]]; then return; fi
  rm -rf "$deps"
  mkdir -p "$deps/build"
  build_all_libraries
  echo "$stamp" >"$deps/stamp"
}
