#!/usr/bin/env bash
# Every include of the library points down: a layer includes only itself and the layers below.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
# Each folder with the folders it may include, as cmake/algebra_library.cmake links them.
declare -A allowed=(
  [console]="console"
  [state]="console state"
  [screens]="console state screens"
  [drills]="console state screens drills"
  [results]="console state screens results"
  [flow]="console state screens drills results flow"
)
bad=0
for layer in "${!allowed[@]}"; do
  while IFS= read -r line; do
    file="${line%%:*}"
    target="$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")"
    if ! grep -qw -- "$target" <<<"${allowed[$layer]}"; then
      echo "$file includes $target/, a layer above $layer/"
      bad=1
    fi
  done < <(grep -rHE '^#include "[^/"]+/' "$layer" || true)
done
exit "$bad"
