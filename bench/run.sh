#!/usr/bin/env bash
# Builds and runs the benchmarks of the hot paths in a Release build.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/packages.sh"
"$here/scripts/deps.sh" "${BUILD_PACKAGES[@]}" libbenchmark-dev
cmake -S "$here" -B "$here/build-bench" -DALGEBRA_BENCH=ON -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build-bench" -j"$(nproc)" --target algebra_bench
"$here/build-bench/bench/algebra_bench" "$@"
