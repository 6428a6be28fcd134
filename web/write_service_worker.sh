#!/usr/bin/env bash
# Writes SITE/service-worker.js: web/service_worker.js headed by what it keeps,
# every file of SITE with its SHA-256 and a build named after all of them, so
# any changed byte makes a new build that browsers take whole.
#
#   web/write_service_worker.sh SITE_FOLDER
set -euo pipefail
site="${1:?usage: $0 SITE_FOLDER}"
worker="$(dirname "$0")/service_worker.js"
files=()
for file in "$site"/*; do
  [[ "${file##*/}" == service-worker.js ]] || files+=("${file##*/}")
done
listing="$(cd "$site" && sha256sum -- "${files[@]}")"
build="tavrel-$(sha256sum <<<"$listing" | cut -c1-16)"
{
  echo "// Written by web/write_service_worker.sh: this build's files and their SHA-256."
  echo "const build = {"
  echo "  name: '$build',"
  echo "  files: {"
  while read -r hash name; do echo "    '$name': '$hash',"; done <<<"$listing"
  echo "  },"
  echo "};"
  cat "$worker"
} >"$site/service-worker.js.new"
mv "$site/service-worker.js.new" "$site/service-worker.js"
