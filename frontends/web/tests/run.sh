#!/usr/bin/env bash
# Runs the page's end-to-end tests in headless Chromium against a built page: first the test
# tools at the versions of package-lock.json (npm ci fetches them from the npm registry into
# node_modules/ here), then Node's test runner over every *.test.mjs. Needs node (18 or later),
# npm, chromium and python3.
#   frontends/web/tests/run.sh PAGE_DIR
set -euo pipefail
page="$(cd "$1" && pwd)"
cd "$(dirname "$0")"
# npm ci empties node_modules/ and fetches every tool again; a second run keeps what the same
# package-lock.json installed before.
stamp=node_modules/.installed-from-lock
lock=$(sha256sum package-lock.json | cut -d' ' -f1)
if [ "$(cat "$stamp" 2>/dev/null)" != "$lock" ]; then
  npm ci --no-audit --no-fund --loglevel=error
  echo "$lock" >"$stamp"
fi
ALGEBRA_WEB_PAGE="$page" node --test ./*.test.mjs
