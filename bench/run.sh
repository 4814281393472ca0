#!/usr/bin/env bash
# Builds and runs the benchmarks of the hot paths in a Release build.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/packages.sh"
"$here/scripts/deps.sh" "${BUILD_PACKAGES[@]}" libbenchmark-dev
(cd "$here" && cmake --preset bench >/dev/null && cmake --build --preset bench -j"$(nproc)")
"$here/build-bench/bench/algebra_bench" "$@"
