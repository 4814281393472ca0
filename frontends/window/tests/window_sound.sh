#!/usr/bin/env bash
# The speaker through SDL's disk audio driver: with sound on, a wrong addition answer buzzes
# at 46 Hz for 10 ticks and a right one plays 2500, 1250, 3250 and 2450 Hz for 1, 10, 10 and
# 10 ticks, each tone after the one before.
set -uo pipefail
source "$(dirname "$0")/xvfb_session.sh"

start_display
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/speaker.raw"
start_program
wait_for "Choose the type of adapter you are using"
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
# The tune lasts 31 ticks, 1.7 s; the practice-again question comes after the pause.
wait_for "again" 15
keys n
press Return
# The graphic results table waits for Enter, then the farewell box pauses and the program ends.
sleep 1
press Return
wait_exit 15
[ "$exit_status" = 0 ] || fail "the run ended with status $exit_status"

"$tone_report" "$work/speaker.raw" >"$work/tones.txt" || fail "no capture to read"
expected="46 10
2500 1
1250 10
3250 10
2450 10"
# Within 3% in frequency and 5% (or a tenth of a tick) in length.
awk -v expected="$expected" '
  BEGIN { n = split(expected, lines, "\n") }
  { heard[NR] = $0 }
  END {
    if (NR != n) { printf "heard %d tones, want %d\n", NR, n; exit 1 }
    for (i = 1; i <= n; i++) {
      split(lines[i], want, " "); split(heard[i], got, " ")
      if (got[1] < want[1] * 0.97 || got[1] > want[1] * 1.03 ||
          got[2] < want[2] * 0.95 - 0.1 || got[2] > want[2] * 1.05 + 0.1) {
        printf "tone %d is %s Hz for %s ticks, want %s Hz for %s\n", i, got[1], got[2], want[1], want[2]
        exit 1
      }
    }
  }' "$work/tones.txt" || fail "tones heard: $(tr '\n' ';' <"$work/tones.txt")"

echo "PASS: buzz and addition tune: $(tr '\n' ';' <"$work/tones.txt")"
