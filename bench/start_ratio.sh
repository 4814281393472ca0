#!/usr/bin/env bash
# The terminal program's time from start to its first picture against BSD arithmetic's to its
# first prompt, as the median of the ratios of starts taken in turn, in a Release build.
#   bench/start_ratio.sh [-n RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/packages.sh"
"$here/scripts/deps.sh" "${BUILD_PACKAGES[@]}" libbenchmark-dev bsdgames
(cd "$here" && cmake --preset bench >/dev/null &&
  cmake --build build-bench -j"$(nproc)" --target first_prompt algebra)
"$here/build-bench/bench/first_prompt" "$@" "$here/build-bench/algebra" /usr/games/arithmetic
