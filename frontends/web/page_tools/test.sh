#!/usr/bin/env bash
# Builds the web page and runs its end-to-end tests in headless Chromium.
#   frontends/web/page_tools/test.sh
set -euo pipefail
tools="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$tools/../../.." && pwd)"
"$tools/build.sh"
"$root/scripts/deps.sh" chromium python3
# Node and npm may come from elsewhere than Debian; install Debian's only when there are none.
command -v node >/dev/null || "$root/scripts/deps.sh" nodejs
command -v npm >/dev/null || "$root/scripts/deps.sh" npm
cd "$root/frontends/web/tests"
npm ci --no-audit --no-fund --loglevel=error
ALGEBRA_WEB_PAGE="$root/build-web/page" node --test load_order.test.mjs page.test.mjs \
  touch.test.mjs offline.test.mjs access.test.mjs scores.test.mjs
