#!/usr/bin/env bash
# The main menu's shade at the window's sizes a learner meets: the opening window on a
# 1366x768 laptop (869x652) and on a 1920x1080 desktop (1224x918), then there twice 640x480, a
# 640x480 window and full screen. The shade's dots are lit and dark screen rows in turn; each
# lit row must show at the same height as the others (no row twice as high as its neighbour, as
# nearest-neighbour scaling of 350 rows into 480 drew them), and where the window enlarges the
# screen at least twice each way every screen pixel's middle must still show its exact colour:
# every cell reads back as its glyph in its colours.
#   ALGEBRA_SHOTS=DIR keeps the screenshots there as PNG files.
set -uo pipefail
source "$(dirname "$0")/xvfb_session.sh"

export SDL_AUDIODRIVER=dummy
keep_shot() {
  [ -n "${ALGEBRA_SHOTS:-}" ] || return 0
  mkdir -p "$ALGEBRA_SHOTS" && convert "$work/$1.ppm" "$ALGEBRA_SHOTS/$1.png"
}

# Every cell read back as a glyph in two colours of the palette (the menu has no "?" of its
# own; a cell that matches no glyph reads as one).
expect_exact() {
  local text
  text=$("$probe" "$work/$1.ppm" text)
  if grep -q '?' <<<"$text"; then
    fail "$1: cells that do not read back exactly: $(grep -n '?' <<<"$text" | head -3)"
  fi
}

# The shade's lit rows in the first column (white dots on blue, lit on even rows) down to the
# last shade row, 23; the heights' spread must stay below one window row, and the highest
# below 1.5 times the lowest.
shade_heights() {
  "$probe" "$work/$1.ppm" rows 0 0 $((23 * 14 - 1)) 15 1
}
even_rows() {
  local name=$1
  shade_heights "$name" | awk -v name="$name" '
    NR == 1 || $1 < low { low = $1 }
    NR == 1 || $1 > high { high = $1 }
    END {
      if (NR < 150) { printf "%s: only %d lit rows found\n", name, NR; exit 1 }
      printf "%s: %d lit rows, %.2f to %.2f window rows high\n", name, NR, low, high
      exit !(high - low < 0.75 && high < 1.5 * low)
    }'
}
# until_even NAME [SECONDS]: shots until the redrawn picture's rows are even (the window may
# still be drawing at its new size).
until_even() {
  local name=$1 deadline=$((SECONDS + ${2:-5})) report
  until shot "$name" && report=$(even_rows "$name"); do
    [ $SECONDS -le $deadline ] || fail "uneven rows: $report"
    sleep 0.1
  done
  echo "$report"
  keep_shot "$name"
}

check_menu_text() {
  local text
  text=$("$probe" "$work/$1.ppm" text)
  grep -qF "<6> End Program" <<<"$text" || fail "$1: the menu does not read"
}
# opens_at SCREEN WIDTH HEIGHT NAME: the program started afresh on a screen of that size opens
# its window 4:3 at 85 % of the screen's height, and the main menu shows even rows there. Below
# twice the picture's size each way a cell's middle pixel may be a blend of two, so the screen
# cannot be read as text: the keys to the menu go in once the adapter question's first word has
# lit the window, and the menu is known by its shade.
opens_at() {
  start_display "$1"
  start_program
  local width height
  read -r width height < <(window_size)
  [ "$width $height" = "$2 $3" ] || fail "on $1 the window opened at ${width}x${height}, want $2x$3"
  # "Choose" at row 3 from column 25: the middle scan line of its glyphs.
  local deadline=$((SECONDS + 15)) points
  points=$(for x in $(seq 192 239); do printf '%s 34 ' "$x"; done)
  # shellcheck disable=SC2086
  until shot question && pixels question $points | grep -qv '^[0 ]*$'; do
    [ $SECONDS -le $deadline ] || fail "on $1 the adapter question never showed"
    sleep 0.05
  done
  keys 3
  keys n
  press Return
  until_even "$4" 15
}

# Every screen looked at waits for a key: the pauses between them a twentieth as long.
export ALGEBRA_TEST_PAUSE_SPEEDUP=20
opens_at 1366x768 869 652 laptop
stop_display
opens_at 1920x1080 1224 918 opening

xdotool windowsize "$window" 1280 960
wait_size 1280 960
until_even double
expect_exact double
check_menu_text double

xdotool windowmove "$window" 0 0
xdotool windowsize "$window" 640 480
wait_size 640 480
until_even small

# Full screen: Alt+Enter asks for it; without a window manager to grant it the window is given
# the screen's size the way one would, which is what the picture is drawn into either way.
press alt+Return
# Only a window manager grants it; the test's own display has none unless one put its mark on
# the root window, and then it is given two seconds.
if ! command -v xprop >/dev/null ||
  ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "not found"; then
  deadline=$((SECONDS + 2))
  until [ "$(window_size)" = "1920 1080" ] || [ $SECONDS -gt $deadline ]; do sleep 0.05; done
fi
if [ "$(window_size)" != "1920 1080" ]; then
  echo "no window manager granted full screen; the window takes the screen's size instead"
  xdotool windowsize "$window" 1920 1080
  wait_size 1920 1080
fi
until_even full
expect_exact full
check_menu_text full

close
wait_exit 5
[ "$exit_status" = 0 ] || fail "closing the window gave exit status $exit_status"
echo "PASS: opening at 869x652 and 1224x918; even shade rows there, at 640x480 and full screen, exact at 1280x960 and full screen"
