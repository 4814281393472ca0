#!/usr/bin/env bash
# Holds the tracked C++ sources to .clang-format and .clang-tidy; any finding fails.
#   scripts/lint.sh
# clang-tidy reads the development build's compile_commands.json (configured here if build/ has
# none), so it checks every file that build compiles, and every header of the project through
# them; the web page's own files, which only emscripten compiles, through the web build's
# (frontends/web/page_tools/build.sh builds build-web/ here when it is missing). The fuzzers and
# the benchmark are held to the format alone. Each finding is one whole line, its file named
# from the top of the tree, and a header's finding is told once however many units reach it;
# `clang-tidy -p build FILE` shows a finding's notes and source.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source scripts/packages.sh
scripts/deps.sh "${LINT_PACKAGES[@]}"

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
# Every run writes into a file of its own, read once all have ended, so no two runs' lines mix.
outputs="$(mktemp -d)"
trap 'rm -rf "$outputs"' EXIT
failed=0
clang-format --dry-run --Werror "${sources[@]}" >"$outputs/format" 2>&1 || failed=1

if [ ! -f build/compile_commands.json ]; then
  scripts/deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
  cmake --preset development >/dev/null
fi
if [ ! -f build-web/compile_commands.json ]; then
  echo "lint: building the web page for its own files' commands" >&2
  frontends/web/page_tools/build.sh >"$outputs/web-build" 2>&1 || {
    cat "$outputs/web-build" >&2
    exit 1
  }
fi
# The tracked files among those a build compiles (the generated glyph table is not one).
tracked_units() {
  grep -o '"file": "[^"]*"' "$1" | sed 's/^"file": "//; s/"$//' | sed "s|^$root/||" | sort -u |
    comm -12 - <(printf '%s\n' "${sources[@]}" | sort)
}
# clang-tidy on the files that follow its own arguments, one to a run, as many runs at a time as
# there are cores. The tests' units take the static analyzer's shallow mode (fewer paths through
# each function, only small functions inlined): a test's body is one long run of gtest's macros,
# where the deep analysis spent three quarters of the tests' lint time, about 280 s of CPU in all,
# for findings no deeper than a test's. The program's own units keep the deep analysis. clang-tidy
# takes the mode only from the compiler's arguments, not from .clang-tidy.
tidy() {
  xargs -0 -r -n 1 -P "$(nproc)" sh -c '
    out="$(mktemp -p "$0" tidy.XXXXXX)"
    eval "unit=\${$#}"
    case "$unit" in
      tests/* | */tests/*)
        set -- --extra-arg=-Xclang --extra-arg=-analyzer-config --extra-arg=-Xclang \
          --extra-arg=mode=shallow "$@" ;;
    esac
    exec clang-tidy "$@" >"$out" 2>&1' "$outputs" "$@"
}
mapfile -t units < <(tracked_units build/compile_commands.json)
printf '%s\0' "${units[@]}" | tidy -p build --quiet || failed=1

mapfile -t web_units < <(tracked_units build-web/compile_commands.json |
  comm -23 - <(printf '%s\n' "${units[@]}"))
if [ "${#web_units[@]}" -eq 0 ]; then
  echo "lint: the web build compiles none of the page's own files" >&2
  exit 1
fi
# The web build's commands name em++; clang-tidy is told the target and the headers it uses.
sysroot=/usr/share/emscripten/cache/sysroot
printf '%s\0' "${web_units[@]}" | tidy -p build-web --quiet \
  --extra-arg-before=--target=wasm32-unknown-emscripten --extra-arg=--sysroot="$sysroot" ||
  failed=1

# The findings: each diagnostic's own line, with the path below the tree's top and a header
# named where it stands in the tree rather than in a build's include root.
findings="$(grep -hE '^[^ ].*:[0-9]+:[0-9]+: (warning|error): ' "$outputs"/format "$outputs"/tidy.* |
  sed -E "s|^$root/||; s|^build[^/]*/include_roots/[^/]+/||" | sort -u || true)"
if [ -n "$findings" ]; then
  printf '%s\n' "$findings"
elif [ "$failed" -ne 0 ]; then
  # A run that failed without a finding (clang-tidy itself could not run): all it said.
  cat "$outputs"/format "$outputs"/tidy.* | grep -v ' warnings\? generated\.$' >&2
fi
if [ "$failed" -ne 0 ] || [ -n "$findings" ]; then
  echo "lint: $(printf '%s' "$findings" | grep -c . || true) findings" >&2
  exit 1
fi
echo "lint: ${#sources[@]} files formatted, $((${#units[@]} + ${#web_units[@]})) checked by clang-tidy"
