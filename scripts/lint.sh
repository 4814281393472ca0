#!/usr/bin/env bash
# Holds the tracked C++ sources to .clang-format and .clang-tidy; any finding fails.
#   scripts/lint.sh
# clang-tidy reads the development build's compile_commands.json (configured here if build/ has
# none), so it checks every file that build compiles, and the project's headers through them.
# The web page's own files compile only with emscripten and are held to the format alone.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source scripts/packages.sh
scripts/deps.sh "${LINT_PACKAGES[@]}"

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"

if [ ! -f build/compile_commands.json ]; then
  scripts/deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
  cmake --preset development >/dev/null
fi
# The tracked files among those the build compiles (the generated glyph table is not one).
mapfile -t units < <(
  grep -o '"file": "[^"]*"' build/compile_commands.json | sed 's/^"file": "//; s/"$//' |
    sed "s|^$root/||" | sort -u | comm -12 - <(printf '%s\n' "${sources[@]}" | sort))
printf '%s\0' "${units[@]}" |
  xargs -0 -n 2 -P "$(nproc)" clang-tidy -p build --quiet 2> >(grep -v ' warnings\? generated\.$' >&2)
echo "lint: ${#sources[@]} files formatted, ${#units[@]} checked by clang-tidy"
