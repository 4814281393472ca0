#!/usr/bin/env bash
# The window program as a learner meets it on an EGA/VGA desktop: the adapter question, the
# graphic title, the main menu in its colour look, a resized window, Alt+Enter, closing the
# window; then the failure trap's report, whole runs to the end on every adapter, and a session
# without a display.
#   window_e2e.sh PROGRAM SCREEN_PROBE TONE_REPORT CLOSE_WINDOW [whole_run ADAPTER]
# With whole_run, only the text title and the whole run on that adapter (1 or 2).
set -uo pipefail
source "$(dirname "$0")/xvfb_session.sh"

# ---- Whole runs to the farewell on each adapter, keys typed ahead of the screens ----
# The text title shows its frame in cyan and its texts in light grey on CGA, and the console's
# light grey on black on Monochrome; EGA/VGA runs on the graphics screen to the end.
# text_title ADAPTER FRAME TEXT BACKGROUND: the text title's colours, on a run that keeps its
# pause in full (the title stands for that pause alone) and is closed once they are seen.
text_title() {
  local adapter=$1 frame_fg=$2 text_fg=$3 bg=$4
  rm -rf "$work/run"
  start_program
  wait_for "Choose the type of adapter you are using"
  keys "$adapter"
  wait_for ">>>>> Quarvelin Algebra<<<<<" 5
  # The colours are read from the shot the title was found in: a shot taken after it could come
  # once the title's pause is over, on a slow machine.
  cp "$work/now.ppm" "$work/text_title_$adapter.ppm"
  local fg bgmap
  fg=$("$probe" "$work/text_title_$adapter.ppm" fg | sed -n 9p)
  bgmap=$("$probe" "$work/text_title_$adapter.ppm" bg | sed -n 9p)
  [ "$(cut -c22 <<<"$fg")$(cut -c59 <<<"$fg")" = "$frame_fg$frame_fg" ] ||
    fail "adapter $adapter: title frame colours in '$fg'"
  [ "$(cut -c28-32 <<<"$fg")" = "$(printf "$text_fg%.0s" 1 2 3 4 5)" ] ||
    fail "adapter $adapter: title text colours in '$fg'"
  [ "$(cut -c22-59 <<<"$bgmap")" = "$(printf "$bg%.0s" $(seq 38))" ] ||
    fail "adapter $adapter: title background in '$bgmap'"
  close
  wait_exit 5
  [ "$exit_status" = 0 ] || fail "adapter $adapter: closing the title gave status $exit_status"
}
# whole_run ADAPTER: a run to the farewell, its pauses a twentieth as long (nothing of it that
# is looked at stands only for a pause).
whole_run() {
  local adapter=$1
  rm -rf "$work/run"
  export ALGEBRA_TEST_PAUSE_SPEEDUP=20
  start_program
  unset ALGEBRA_TEST_PAUSE_SPEEDUP
  wait_for "Choose the type of adapter you are using"
  keys "$adapter"
  # Answered ahead: no instructions, the results from the menu, Enter to leave them.
  keys n
  press Return
  wait_for "<6> End Program"
  keys 6
  press Return
  wait_exit 20
  [ "$exit_status" = 0 ] || fail "adapter $adapter: the run ended with status $exit_status"
  [ "$(od -An -c "$work/run/ALGEBRA.CFG" | tr -s ' ')" = " $adapter \r \n" ] ||
    fail "adapter $adapter: settings file holds '$(od -An -c "$work/run/ALGEBRA.CFG")'"
}
if [ "${5:-}" = whole_run ]; then
  start_display
  export SDL_AUDIODRIVER=dummy
  case "${6:-}" in
    1) text_title 1 7 7 0 && whole_run 1 ;;
    2) text_title 2 3 7 1 && whole_run 2 ;;
    *) fail "no whole run on adapter '${6:-}'" ;;
  esac
  echo "PASS: a whole run on adapter $6"
  exit 0
