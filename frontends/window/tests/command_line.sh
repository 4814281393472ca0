#!/usr/bin/env bash
# The window program's command line: --help and --version print on standard output and end
# with status 0, anything else prints the usage on standard error and ends with 2; none of
# them opens a window (no display is given) or writes ALGEBRA.CFG.
#   command_line.sh build/algebra-window
set -uo pipefail
program="$(realpath "$1")"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "FAILED: $*"; exit 1; }
check() {  # args, status, what standard output starts with, what standard error starts with
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" $1 >out.txt 2>err.txt
  local status=$?
  [ "$status" = "$2" ] || fail "$1: status $status"
  [ -z "$3" ] && [ -s out.txt ] && fail "$1 printed: $(cat out.txt)"
  [ -n "$3" ] && ! grep -q "^$3" out.txt && fail "$1 printed: $(cat out.txt)"
  [ -z "$4" ] && [ -s err.txt ] && fail "$1 said: $(cat err.txt)"
  [ -n "$4" ] && ! grep -q "^$4" err.txt && fail "$1 said: $(cat err.txt)"
  [ -e ALGEBRA.CFG ] && fail "$1 wrote ALGEBRA.CFG"
  return 0
}
check --help 0 "Usage: algebra-window" ""
# Both places of the settings file: the current directory, and the one the desktop menu starts in.
grep -q "ALGEBRA.CFG in the$" out.txt && grep -q "^current directory" out.txt &&
  grep -qF '${XDG_CONFIG_HOME:-~/.config}/quarvelin-algebra/' out.txt ||
  fail "--help does not say where the settings file is kept: $(cat out.txt)"
check --version 0 "algebra-window (Quarvelin Algebra) " ""
check --fullscreen 2 "" "algebra-window: unknown argument"
check "--help extra" 2 "" "algebra-window: unknown argument"
echo ok
