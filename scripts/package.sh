#!/usr/bin/env bash
# Sets up what is missing and builds the Debian package of the game,
# build/package/tavrel_VERSION_ARCH.deb, with Debian's hardening flags.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh package
# All of Debian's hardening, bindnow included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads no CPPFLAGS, so the preprocessor's hardening (_FORTIFY_SOURCE) joins CXXFLAGS.
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B build/package -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DTAVREL_TESTS=OFF -DTAVREL_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build/package -j"$(nproc)"
rm -f build/package/tavrel_*.deb
(cd build/package && cpack -G DEB)
ls build/package/tavrel_*.deb
