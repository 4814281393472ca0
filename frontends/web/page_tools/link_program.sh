#!/usr/bin/env bash
# Links the page's program, and fails the link when ASYNCIFY's list of functions that never wait
# names one that the program does not have: a function renamed or folded away would otherwise
# silently fall back to being changed for waits, or a new one that waits be left unchanged.
# Binaryen says so for every entry of the list that matched no function of the program.
#   link_program.sh LINK-COMMAND...     (CMake's launcher for the program's link)
set -uo pipefail
said="$(mktemp)"
trap 'rm -f "$said"' EXIT
"$@" 2>"$said"
status=$?
cat "$said" >&2
output=""
previous=""
for argument in "$@"; do
  if [ "$previous" = "-o" ]; then
    output="$argument"
  fi
  previous="$argument"
done
if [ "$status" -eq 0 ] && grep -q "Asyncify removelist contained a non-" "$said"; then
  echo "link_program.sh: the list of functions that never wait (ALGEBRA_NEVER_WAITS) names" \
       "functions the program does not have; see above" >&2
  status=1
fi
if [ "$status" -ne 0 ] && [ -n "$output" ]; then
  # A failed link leaves no program that a later build would take for up to date.
  rm -f "$output" "${output%.js}.wasm"
fi
exit "$status"
