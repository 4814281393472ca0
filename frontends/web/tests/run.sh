#!/usr/bin/env bash
# Runs the page's end-to-end tests in headless Chromium against a built page: first the test
# tools at the versions of package-lock.json (npm ci fetches them from the npm registry into
# node_modules/ here), then Node's test runner over every *.test.mjs. Needs node (18.19 or
# later), npm, chromium and python3.
#   frontends/web/tests/run.sh PAGE_DIR
# PAGE_TEST_FILES_AT_ONCE (4 unless set) is how many test files run side by side.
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
# Most of a test file's time goes in waiting on the program and the browser, so the files run
# side by side, even on two cores. The two that time this machine run after them, one at a time:
# timed.test.mjs (how quickly the page answers, Lighthouse's performance score) and the Orca run,
# whose voice speaks in real time.
alone=(timed.test.mjs orca.test.mjs)
side=()
for file in ./*.test.mjs; do
  [[ " ${alone[*]} " == *" ${file#./} "* ]] || side+=("$file")
done
export ALGEBRA_WEB_PAGE="$page"
status=0
node --test --test-concurrency="${PAGE_TEST_FILES_AT_ONCE:-4}" "${side[@]}" || status=$?
node --test --test-concurrency=1 "${alone[@]/#/./}" || status=$?
exit "$status"
