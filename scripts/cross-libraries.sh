# shellcheck shell=bash
# Sourced by scripts/web.sh and scripts/windows.sh: builds SDL2 and the
# libraries the game draws with from Debian's source trees for another
# platform, with that platform's CMake wrapper, static and with only what the
# game uses (a window, the keyboard, the clock; PNG read by the game with libpng
# and written through SDL2_image's own encoder; TrueType).
#
# Every function takes what it needs as arguments and keeps the rest to
# itself (what cross_setup and cross_fetch_sources were given, for the
# functions after them); the callers read only the option lists below, which
# they extend with their platform's own, and what the functions print.
#   cross_default_jobs                            prints the jobs a build takes
#   cross_setup DEPS PREFIX JOBS BUILD_TYPE CMAKE...  once, before the others
#   cross_fetch_sources SOURCES PACKAGE...        Debian's source trees
#   cross_source_tree PACKAGE                     prints the tree of a fetched package
#   cross_jobs                                    prints the jobs of a build now: JOBS, 1 in BESIDE
#   cross_build_library NAME TREE OPTION...       one library (CMake)
#   cross_build_libraries BESIDE SDL_OPTIONS_ARRAY IMAGE_OPTIONS_ARRAY TTF_OPTIONS_ARRAY STAMP...

# shellcheck disable=SC2034  # for the callers
cross_sdl_options=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
  -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF
  -DSDL_POWER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_OFFSCREEN=OFF)
# FreeType on the platform's zlib, which the game links for libpng: its own
# copy of zlib would clash with it.
# shellcheck disable=SC2034  # for the callers
cross_freetype_options=(-DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON)
cross_image_options=(-DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=OFF)
for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
  cross_image_options+=("-DSDL2IMAGE_$format=OFF")
done
# shellcheck disable=SC2034  # for the callers
cross_ttf_options=(-DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF)
# The game checks its pictures with libpng itself.
# shellcheck disable=SC2034  # for the callers
cross_png_options=(-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DSKIP_INSTALL_PROGRAMS=ON)

# One job a processor, at most 8 (the game's few dozen files gain little from
# more, and the machine may be shared), unless TAVREL_JOBS says otherwise (the
# test command's).
cross_default_jobs() {
  local jobs="${TAVREL_JOBS:-$(nproc)}"
  [[ -n "${TAVREL_JOBS:-}" ]] || ((jobs <= 8)) || jobs=8
  echo "$jobs"
}

# Where the libraries are built and installed, with how many jobs, CMake's
# build type (Release, or MinSizeRel where every byte is downloaded) and which
# CMake (the platform's wrapper, or cmake with its toolchain file).
cross_deps="" cross_prefix="" cross_job_count=1 cross_build_type=Release cross_cmake=()
cross_setup() {  # deps prefix jobs build-type cmake...
  cross_deps="$1" cross_prefix="$2" cross_job_count="$3" cross_build_type="$4"
  shift 4
  cross_cmake=("$@")
}
# How many jobs a build takes now: JOBS, and one in the command beside SDL2
# (cross_build_libraries).
cross_jobs() {
  echo "$cross_job_count"
}

# Configures, builds and installs one library from its Debian source tree.
cross_build_library() {  # name source-tree cmake-options...
  local name="$1" tree="$2" log="$cross_deps/build/$1.log" start=$SECONDS
  shift 2
  printf '== building %s ... ' "$name"
  rm -rf "$cross_deps/build/$name"
  { "${cross_cmake[@]}" -S "$tree" -B "$cross_deps/build/$name" -DCMAKE_BUILD_TYPE="$cross_build_type" \
    -DCMAKE_INSTALL_PREFIX="$cross_prefix" -DCMAKE_PREFIX_PATH="$cross_prefix" \
    -DCMAKE_FIND_ROOT_PATH="$cross_prefix" -DBUILD_SHARED_LIBS=OFF "$@" &&
    cmake --build "$cross_deps/build/$name" -j"$(cross_jobs)" &&
    cmake --install "$cross_deps/build/$name"; } \
    >"$log" 2>&1 || { echo "failed:"; tail -30 "$log"; return 1; }
  echo "$((SECONDS - start)) s"
}

# Debian's source trees of the libraries, by source package.
declare -A cross_trees=()
cross_packages=() cross_sources=""
cross_fetch_sources() {  # sources package...
  cross_sources="$1"
  shift
  cross_packages=("$@")
  local package
  for package in "${cross_packages[@]}"; do
    cross_trees[$package]="$(scripts/debian-source.sh "$package" "$cross_sources")"
  done
}
cross_source_tree() {  # package
  echo "${cross_trees[$1]}"
}

# Builds the libraries again unless those built before from the same trees
# still stand. The stamp says whether they do: the given lines (the
# platform's compiler version, every option list the caller builds with),
# and the trees' folders, which name their versions. SDL2 and SDL2_image
# build while the command BESIDE builds the other libraries on one processor
# (SDL2's configure checks the C library one function at a time, for a minute
# and more, and leaves the other idle); then SDL2_ttf, which needs SDL2 and
# FreeType.
cross_build_libraries() {  # beside sdl-options-array image-options-array ttf-options-array stamp-line...
  local beside="$1" status=0 stamp package pid
  local -n sdl="$2" image="$3" ttf="$4"
  shift 4
  stamp="$(printf '%s\n' "$@" "$cross_build_type" "${sdl[*]}" "${image[*]}" "${ttf[*]}"
    for package in "${cross_packages[@]}"; do echo "${cross_trees[$package]#"${cross_sources%/*}/"}"; done)"
  if [[ -f "$cross_deps/stamp" && "$(cat "$cross_deps/stamp")" == "$stamp" ]]; then return; fi
  rm -rf "$cross_deps"
  mkdir -p "$cross_deps/build"
  (cross_job_count=1 && "$beside") >"$cross_deps/build/beside.out" 2>&1 &
  pid=$!
  cross_build_library SDL2 "$(cross_source_tree libsdl2)" "${sdl[@]}"
  cross_build_library SDL2_image "$(cross_source_tree libsdl2-image)" "${image[@]}"
  wait "$pid" || status=$?
  cat "$cross_deps/build/beside.out"
  ((status == 0)) || return 1
  cross_build_library SDL2_ttf "$(cross_source_tree libsdl2-ttf)" "${ttf[@]}"
  echo "$stamp" >"$cross_deps/stamp"
}
