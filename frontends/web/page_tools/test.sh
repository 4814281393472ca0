#!/usr/bin/env bash
# Builds the web page and runs its end-to-end tests in headless Chromium.
#   frontends/web/page_tools/test.sh               both
#   frontends/web/page_tools/test.sh --build-only  the page alone (CI runs its tests on a fresh
#                                                  Debian 12)
set -euo pipefail
tools="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$tools/../../.." && pwd)"
"$tools/build.sh"
[ "${1:-}" = --build-only ] && exit 0
"$root/scripts/deps.sh" chromium python3
# Node and npm may come from elsewhere than Debian; install Debian's only when there are none.
command -v node >/dev/null || "$root/scripts/deps.sh" nodejs
command -v npm >/dev/null || "$root/scripts/deps.sh" npm
"$root/frontends/web/tests/run.sh" "$root/build-web/page"
