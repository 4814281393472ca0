#!/usr/bin/env bash
# Builds Quarvelin Algebra and starts it in this terminal. Its build folder, build-play/, is
# its own (the play preset): the tests build in build/ with other settings, and neither
# reconfigures the other.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/scripts/packages.sh"
"$here/scripts/deps.sh" "${BUILD_PACKAGES[@]}"
# The first build takes a while: CMake shows its progress, so nobody waits on a silent screen.
echo "Building Quarvelin Algebra in build-play/ ..."
(cd "$here" && cmake --preset play >/dev/null && cmake --build --preset play -j"$(nproc)")
exec "$here/build-play/algebra" "$@"
