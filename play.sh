#!/usr/bin/env bash
# Builds Quarvelin Algebra and starts it in this terminal.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/scripts/packages.sh"
"$here/scripts/deps.sh" "${BUILD_PACKAGES[@]}"
cmake -S "$here" -B "$here/build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$here/build" -j"$(nproc)" --target algebra algebra-window >/dev/null
exec "$here/build/algebra" "$@"
