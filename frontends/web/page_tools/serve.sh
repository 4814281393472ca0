#!/usr/bin/env bash
# Builds the web page and serves it on this machine: open http://127.0.0.1:8080/ in a browser.
#   frontends/web/page_tools/serve.sh [port]
set -euo pipefail
tools="$(cd "$(dirname "$0")" && pwd)"
port="${1:-8080}"
"$tools/build.sh"
echo "Quarvelin Algebra at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$tools/../../../build-web/page"
