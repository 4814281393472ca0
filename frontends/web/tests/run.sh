#!/usr/bin/env bash
# Runs the page's end-to-end tests in headless Chromium against a built page: first the test
# tools at the versions of package-lock.json (npm ci fetches them from the npm registry into
# node_modules/ here), then Node's test runner over every *.test.mjs. Needs node (18 or later),
# npm, chromium and python3.
#   frontends/web/tests/run.sh PAGE_DIR
set -euo pipefail
page="$(cd "$1" && pwd)"
cd "$(dirname "$0")"
npm ci --no-audit --no-fund --loglevel=error
export ALGEBRA_WEB_PAGE="$page"
# On a machine of two cores Node's runner takes one file at a time, and the drills of
# page.test.mjs spend most of their time on the program's own tunes and pauses: that file runs
# beside the others. scores.test.mjs, which measures the page's speed, runs alone after them.
others=()
for file in ./*.test.mjs; do
  case "$file" in ./page.test.mjs | ./scores.test.mjs) ;; *) others+=("$file") ;; esac
done
drills="$(mktemp)"
trap 'rm -f "$drills"' EXIT
node --test ./page.test.mjs >"$drills" 2>&1 &
drills_pid=$!
status=0
node --test "${others[@]}" || status=1
wait "$drills_pid" || status=1
cat "$drills"
node --test ./scores.test.mjs || status=1
exit "$status"