fi

# Without a display the program says so and ends at once.
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$program" >"$work/nodisplay.out" 2>&1)
status=$?
[ "$status" = 1 ] || fail "without a display the exit status is $status, want 1"
grep -q "no display" "$work/nodisplay.out" || fail "no message without a display: $(cat "$work/nodisplay.out")"

start_display
export SDL_AUDIODRIVER=dummy

# ---- A first run: adapter question, title, menu ----
start_program
wait_for "Choose the type of adapter you are using"
keys 3
# The title's fills are the last drawing step; wait for the band between outer and middle box.
deadline=$((SECONDS + 5))
until shot title && [ "$(pixels title 165 120)" = 2 ]; do
  [ $SECONDS -le $deadline ] || fail "the graphic title never appeared"
  sleep 0.05
done
# Typed during the title's pause, this waits for the instructions question.
keys n

expect_pixels title "three white outlines" 15 180 120 444 120 300 80 300 160 170 120 454 120 \
  300 70 300 170 160 120 464 120 300 60 300 180
expect_pixels title "shadow outline" 15 175 190 300 195 479 150 470 75
expect_pixels title "green band" 2 165 120 459 120 300 65 300 175
expect_pixels title "light-blue band" 9 175 120 449 120 300 75 300 165
expect_pixels title "dark-grey shadow" 8 177 188 400 190 472 100 472 185
expect_pixels title "blue inside and around" 1 185 100 300 105 430 130 100 300 600 20 320 250
# The 32-character name ends in column 55; the inner box's right edge and the light-blue band
# beside it stay whole on its pixel rows.
expect_pixels title "cell after the name" 1 440 112 443 125
expect_pixels title "inner edge beside the name" 15 444 112 444 118 444 125
expect_pixels title "band beside the name" 9 446 112 447 125
"$probe" "$work/title.ppm" text | grep -qF "Q u a r v e l i n  A l g e b r a" ||
  fail "the title text is not on the graphic title"

# Alt+Enter switches full screen and never reaches the program: the entry stays open.
wait_for "Would you like Instructions[Y/N]? n"
press alt+Return
press alt+Return
# Keys are taken in order: once a key typed after both switches shows in the entry, neither
# Alt+Enter ended it.
press BackSpace
keys y
wait_for "Would you like Instructions[Y/N]? y" 5
press BackSpace
keys n
wait_for "Would you like Instructions[Y/N]? n" 5
press Return

wait_for "<1> Addition"
shot menu
check_menu() {
  local name=$1
  local text fg bg
  text=$("$probe" "$work/$name.ppm" text)
  fg=$("$probe" "$work/$name.ppm" fg)
  bg=$("$probe" "$work/$name.ppm" bg)
  grep -qF "Quarveline Algebra" <<<"$text" || fail "$name: no menu header"
  grep -qF "<6> End Program" <<<"$text" || fail "$name: no sixth entry"
  # Shade in white on blue, the header's chevrons in magenta, red, cyan, light cyan, the title
  # in light magenta, the entries' keys white between magenta brackets.
  [ "$(sed -n 1p <<<"$fg" | cut -c1-79)" = "$(printf 'F%.0s' $(seq 79))" ] || fail "$name: shade colour"
  [ "$(sed -n 1p <<<"$bg" | cut -c1-79)" = "$(printf '1%.0s' $(seq 79))" ] || fail "$name: shade background"
  [ "$(sed -n 4p <<<"$fg" | cut -c26-29)" = 543B ] || fail "$name: header chevrons $(sed -n 4p <<<"$fg")"
  [ "$(sed -n 4p <<<"$fg" | cut -c31-40,42-48)" = DDDDDDDDDDDDDDDDD ] || fail "$name: header title colour"
  for row in 9 10 11 12 13 14; do
    [ "$(sed -n ${row}p <<<"$fg" | cut -c31-33)" = 5F5 ] || fail "$name: entry on row $row"
    [ "$(sed -n ${row}p <<<"$bg" | cut -c29-51)" = 11111111111111111111111 ] ||
      fail "$name: entry background on row $row"
  done
}
check_menu menu
# Alt with a digit or a letter is a key without a character, which the menu does not take: the
# checks of the wider window below still find the menu.
press alt+1 alt+a

