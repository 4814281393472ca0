#!/usr/bin/env bash
# The speaker through SDL's disk audio driver: with sound on, a wrong addition answer buzzes
# at 46 Hz for 549 ms and a right one plays 2500, 1250, 3250 and 2450 Hz for 55, 549, 549 and
# 549 ms, each tone after the one before.
# The sound device is open only while tones sound: nothing is written before the first one,
# the capture stops growing once a tune is over, and each opening starts a new capture.
set -uo pipefail
source "$(dirname "$0")/xvfb_session.sh"

capture="$work/speaker.raw"
size() { stat -c %s "$capture" 2>/dev/null || echo 0; }
# Whether the program holds the capture open: SDL's disk driver closes it with the device.
capturing() {
  local fd
  for fd in /proc/"$app_pid"/fd/*; do
    [ "$(readlink "$fd" 2>/dev/null)" = "$capture" ] && return 0
  done
  return 1
}
# wait_silent: until the device has closed, the capture written and no longer open; what it holds
# is kept for the tone report, since the next opening starts it again.
wait_silent() {
  local deadline=$((SECONDS + 10))
  while [ $SECONDS -le "$deadline" ]; do
    if [ "$(size)" -gt 0 ] && ! capturing; then
      cat "$capture" >>"$work/heard.raw"
      return 0
    fi
    sleep 0.05
  done
  fail "the capture kept growing after the tones: $(size) bytes"
}

start_display
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture"
# The pauses half as long: the verdicts, which stand only for a pause, still show for 0.6 s,
# several screenshots' worth, and the tones keep their lengths.
export ALGEBRA_TEST_PAUSE_SPEEDUP=2
start_program
wait_for "Choose the type of adapter you are using"
[ ! -e "$capture" ] || fail "the sound device was opened before any tone"
keys 3
wait_for "Would you like Instructions"
keys n
press Return
wait_for "<5> Toggle Sound"
keys 5
wait_for "Sound ON"
keys 1
press Return
wait_for "<1> Addition"
keys 1
wait_for "How many problems"
keys 1
press Return

# A wrong first try (A + C is never 0): the buzz.
wait_for "what does B Equal"
keys 0
press Return
wait_for "Sorry, You were wrong!"
wait_silent
# The second try shows the problem again, A raised if it was below C.
wait_gone "Sorry, You were wrong!"
wait_for "what does B Equal"
line=$(grep -F "If A=" "$work/now.txt")
a=$(sed -E 's/.*If A= *([0-9.]+) +and C = *([0-9.]+).*/\1/' <<<"$line")
c=$(sed -E 's/.*If A= *([0-9.]+) +and C = *([0-9.]+).*/\2/' <<<"$line")
[ -n "$a" ] && [ -n "$c" ] || fail "no problem on the screen: $line"
answer=$(awk -v a="$a" -v c="$c" 'BEGIN { print a + c }')
keys "$answer"
press Return
wait_for "You are Correct!"
# The tune lasts 1.7 s; the practice-again question comes after the pause.
wait_for "again" 15
wait_silent
# 1.7 s of tune and a second of closing make about 260 KB; a device left open would have
# written 96 KB for every second since the start.
[ "$(size)" -lt 400000 ] || fail "the capture holds $(size) bytes after one tune"
# Closing the window ends the run at once, the tones over (window_e2e follows runs to the
# farewell).
close
wait_exit 5
[ "$exit_status" = 0 ] || fail "the run ended with status $exit_status"

"$tone_report" "$work/heard.raw" >"$work/tones.txt" || fail "no capture to read"
expected="46 549.451
2500 54.945
1250 549.451
3250 549.451
2450 549.451"
# Within 3% in frequency and 5% (or 5.5 ms) in length.
awk -v expected="$expected" '
  BEGIN { n = split(expected, lines, "\n") }
  { heard[NR] = $0 }
  END {
    if (NR != n) { printf "heard %d tones, want %d\n", NR, n; exit 1 }
    for (i = 1; i <= n; i++) {
      split(lines[i], want, " "); split(heard[i], got, " ")
      if (got[1] < want[1] * 0.97 || got[1] > want[1] * 1.03 ||
          got[2] < want[2] * 0.95 - 5.5 || got[2] > want[2] * 1.05 + 5.5) {
        printf "tone %d is %s Hz for %s ms, want %s Hz for %s\n", i, got[1], got[2], want[1], want[2]
        exit 1
      }
    }
  }' "$work/tones.txt" || fail "tones heard: $(tr '\n' ';' <"$work/tones.txt")"

echo "PASS: buzz and addition tune: $(tr '\n' ';' <"$work/tones.txt")"
