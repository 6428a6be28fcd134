#!/usr/bin/env bash
# Installs those of the given Debian packages that are not installed yet, with
# apt-get (through sudo when not root). Usage: scripts/install-missing.sh PACKAGE...
set -euo pipefail

missing=()
for package in "$@"; do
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
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 \
  install -y -qq --no-install-recommends "${missing[@]}"
