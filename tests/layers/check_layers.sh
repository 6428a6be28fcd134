#!/usr/bin/env bash
# Fails on an include or a link that goes against the layer table
# (tests/layers/layers.txt), on a source file, an included file, a target, a
# system header or a library that the table does not place, and when
# docs/architecture.md does not show the table as it stands.
#
#   check_layers.sh SOURCE_DIR LINKS_FILE   the check (LINKS_FILE: what CMake
#                                           wrote to BUILD/layers/links.txt)
#   check_layers.sh --table SOURCE_DIR      prints the document's table
set -uo pipefail
# The table's patterns are matched by hand, never against the disk.
set -f

print_table=no
if [[ "${1:-}" == --table ]]; then
  print_table=yes
  shift
fi
if [[ "$print_table" == yes && $# -ne 1 || "$print_table" == no && $# -ne 2 ]]; then
  echo "usage: $0 SOURCE_DIR LINKS_FILE | --table SOURCE_DIR" >&2
  exit 2
fi
src="$1" links="${2:-}"
[[ -z "$links" ]] || links="$(realpath -m "$links")"
table="$src/tests/layers/layers.txt"
document="$src/docs/architecture.md"

failed=0
complain() {
  echo "layers: $*"
  failed=1
}

# The table: layer rows, then the rows of the system's headers and libraries.
layers=() systems=()
declare -A targets_of=() files_of=() uses_of=() headers_of=() libraries_of=()
trim() { local text="$1"; text="${text#"${text%%[![:space:]]*}"}"; echo "${text%"${text##*[![:space:]]}"}"; }
[[ -f "$table" ]] || { echo "layers: no table at $table"; exit 1; }
while IFS= read -r row; do
  [[ "$row" =~ ^[[:space:]]*(#|$) ]] && continue
  IFS='|' read -r -a fields <<<"$row"
  name="$(trim "${fields[0]}")"
  case ${#fields[@]} in
    4)
      layers+=("$name")
      targets_of[$name]="$(trim "${fields[1]}")"
      files_of[$name]="$(trim "${fields[2]}")"
      uses_of[$name]="$(trim "${fields[3]}")"
      [[ "${uses_of[$name]}" == - ]] && uses_of[$name]=""
      ;;
    3)
      systems+=("$name")
      headers_of[$name]="$(trim "${fields[1]}")"
      libraries_of[$name]="$(trim "${fields[2]}")"
      [[ "${libraries_of[$name]}" == - ]] && libraries_of[$name]=""
      ;;
    *) complain "$table: a row of ${#fields[@]} fields: $row" ;;
  esac
done <"$table"
((${#layers[@]} > 0)) || complain "$table holds no layers"
[[ -n "${headers_of[std]+set}" ]] || complain "$table has no std row"
for layer in "${layers[@]}"; do
  for used in ${uses_of[$layer]}; do
    [[ "$used" == "*" || -n "${files_of[$used]+set}" || -n "${headers_of[$used]+set}" ]] ||
      complain "$table: $layer may use $used, which is no layer of the table"
  done
done

# Words in backticks, between commas.
code_list() {  # words
  local word list=()
  for word in $1; do list+=("\`$word\`"); done
  local IFS=, joined
  joined="${list[*]}"
  echo "${joined//,/, }"
}
# The document's table, made from the rows.
document_table() {
  local layer list targets
  echo "| Layer | Targets | Files | May use |"
  echo "|---|---|---|---|"
  for layer in "${layers[@]}"; do
    list="${uses_of[$layer]}"
    [[ -n "$list" ]] || list="nothing"
    [[ "$list" == "*" ]] && list="everything"
    targets="$(code_list "${targets_of[$layer]}")"
    [[ "${targets_of[$layer]}" == "*" ]] && targets="those defined there"
    [[ "${targets_of[$layer]}" == "-" ]] && targets="none"
    printf '| %s | %s | %s | %s |\n' "$layer" "$targets" \
      "$(code_list "${files_of[$layer]}")" \
      "${list// /, }"
  done
  echo
  echo "| System | Headers | Libraries |"
  echo "|---|---|---|"
  local system libraries
  for system in "${systems[@]}"; do
    libraries="$(code_list "${libraries_of[$system]}")"
    printf '| %s | %s | %s |\n' "$system" "$(code_list "${headers_of[$system]}")" "${libraries:-none}"
  done
}
if [[ "$print_table" == yes ]]; then
  document_table
  exit "$failed"
fi

start_mark="<!-- The layer table, as \`tests/layers/check_layers.sh --table .\` prints it. -->"
end_mark='<!-- End of the layer table. -->'
shown="$(sed -n "\\|^$start_mark\$|,\\|^$end_mark\$|p" "$document" 2>/dev/null | sed '1d;$d')"
if [[ "$shown" != "$(document_table)" ]]; then
  complain "docs/architecture.md does not show the table of $table; between its marks it should read:"
  document_table
fi

# The layer of a file by its path from the source root: the pattern that fits
# it most closely, or nothing.
declare -A layer_of=()
layer_of_file() {  # path
  if [[ -z "${layer_of[$1]+set}" ]]; then
    local layer pattern best="" best_weight=0 weight
    for layer in "${layers[@]}"; do
      for pattern in ${files_of[$layer]}; do
        if [[ "$pattern" == */ ]]; then
          [[ "$1" == "$pattern"* ]] || continue
        else
          # shellcheck disable=SC2053  # the pattern is a glob
          [[ "$1" == $pattern ]] || continue
        fi
        weight=${#pattern}
        [[ "$pattern" == */ || "$pattern" == *[*?[]* ]] || weight=$((weight + 10000))
        ((weight > best_weight)) && best="$layer" best_weight=$weight
      done
    done
    layer_of[$1]="$best"
  fi
  echo "${layer_of[$1]}"
}

allowed() {  # user used
  [[ "$1" == "$2" || "$2" == std || "${uses_of[$1]}" == "*" || " ${uses_of[$1]} " == *" $2 "* ]]
}

# The row of the system's headers or libraries (std, sdl, os...) that a name
# fits, the first in the table's order; nothing when it fits none.
system_kind() {  # headers|libraries name
  local kind pattern
  local -n patterns="${1}_of"
  for kind in "${systems[@]}"; do
    for pattern in ${patterns[$kind]}; do
      # shellcheck disable=SC2053  # the pattern is a glob (extended, in [[ ]])
      [[ "$2" == $pattern ]] && { echo "$kind"; return; }
    done
  done
}

# A path with its "." and ".." taken out; fails when it leaves the root.
normal_path() {  # path
  local part parts=() IFS=/
  for part in $1; do
    case "$part" in
      "" | .) ;;
      ..) ((${#parts[@]} > 0)) || return 1; unset 'parts[-1]' ;;
      *) parts+=("$part") ;;
    esac
  done
  echo "${parts[*]}"
}

cd "$src" || exit 2
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "layers: $src is no git work tree"; exit 2; }
# Every C and C++ file, tracked or new; files they include join the queue.
queue=()
while IFS= read -r -d '' file; do
  queue+=("$file")
done < <(scripts/source-files.sh)
((${#queue[@]} > 50)) || complain "only ${#queue[@]} source files found under $src"

declare -A seen=()
for ((next = 0; next < ${#queue[@]}; next++)); do
  file="${queue[next]}"
  [[ -n "${seen[$file]+set}" ]] && continue
  seen[$file]=1
  user="$(layer_of_file "$file")"
  if [[ -z "$user" ]]; then
    complain "$file is in no layer of the table"
    continue
  fi
  while IFS=: read -r line text; do
    where="$file:$line: the $user layer"
    if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      # As the compiler looks: beside the including file, then from the root.
      name="${BASH_REMATCH[1]}" included=""
      for candidate in "$(dirname "$file")/$name" "$name"; do
        candidate="$(normal_path "$candidate")" || continue
        [[ -f "$candidate" ]] && { included="$candidate"; break; }
      done
      [[ -n "$included" ]] || { complain "$where includes \"$name\", which is no file of the tree"; continue; }
    elif [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
      # A file of the tree, from the root (the include folder every layer has),
      # or else one of the system's.
      name="${BASH_REMATCH[1]}"
      if ! included="$(normal_path "$name")" || [[ ! -f "$included" ]]; then
        kind="$(system_kind headers "$name")"
        if [[ -z "$kind" ]]; then
          complain "$where includes <$name>, a system header of no row of the table"
        elif ! allowed "$user" "$kind"; then
          complain "$where includes <$name>, a $kind header it may not use"
        fi
        continue
      fi
    else
      complain "$where has an include the check cannot read: $text"
      continue
    fi
    used="$(layer_of_file "$included")"
    if [[ -z "$used" ]]; then
      complain "$where includes $included, which is in no layer of the table"
    elif ! allowed "$user" "$used"; then
      complain "$where includes $included of the $used layer"
    fi
    [[ -n "${seen[$included]+set}" ]] || queue+=("$included")
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
done

# The targets: each in its row, linking only what its layer may use, built
# only from files of its layer.
[[ -s "$links" ]] || complain "no targets listed in $links"
build_folder="$(realpath -m "$(dirname "$links")/..")"
declare -A target_layer=()
relative_folder() {  # folder
  local relative="${1#"$PWD"}"
  relative="${relative#/}"
  echo "${relative:-.}"
}
while IFS='|' read -r target folder _ _; do
  layer=""
  for candidate in "${layers[@]}"; do
    for pattern in ${targets_of[$candidate]}; do
      [[ "$pattern" == "*" ]] && continue
      # shellcheck disable=SC2053  # the pattern is a glob
      [[ "$target" == $pattern ]] && layer="$candidate"
    done
  done
  if [[ -z "$layer" ]]; then
    relative="$(relative_folder "$folder")"
    for candidate in "${layers[@]}"; do
      [[ " ${targets_of[$candidate]} " == *" * "* ]] || continue
      for pattern in ${files_of[$candidate]}; do
        [[ "$relative/" == "$pattern"* ]] && layer="$candidate"
      done
    done
  fi
  target_layer[$target]="$layer"
done <"$links"

while IFS='|' read -r target folder dependencies sources; do
  user="${target_layer[$target]}"
  if [[ -z "$user" ]]; then
    complain "the target $target ($(relative_folder "$folder")) is in no layer of the table"
    continue
  fi
  # Generator expressions ($<...:name>) count with the names they hold.
  read -r -a names <<<"$(sed -E 's/\$<[A-Za-z_]+:/ /g; s/[>,;]/ /g' <<<"$dependencies")"
  for dependency in "${names[@]}"; do
    if [[ -n "${target_layer[$dependency]+set}" ]]; then
      used="${target_layer[$dependency]}"
      [[ -z "$used" ]] || allowed "$user" "$used" ||
        complain "the target $target ($user) links $dependency of the $used layer"
    else
      kind="$(system_kind libraries "$dependency")"
      if [[ -z "$kind" ]]; then
        complain "the target $target ($user) links $dependency, a library of no row of the table"
      elif ! allowed "$user" "$kind"; then
        complain "the target $target ($user) links $dependency, a $kind library it may not use"
      fi
    fi
  done
  for source in $sources; do
    # Files made in the build folder (a Windows resource script) belong to their target.
    [[ "$source" == "$PWD"/* && "$source" != "$build_folder"/* ]] || continue
    source="${source#"$PWD"/}"
    used="$(layer_of_file "$source")"
    [[ "$used" == "$user" ]] ||
      complain "the target $target ($user) builds $source of the ${used:-no} layer"
  done
done <"$links"

exit "$failed"
