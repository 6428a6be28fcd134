#!/usr/bin/env bash
# Each case: a script and the words it is given, which it must refuse with its
# usage line on standard error and status 2. A typo must not run the script
# with its default instead.
#   usage: wrong_arguments_test.sh SOURCE_DIR
set -uo pipefail
root="$1"
cases=(
  "setup.sh|tset"
  "setup.sh|Play"
  "setup.sh|play extra"
  "setup.sh|"
  "web.sh|tset"
  "windows.sh|serve"
  "test.sh|tset"
  "test.sh|quick extra"
  "fuzz.sh|sixty"
  "fuzz.sh|0"
  "fuzz.sh|60 extra"
  "figures.sh|--bogus"
  "figures.sh|--build"
  "source-files.sh|extra"
)
failures=0
for case in "${cases[@]}"; do
  script="${case%%|*}"
  read -ra words <<<"${case#*|}"
  [[ -n "${case#*|}" ]] || words=("")
  errors="$("$root/scripts/$script" "${words[@]}" 2>&1 >/dev/null </dev/null)"
  status=$?
  if [[ $status -eq 2 && "$errors" == "usage: "* ]]; then
    echo "ok: $script ${words[*]@Q}"
  else
    echo "FAILED: $script ${words[*]@Q} ended with status $status, saying: $errors"
    failures=$((failures + 1))
  fi
done
((failures == 0))
