#!/usr/bin/env bash
# Builds Quarvelin Algebra with its tests and runs them all.
#   ./test.sh             normal build in build/
#   ./test.sh --sanitize  AddressSanitizer and UndefinedBehaviorSanitizer build in build-asan/
#   ./test.sh --no-page-tests  the normal build, and the web page built but not tested (CI tests
#                         it on a fresh Debian 12, with packaging/check-package.sh --page-tests)
# ALGEBRA_WERROR=ON turns compiler warnings into errors, as CI builds.
# The normal run also builds the web page and tests it in headless Chromium.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/scripts/packages.sh"
"$here/scripts/deps.sh" "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
# The builds are the presets of CMakePresets.json.
preset=development
if [ "${1:-}" = "--sanitize" ]; then
  preset=sanitizers
fi
cd "$here"
cmake --preset "$preset" -DALGEBRA_WERROR="${ALGEBRA_WERROR:-OFF}" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
# Two tests a core: most of the end-to-end tests wait on a terminal, a display or a voice for
# most of their time, and the whole suite keeps about a third of the cores busy.
ctest --preset "$preset" -j"$((2 * $(nproc)))"
case "${1:-}" in
  --sanitize) ;;
  --no-page-tests) "$here/frontends/web/page_tools/test.sh" --build-only ;;
  *) "$here/frontends/web/page_tools/test.sh" ;;
esac
