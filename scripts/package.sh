#!/usr/bin/env bash
# Sets up what is missing and builds the Debian package of the game,
# build/package/tavrel_VERSION_ARCH.deb, with Debian's hardening flags.
# The test command makes it from its plain build, tests and all, so that the
# package is what was tested and the game is compiled once:
#   scripts/package.sh [--build-only] [BUILD_DIR [CMAKE_OPTION...]]
# --build-only configures and builds BUILD_DIR as the package's build, without
# the package.
set -euo pipefail
cd "$(dirname "$0")/.."

package=yes
if [[ "${1:-}" == --build-only ]]; then
  package=no
  shift
fi
build="${1:-build/package}"
(($# == 0)) || shift
# Without options of the caller's, the package's build alone.
options=("$@")
((${#options[@]} > 0)) || options=(-DTAVREL_TESTS=OFF -DTAVREL_BENCHMARKS=OFF)

scripts/setup.sh package
# All of Debian's hardening, bindnow included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads no CPPFLAGS, so the preprocessor's hardening (_FORTIFY_SOURCE) joins CXXFLAGS.
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "${options[@]}" >/dev/null
cmake --build "$build" -j"${TAVREL_JOBS:-$(nproc)}"
[[ "$package" == yes ]] || exit 0
rm -f "$build"/tavrel_*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/tavrel_*.deb
