#!/usr/bin/env bash
# Unpacks Debian's source package PACKAGE under DEST and prints the folder it
# lies in (DEST/PACKAGE/<version>/<tree>). The sources come only from the
# archive apt already uses: a deb-src entry for it is added when there is none.
# A tree of the version apt offers now is reused as it stands, so a build kept
# beside it is rebuilt only when Debian ships a new version. A version the
# mirror no longer serves gives way to the next older one.
#
#   usage: scripts/debian-source.sh PACKAGE DEST
set -euo pipefail

[[ $# -eq 2 ]] || { echo "usage: $0 PACKAGE DEST" >&2; exit 2; }
package="$1"
dest="$2"

# dpkg-source unpacks the trees. Before the lock below, which the installer
# takes too; its messages go to standard error, beside the printed folder.
"$(dirname "$0")/install-missing.sh" dpkg-dev >&2

as_root=()
[[ "$(id -u)" -eq 0 ]] || as_root=(sudo)

# One apt at a time among the project's own scripts (apt's list lock does not wait).
exec 9>"${TMPDIR:-/tmp}/tavrel-apt.lock"
flock 9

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

# Every version the archive lists, newest first.
versions_newest_first() {
  local version sorted=() i
  while read -r version; do
    # Insertion in dpkg's own order; the lists are a few entries long.
    for ((i = 0; i < ${#sorted[@]}; i++)); do
      [[ "${sorted[i]}" == "$version" ]] && continue 2
      dpkg --compare-versions "$version" gt "${sorted[i]}" && break
    done
    sorted=("${sorted[@]:0:i}" "$version" "${sorted[@]:i}")
  done < <(apt-cache showsrc --only-source "$package" 2>/dev/null | sed -n 's/^Version: //p')
  [[ ${#sorted[@]} -eq 0 ]] || printf '%s\n' "${sorted[@]}"
}

# A tree already unpacked for one of the versions the archive offers.
unpacked_version() {
  local version
  for version in "$@"; do
    if [[ -f "$dest/$package/$version/.unpacked" ]]; then
      echo "$version"
      return
    fi
  done
}

mapfile -t versions < <(versions_newest_first)
if [[ ${#versions[@]} -eq 0 ]]; then
  add_source_entries
  mapfile -t versions < <(versions_newest_first)
fi
[[ ${#versions[@]} -gt 0 ]] || { echo "$0: Debian's archive has no source package $package" >&2; exit 1; }

# The newest version kept is reused; otherwise the newest that the mirror still
# serves (a list older than the mirror names files that are gone).
version="$(unpacked_version "${versions[@]}")"
if [[ -z "$version" || "$version" != "${versions[0]}" ]]; then
  fetched=""
  for candidate in "${versions[@]}"; do
    [[ "$candidate" == "$version" ]] && break  # nothing newer could be had
    home="$dest/$package/$candidate"
    echo "Fetching Debian's source of $package $candidate" >&2
    rm -rf "$home"
    mkdir -p "$home"
    # dpkg-source's account of the unpacking only on failure.
    if output="$(cd "$home" && apt-get source -qq "$package=$candidate" 2>&1)"; then
      touch "$home/.unpacked"
      fetched="$candidate"
      break
    fi
    echo "$output" | grep -v -e '^dpkg-source: info' -e 'unsandboxed as root' >&2 || true
    echo "$0: $package $candidate cannot be fetched; trying an older version" >&2
    rm -rf "$home"
  done
  [[ -n "$fetched" || -n "$version" ]] ||
    { echo "$0: no version of $package could be fetched" >&2; exit 1; }
  if [[ -n "$fetched" ]]; then
    # Only the tree in use is kept.
    find "$dest/$package" -mindepth 1 -maxdepth 1 ! -name "$fetched" -exec rm -rf {} +
    version="$fetched"
  fi
fi

home="$dest/$package/$version"
# apt-get source leaves one unpacked folder beside the package's files.
find "$home" -mindepth 1 -maxdepth 1 -type d -print -quit
