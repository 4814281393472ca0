#!/usr/bin/env bash
# Builds the web page and runs its end-to-end tests in headless Chromium.
#   frontends/web/test.sh
set -euo pipefail
web="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$web/../.." && pwd)"
"$web/build.sh"
"$root/scripts/deps.sh" chromium python3
# Node and npm may come from elsewhere than Debian; install Debian's only when there are none.
command -v node >/dev/null || "$root/scripts/deps.sh" nodejs
command -v npm >/dev/null || "$root/scripts/deps.sh" npm
cd "$web/tests"
npm ci --no-audit --no-fund --loglevel=error
ALGEBRA_WEB_PAGE="$root/build-web/page" node --test page.test.mjs touch.test.mjs offline.test.mjs access.test.mjs scores.test.mjs
