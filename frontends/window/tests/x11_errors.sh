#!/usr/bin/env bash
# The window program's X error handler, tested on a private Xvfb.
# Arguments: TEST SCREEN_PROBE TONE_REPORT CLOSE_WINDOW (the test stands where the session
# expects the program).
set -uo pipefail
source "$(dirname "$0")/xvfb_session.sh"
start_display
"$program" || fail "the X error handler's test failed"
