#!/usr/bin/env bash
# Holds the tracked C++ sources to .clang-format and .clang-tidy; any finding fails.
#   scripts/lint.sh
# clang-tidy reads the development build's compile_commands.json (configured here if build/ has
# none), so it checks every file that build compiles, and the project's headers through them;
# the web page's own files, which only emscripten compiles, through the web build's (once
# frontends/web/page_tools/build.sh has built build-web/, as test.sh does). The fuzzers and the
# benchmark are held to the format alone.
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
# The tracked files among those a build compiles (the generated glyph table is not one).
tracked_units() {
  grep -o '"file": "[^"]*"' "$1" | sed 's/^"file": "//; s/"$//' | sed "s|^$root/||" | sort -u |
    comm -12 - <(printf '%s\n' "${sources[@]}" | sort)
}
quiet() { grep -v ' warnings\? generated\.$' >&2 || true; }
mapfile -t units < <(tracked_units build/compile_commands.json)
printf '%s\0' "${units[@]}" | xargs -0 -n 2 -P "$(nproc)" clang-tidy -p build --quiet 2> >(quiet)

web_units=()
if [ -f build-web/compile_commands.json ]; then
  mapfile -t web_units < <(tracked_units build-web/compile_commands.json |
    comm -23 - <(printf '%s\n' "${units[@]}"))
  # The web build's commands name em++; clang-tidy is told the target and the headers it uses.
  sysroot=/usr/share/emscripten/cache/sysroot
  printf '%s\0' "${web_units[@]}" | xargs -0 -r -n 2 -P "$(nproc)" clang-tidy -p build-web --quiet \
    --extra-arg-before=--target=wasm32-unknown-emscripten --extra-arg=--sysroot="$sysroot" \
    2> >(quiet)
fi
echo "lint: ${#sources[@]} files formatted, $((${#units[@]} + ${#web_units[@]})) checked by clang-tidy"
