#!/usr/bin/env bash
# Unpacks Debian's source package PACKAGE under DEST and prints the folder it
# lies in (DEST/PACKAGE/<version>/<tree>). The sources come only from the
# archive apt already uses: a deb-src entry for it is added when there is none.
# A tree of the version apt offers now is reused as it stands, so a build kept
# beside it is rebuilt only when Debian ships a new version.
#
#   usage: scripts/debian-source.sh PACKAGE DEST
set -euo pipefail

[[ $# -eq 2 ]] || { echo "usage: $0 PACKAGE DEST" >&2; exit 2; }
package="$1"
dest="$2"

as_root=()
[[ "$(id -u)" -eq 0 ]] || as_root=(sudo)

# One apt at a time among the project's own scripts (apt's list lock does not wait).
exec 9>"${TMPDIR:-/tmp}/tavrel-apt.lock"
flock 9

command -v dpkg-source >/dev/null || {
  echo "Installing: dpkg-dev" >&2
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends dpkg-dev >&2
}

add_source_entries() {
  local list=/etc/apt/sources.list.d/tavrel-deb-src
  # The same archives, suites and keys as the binary entries, for sources.
  if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
      [[ "$file" == "$list.sources" ]] && continue
      sed 's/^Types:.*$/Types: deb-src/' "$file"
      echo  # keeps the stanzas of two files apart
    done | "${as_root[@]}" tee "$list.sources" >/dev/null
  fi
  if [[ -f /etc/apt/sources.list ]] && grep -q '^deb ' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${as_root[@]}" tee "$list.list" >/dev/null
  fi
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
}

newest_version() {
  local version newest=""
  while read -r version; do
    if [[ -z "$newest" ]] || dpkg --compare-versions "$version" gt "$newest"; then newest="$version"; fi
  done < <(apt-cache showsrc --only-source "$package" 2>/dev/null | sed -n 's/^Version: //p')
  echo "$newest"
}

version="$(newest_version)"
if [[ -z "$version" ]]; then
  add_source_entries
  version="$(newest_version)"
fi
[[ -n "$version" ]] || { echo "$0: Debian's archive has no source package $package" >&2; exit 1; }

home="$dest/$package/$version"
if [[ ! -f "$home/.unpacked" ]]; then
  echo "Fetching Debian's source of $package $version" >&2
  rm -rf "$dest/$package"
  mkdir -p "$home"
  (cd "$home" && apt-get source -qq "$package=$version" >&2)
  touch "$home/.unpacked"
fi
# apt-get source leaves one unpacked folder beside the package's files.
find "$home" -mindepth 1 -maxdepth 1 -type d -print -quit
