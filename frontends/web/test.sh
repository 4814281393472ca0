#!/usr/bin/env bash
# Builds the web page and runs its end-to-end tests in headless Chromium.
#   frontends/web/test.sh               both
#   frontends/web/test.sh --build-only  the page alone (CI runs its tests on a fresh Debian 12)
set -euo pipefail
web="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$web/../.." && pwd)"
"$web/build.sh"
[ "${1:-}" = --build-only ] && exit 0
"$root/scripts/deps.sh" chromium python3
# Node and npm may come from elsewhere than Debian; install Debian's only when there are none.
command -v node >/dev/null || "$root/scripts/deps.sh" nodejs
command -v npm >/dev/null || "$root/scripts/deps.sh" npm
"$web/tests/run.sh" "$root/build-web/page"
