#!/usr/bin/env bash
# Checks an install tree as desktops and Debian's tools read it: the menu entry,
# the software centre's metainfo, the manual page, and the release's version.
# Any finding beyond AppStream's pedantic hints fails the check.
# Usage: check_installed_files.sh PREFIX VERSION
set -uo pipefail
prefix="$1" version="$2"
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

desktop="$prefix/share/applications/tavrel.desktop"
findings="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate failed"
[[ -z "$findings" ]] || fail "desktop-file-validate: $findings"

findings="$(appstreamcli validate-tree --no-net "$prefix" 2>&1)" || fail "appstreamcli validate-tree failed"
grep -E '^ *[EWI]: ' <<<"$findings" && fail "appstreamcli validate-tree: $findings"

manual="$prefix/share/man/man6/tavrel.6.gz"
[[ -f "$manual" ]] || fail "no manual page at $manual"
findings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)" || fail "man failed"
[[ -z "$findings" ]] || fail "man --warnings: $findings"

# The version the package carries is the one the changelog and the metainfo announce.
changelog="$(zcat "$prefix/share/doc/tavrel/changelog.gz" | head -n 1)"
[[ "$changelog" == "tavrel ($version) "* ]] || fail "changelog starts '$changelog', not version $version"
grep -q "<release version=\"$version\"" "$prefix"/share/metainfo/*.metainfo.xml ||
  fail "the metainfo names no release $version"

for size in 64 128; do
  [[ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/tavrel.png" ]] || fail "no ${size}x${size} icon"
done

exit "$failed"
