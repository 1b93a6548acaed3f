#!/usr/bin/env bash
# Checks the layering of the core: which folder includes which, who includes a
# screen's header, who includes the outside libraries' headers, what the game
# rules take from the engine, and (given the layer libraries) that no layer
# library references a symbol that a layer above it defines, nor one of an
# outside library it does not link, nor one of the testing library (the headless
# driver and the bots, which no phone library carries).
# Usage: check_layers.sh SOURCE_DIR [ENGINE_LIB DATA_LIB SERVICES_LIB UI_LIB SCREENS_LIB [TESTING_LIB]]
set -euo pipefail
src=$1
shift
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# Folder: the project folders its files may include. Screens sit side by side:
# one reaches another only through app/Screens.h.
declare -A may_include=(
  [engine]="engine"
  [data]="engine data"
  [services]="engine services"
  [ui]="engine data services ui"
  [app]="engine data services ui app game menu collection"
  [game]="engine data services ui app game"
  [menu]="engine data services ui app menu"
  [collection]="engine data services ui app collection"
  [hosts/desktop]="engine data services ui app game menu collection hosts/desktop"
  [hosts/android]="engine data services ui app game menu collection hosts/android"
)
# Outside header (a regex): the folders that may include it.
declare -A header_owner=(
  ['(SDL2/)?SDL[A-Za-z0-9_]*\.h']="engine"
  ['png\.h']="engine"
  ['pugixml\.hpp']="engine"
  ['sqlite3\.h']="data"
  ['jni\.h']="hosts/android"
)
# Game rules and balance tables run in any test without a window: of the engine
# they use the log alone.
rule_files=(game/GameRules.h game/GameRules.cpp data/LevelManager.h data/LevelManager.cpp)
rule_engine_headers=" engine/Log.h "
code_folders=(engine data services ui app game menu collection hosts)
screen_folders=(app game menu collection)

# engine/render/Renderer.h -> engine, hosts/desktop/tour/Tour.h -> hosts/desktop.
folder_of() {
  case $1 in
    hosts/*/*) local rest=${1#hosts/}; echo "hosts/${rest%%/*}" ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
  esac
}
# The testing library: the headless driver and every folder's bots.
is_testing() { [[ $1 == engine/testing/* || $1 == */bots/* ]]; }
stem_of() {
  local name=${1##*/}
  echo "${name%.*}"
}

cd "$src"
present=()
for folder in "${code_folders[@]}"; do [ -d "$folder" ] && present+=("$folder"); done
[ ${#present[@]} -gt 0 ] || { echo "no source folders under $src"; exit 1; }

# Every quoted project include: file, line, included path.
includes=$(grep -rnE '^\s*#\s*include\s*"[^"]+"' "${present[@]}" |
           sed -E 's/^([^:]+):([0-9]+):\s*#\s*include\s*"([^"]+)".*/\1 \2 \3/' || true)

# A screen's header declares a Screen<...>; its own files share its name's start.
declare -A screen_header=()
declare -A screen_stems=()
for folder in "${screen_folders[@]}"; do
  [ -d "$folder" ] || continue
  while read -r header; do
    screen_header[$header]=1
    screen_stems[$folder]+=" $(stem_of "$header")"
  done < <(grep -rlE 'public\s+Screen\s*<' --include='*.h' "$folder" || true)
done
part_of_a_screen() {  # FILE FOLDER
  local stem
  stem=$(stem_of "$1")
  for screen in ${screen_stems[$2]:-}; do [[ $stem == "$screen"* ]] && return 0; done
  return 1
}
screen_include_allowed() {  # FILE HEADER
  local file=$1 header=$2 folder
  [[ $file == hosts/* || $file == app/Screens.cpp ]] && return 0
  # A bot reads its screen through the screen's face, like the tour and the tests.
  [[ $file == */bots/* ]] && return 1
  folder=$(folder_of "$file")
  [ "$folder" = "$(folder_of "$header")" ] || return 1
  [[ $(stem_of "$file") == "$(stem_of "$header")"* ]] && return 0
  # A helper of a screen folder that is part of no screen may.
  [ "$folder" != app ] && ! part_of_a_screen "$file" "$folder"
}

while read -r file line target; do
  [ -n "$file" ] || continue
  folder=$(folder_of "$file")
  to=$(folder_of "$target")
  [ -n "$to" ] && [ -n "${may_include[$folder]+set}" ] || continue
  if is_testing "$target" && ! is_testing "$file" && [[ $file != hosts/* ]]; then
    fail "$file:$line includes $target of the testing library, which only tests, bots and hosts/ use"
  elif [[ " ${may_include[$folder]} " != *" $to "* ]]; then
    fail "$file:$line includes $target, but $folder/ may include only ${may_include[$folder]}"
  elif [ -n "${screen_header[$target]:-}" ] && ! screen_include_allowed "$file" "$target"; then
    if [[ $file == */bots/* ]]; then
      fail "$file:$line includes the screen header $target; a bot reads its screen through the screen's face"
    else
      fail "$file:$line includes the screen header $target; only app/Screens.cpp does, a screen asks app/Screens.h"
    fi
  fi
done <<< "$includes"

for header in "${!header_owner[@]}"; do
  while IFS=: read -r file line what; do
    owned=0
    for owner in ${header_owner[$header]}; do [[ $file == "$owner"/* ]] && owned=1; done
    [ $owned = 1 ] || fail "$file:$line: $what, which only ${header_owner[$header]}/ may include"
  done < <(grep -rnoE "^\s*#\s*include\s*[<\"]$header[>\"]" "${present[@]}" || true)
done

for file in "${rule_files[@]}"; do
  [ -f "$file" ] || continue
  while read -r from line target; do
    [ "$from" = "$file" ] && [[ $target == engine/* ]] || continue
    [[ $rule_engine_headers == *" $target "* ]] ||
      fail "$file:$line includes $target; game rules and tables use nothing of the engine but${rule_engine_headers% }"
  done <<< "$includes"
done

if [ $# -ge 5 ]; then
  declare -A lib=([engine]=$1 [data]=$2 [services]=$3 [ui]=$4 [screens]=$5)
  # Layer library: the layer libraries above or beside it, whose symbols it must not use.
  declare -A above=([engine]="data services ui screens" [data]="services ui screens" [services]="data ui screens"
                    [ui]="screens" [screens]="")
  if [ $# -ge 6 ]; then
    lib[testing]=$6
    for layer in engine data services ui screens; do above[$layer]+=" testing"; done
    above[testing]=""
  fi
  # Outside library symbols (a regex): the layer that links that library.
  declare -A symbol_owner=(['^(SDL|IMG|TTF|Mix)_']=engine ['^png_']=engine ['^sqlite3_']=data)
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
      # The testing library links what it draws with itself (the raw-SDL yardstick).
      [ "${symbol_owner[$pattern]}" = "$layer" ] || [ "$layer" = testing ] && continue
      while read -r symbol; do
        fail "the $layer library calls $symbol, but only ${symbol_owner[$pattern]} links that library"
      done < <(grep -E "$pattern" "$tmp/$layer.used" || true)
    done
  done
fi

if [ $failures -gt 0 ]; then
  echo "$failures layering faults"
  exit 1
fi
echo "layering holds"
