#!/usr/bin/env bash
# Installs a build tree into a fresh prefix, as `cmake --install` does for a player.
# Usage: install_fresh.sh BUILD_DIR PREFIX
set -euo pipefail
build="$1" prefix="$2"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
