#!/usr/bin/env bash
# Checks an install tree as desktops and Debian's tools read it (the menu entry,
# the software centre's metainfo, the manual page, the release's version) and
# where the installed game finds its files, also once the tree has moved.
# Any finding beyond AppStream's pedantic hints fails the check.
# Usage: check_installed_files.sh PREFIX VERSION
set -uo pipefail
prefix="$(realpath "$1")" version="$2"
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

for name in tavrel tavrel-replay tavrel-solve; do
  manual="$prefix/share/man/man6/$name.6.gz"
  [[ -f "$manual" ]] || fail "no manual page at $manual"
  findings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)" || fail "man $name failed"
  [[ -z "$findings" ]] || fail "man --warnings $name: $findings"
done

# The installed tools read no game files: from /, they print what they print anywhere.
seen="$(cd / && "$prefix/games/tavrel-replay" 123 222296357 2>&1)" || fail "tavrel-replay from / failed: $seen"
[[ "$seen" == $'seed 123\nscore 12\nplayed 1\ncleared 0\nstack 1 2\nregisters 0 0 4\nstream 1 8 1 1 2 1 4 1 2 8\nhead 5' ]] ||
  fail "tavrel-replay from / printed '$seen'"
seen="$(cd / && "$prefix/games/tavrel-solve" 123 --goal win 2>&1)" || fail "tavrel-solve from / failed: $seen"
[[ "$seen" == $'123\t1\t'* ]] || fail "tavrel-solve from / printed '$seen'"

# The version the package carries is the one the changelog and the metainfo announce.
changelog="$(zcat "$prefix/share/doc/tavrel/changelog.gz" | head -n 1)"
[[ "$changelog" == "tavrel ($version) "* ]] || fail "changelog starts '$changelog', not version $version"
grep -q "<release version=\"$version\"" "$prefix"/share/metainfo/*.metainfo.xml ||
  fail "the metainfo names no release $version"

for size in 64 128; do
  [[ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/tavrel.png" ]] || fail "no ${size}x${size} icon"
done

# `tavrel --paths` started from /, as a menu starts it: the installed files, or
# the player's own key map once there is one; it never makes the player's folder.
scratch="$(realpath "$(mktemp -d)")"
trap 'rm -rf "$scratch"' EXIT
expect_paths() {  # game config_home expected_data_folder expected_key_map
  local expected seen
  expected="$(printf 'data folder: %s\nkey map: %s' "$3" "$4")"
  seen="$(cd / && XDG_CONFIG_HOME="$2" "$1" --paths 2>&1)" || fail "$1 --paths failed: $seen"
  [[ "$seen" == "$expected" ]] || fail "$1 --paths printed '$seen', expected '$expected'"
}
config="$scratch/config"
mkdir "$config"
data="$prefix/share/games/tavrel"
expect_paths "$prefix/games/tavrel" "$config" "$data" "$data/config/keymap.txt"
[[ ! -e "$config/tavrel" ]] || fail "--paths made the player's folder $config/tavrel"
mkdir "$config/tavrel" && echo "KEY_X = Q" >"$config/tavrel/keymap.txt"
expect_paths "$prefix/games/tavrel" "$config" "$data" "$config/tavrel/keymap.txt"
# A relocated install (another prefix, dpkg -x) finds its files where they now lie.
cp -a "$prefix" "$scratch/moved"
expect_paths "$scratch/moved/games/tavrel" "$scratch/none" "$scratch/moved/share/games/tavrel" \
  "$scratch/moved/share/games/tavrel/config/keymap.txt"

exit "$failed"
