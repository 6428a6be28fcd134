#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the game or the tests
# still lack. Usage: scripts/setup.sh [play | package | test]   (default: test)
set -euo pipefail

purpose="test"
[[ $# -eq 0 ]] || purpose="$1"
case "$#:$purpose" in
  [01]:play | [01]:package | [01]:test) ;;
  *) echo "usage: $0 [play | package | test]" >&2; exit 2 ;;
esac
# xfonts-base: the X core fonts SDL's error message box draws its text with.
# libpng-dev, zlib1g-dev: the pictures are checked with libpng and zlib directly.
packages=(g++ cmake make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libpng-dev
          zlib1g-dev fonts-dejavu-core xfonts-base)
if [[ "$purpose" == package || "$purpose" == test ]]; then
  # dpkg-buildflags, dpkg-shlibdeps and the file type check that CPack's Debian packager uses.
  packages+=(dpkg-dev file)
fi
if [[ "$purpose" == test ]]; then
  # git: the layout checks list the tracked files; shellcheck: the shell scripts.
  packages+=(git shellcheck libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils imagemagick
             openbox clang libclang-rt-14-dev clang-format)
  # python3: the test of the figures' renderer (bench/render_figures.py).
  packages+=(python3)
  # Checkers of the installed files and of the package.
  packages+=(desktop-file-utils appstream man-db lintian)
fi

"$(dirname "$0")/install-missing.sh" "${packages[@]}"
