#!/usr/bin/env bash
# The C and C++ files of the git tree in the current folder, tracked or new,
# NUL-separated: the one list that the layout check and the layer check read.
#   usage: scripts/source-files.sh   (in the tree's folder; no arguments)
set -euo pipefail
(($# == 0)) || { echo "usage: $0   (lists the C and C++ files of the tree here)" >&2; exit 2; }
git ls-files -z --cached --others --exclude-standard -- \
  '*.c' '*.cc' '*.cpp' '*.cxx' '*.c++' '*.h' '*.hh' '*.hpp' '*.hxx' '*.h++' \
  '*.ipp' '*.inl' '*.tpp' '*.tcc' '*.ixx' '*.cppm' '*.inc' |
  while IFS= read -r -d '' file; do
    # A tracked file deleted in the work tree is no longer there to check.
    [[ ! -f "$file" ]] || printf '%s\0' "$file"
  done