# A wider window: the picture keeps 4:3 between black bars and reads the same. (Moved to the
# corner first: a screenshot holds only what lies on the screen. At least twice 640x350 each
# way, so the middle of every screen pixel still shows its own colour after smooth scaling.)
xdotool windowmove "$window" 0 0
xdotool windowsize "$window" 1600 1000
wait_size 1600 1000
# The picture is drawn anew at the new size; wait for its menu before looking closer.
deadline=$((SECONDS + 5))
until shot wide && "$probe" "$work/wide.ppm" text >"$work/wide.txt" &&
  grep -qF "<6> End Program" "$work/wide.txt"; do
  [ $SECONDS -le $deadline ] || fail "the resized window never showed the menu"
  sleep 0.05
done
read -r width height < <(head -2 "$work/wide.ppm" | tail -1)
[ "$width" = 1600 ] && [ "$height" = 1000 ] || fail "the window did not resize (${width}x${height})"
# The picture is 1333 pixels wide, with bars of 133 and 134 pixels.
[ "$("$probe" "$work/wide.ppm" raw 5 500 1594 500 132 5)" = "$(printf '000000\n000000\n000000')" ] ||
  fail "no black bars beside the 4:3 picture"
check_menu wide

# Closing the window ends the program at once with status 0; the settings file holds 3.
close
wait_exit 5
[ "$exit_status" = 0 ] || fail "closing the window gave exit status $exit_status"
[ "$(od -An -c "$work/run/ALGEBRA.CFG" | tr -s ' ')" = " 3 \r \n" ] ||
  fail "settings file holds '$(od -An -c "$work/run/ALGEBRA.CFG")'"

# ---- The failure trap: a settings file that cannot be read ----
rm -rf "$work/run"
mkdir -p "$work/run/ALGEBRA.CFG"
start_program
# The report goes to standard error once the window shows it.
deadline=$((SECONDS + 5))
until grep -q 'location [0-9]' "$work/stderr" 2>/dev/null; do
  [ $SECONDS -le $deadline ] || fail "no failure report on standard error"
  sleep 0.05
done
wait_for "$(grep -o 'location [0-9]*' "$work/stderr" | head -1 | cut -d' ' -f2)"
cp "$work/now.ppm" "$work/report.ppm"
"$probe" "$work/report.ppm" text >"$work/report.txt"
[ -s "$work/stderr" ] || fail "the failure report did not go to standard error"
# The window shows the code and the location number, as the PC printed them at the cursor.
code=$(grep -o 'failure [0-9]*' "$work/stderr" | head -1 | cut -d' ' -f2)
location=$(grep -o 'location [0-9]*' "$work/stderr" | head -1 | cut -d' ' -f2)
[ -n "$code" ] && [ -n "$location" ] || fail "no code and location in '$(cat "$work/stderr")'"
grep -qE "^ *$code +$location *\$" "$work/report.txt" ||
  fail "the window does not show failure $code at $location: $(grep -v '^$' "$work/report.txt")"
kill -0 "$app_pid" || fail "the window did not wait with the report"
press space 2>/dev/null  # the window may be gone before the key is let go
wait_exit 5
[ "$exit_status" = 1 ] || fail "the failure trap's end gave exit status $exit_status"

# The runs on Monochrome and CGA, with their text titles, are tests of their own
# (window_e2e.whole_run_1 and _2), beside this one.
whole_run 3

echo "PASS: no display, title, menu, resize, Alt+Enter, close, failure report, whole runs"

