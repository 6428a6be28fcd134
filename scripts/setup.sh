#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the game or the tests
# still lack. Usage: scripts/setup.sh play|package|test
set -euo pipefail

purpose="${1:-test}"
# xfonts-base: the X core fonts SDL's error message box draws its text with.
# libpng-dev, zlib1g-dev: the pictures are checked with libpng and zlib directly.
packages=(g++ cmake make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libpng-dev
          zlib1g-dev fonts-dejavu-core xfonts-base)
if [[ "$purpose" == package || "$purpose" == test ]]; then
  # dpkg-buildflags, dpkg-shlibdeps and the file type check that CPack's Debian packager uses.
  packages+=(dpkg-dev file)
fi
if [[ "$purpose" == test ]]; then
  # git: the layout check lists the tracked files.
  packages+=(git libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils imagemagick
             openbox clang libclang-rt-14-dev clang-format)
  # Checkers of the installed files and of the package.
  packages+=(desktop-file-utils appstream man-db lintian)
fi

missing=()
for package in "${packages[@]}"; do
  status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[[ "$(id -u)" -eq 0 ]] || as_root=(sudo)
# One apt at a time among the project's own scripts (apt's list lock does not wait).
exec 9>"${TMPDIR:-/tmp}/tavrel-apt.lock"
flock 9
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
