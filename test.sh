#!/usr/bin/env bash
# Builds Quarvelin Algebra with its tests and runs them all.
#   ./test.sh             normal build in build/
#   ./test.sh --sanitize  AddressSanitizer and UndefinedBehaviorSanitizer build in build-asan/
# ALGEBRA_WERROR=ON turns compiler warnings into errors, as CI builds.
# The normal run also builds the web page and tests it in headless Chromium.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/scripts/packages.sh"
"$here/scripts/deps.sh" "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
dir="$here/build"
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  dir="$here/build-asan"
  flags=(-DALGEBRA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S "$here" -B "$dir" -DBUILD_TESTING=ON -DALGEBRA_WERROR="${ALGEBRA_WERROR:-OFF}" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
(cd "$dir" && ctest --output-on-failure -j"$(nproc)" --timeout 300)
if [ "${1:-}" != "--sanitize" ]; then
  "$here/frontends/web/test.sh"
fi
