#!/usr/bin/env bash
# Checks the layering of the core: which folder includes which, who includes the
# outside libraries' headers, and that no layer library references a symbol that
# a layer above it defines, nor an outside library it does not link.
# Usage: check_layers.sh SOURCE_DIR ENGINE_LIB DATA_LIB UI_LIB SCREENS_LIB
set -euo pipefail
src=$1
declare -A lib=([engine]=$2 [data]=$3 [ui]=$4 [screens]=$5)
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# Folder: the project folders its files may include.
declare -A may_include=(
  [engine]="engine"
  [data]="engine data"
  [ui]="engine ui"
  [app]="engine data ui app game menu collection"
  [game]="engine data ui app game"
  [menu]="engine data ui app menu"
  [collection]="engine data ui app collection"
)
# Outside header (a regex): the folders that may include it.
declare -A header_owner=(
  ['SDL[A-Za-z0-9_]*\.h']="engine"
  ['png\.h']="engine"
  ['pugixml\.hpp']="engine"
  ['sqlite3\.h']="data"
  ['jni\.h']="hosts/android"
)
# Layer library: the layer libraries above it, whose symbols it must not use.
declare -A above=([engine]="data ui screens" [data]="ui screens" [ui]="data screens" [screens]="")
# Outside library symbols (a regex): the layer that links that library.
declare -A symbol_owner=(['^(SDL|IMG|TTF|Mix)_']=engine ['^png_']=engine ['^sqlite3_']=data)

cd "$src"
for folder in "${!may_include[@]}"; do
  [ -d "$folder" ] || continue
  while IFS=: read -r file line target; do
    allowed=" ${may_include[$folder]} "
    [[ $allowed == *" $target "* ]] || fail "$file:$line includes $target/, which $folder/ may not"
  done < <(grep -rnoE '^\s*#\s*include\s*"[a-z_]+/' "$folder" | sed -E 's/#\s*include\s*"([a-z_]+)\/$/\1/')
done

code_folders=(engine data ui app game menu collection hosts)
for header in "${!header_owner[@]}"; do
  while IFS=: read -r file line what; do
    owned=0
    for owner in ${header_owner[$header]}; do [[ $file == "$owner"/* ]] && owned=1; done
    [ $owned = 1 ] || fail "$file:$line: $what, which only ${header_owner[$header]}/ may include"
  done < <(grep -rnoE "^\s*#\s*include\s*[<\"]$header[>\"]" "${code_folders[@]}" 2>/dev/null || true)
done

strong_symbols() { nm -g --defined-only "$1" | awk 'NF == 3 && $2 ~ /^[TDBR]$/ {print $3}' | sort -u; }
used_symbols() { nm -u "$1" | awk '$1 == "U" {print $2}' | sort -u; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for layer in "${!lib[@]}"; do
  strong_symbols "${lib[$layer]}" > "$tmp/$layer.defined"
  used_symbols "${lib[$layer]}" > "$tmp/$layer.used"
done
for layer in "${!lib[@]}"; do
  for higher in ${above[$layer]}; do
    while read -r symbol; do
      fail "the $layer library uses $(c++filt "$symbol"), which the $higher library defines"
    done < <(comm -12 "$tmp/$layer.used" "$tmp/$higher.defined")
  done
  for pattern in "${!symbol_owner[@]}"; do
    [ "${symbol_owner[$pattern]}" = "$layer" ] && continue
    while read -r symbol; do
      fail "the $layer library calls $symbol, but only ${symbol_owner[$pattern]} links that library"
    done < <(grep -E "$pattern" "$tmp/$layer.used" || true)
  done
done

if [ $failures -gt 0 ]; then
  echo "$failures layering faults"
  exit 1
fi
echo "layering holds"
