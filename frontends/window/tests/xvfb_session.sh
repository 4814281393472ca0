# Shared by the window's end-to-end tests: a private Xvfb, the program in a fresh directory,
# keys typed with xdotool and the screen read back from screenshots.
# Arguments of the sourcing script: PROGRAM SCREEN_PROBE TONE_REPORT CLOSE_WINDOW.

program=$(realpath "$1")
probe=$(realpath "$2")
tone_report=$(realpath "$3")
close_window=$(realpath "$4")

for tool in Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (install xvfb, xdotool and imagemagick)"
    exit 77
  fi
done

# Under the sanitizers: the desktop's libraries (D-Bus, GL drivers that SDL unloads again at
# the end) keep a few allocations to the end of the process, and LeakSanitizer would turn every
# exit status into 1. Leaks of the program's own parts are caught by the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d)
xvfb_pid=
app_pid=
finish() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  if [ "${keep_work:-0}" = 1 ]; then echo "files kept in $work"; else rm -rf "$work"; fi
}
trap finish EXIT

fail() {
  echo "FAIL: $*"
  keep_work=1
  exit 1
}

# A desktop large enough that the window opens more than twice 640x350 each way, so every
# screen pixel covers at least a 2x2 block in the screenshots. Xvfb picks a free display number
# itself and writes it to a pipe once it takes connections, so test runs side by side never
# share or race for a number.
#   start_display [WIDTHxHEIGHT]   another size of screen, as a desktop's full screen
start_display() {
  local size=${1:-1600x1200} number
  rm -f "$work/display"
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  number=$(timeout 20 head -n1 "$work/display") || true
  rm -f "$work/display"
  if [ -n "$number" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    export DISPLAY=":$number"
    return 0
  fi
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}

# Ends the program, if it still runs, and the display, with the program's folder, so the next
# start_display and start_program begin afresh.
stop_display() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  app_pid= xvfb_pid=
  rm -rf "$work/run"
}

# Starts the program in $work/run; its stdout and stderr go to files there.
start_program() {
  mkdir -p "$work/run"
  (cd "$work/run" && exec "$program" >"$work/stdout" 2>"$work/stderr") &
  app_pid=$!
  find_window ""
}

# find_window WHAT: waits up to twenty seconds (a loaded machine under the sanitizers is slow to
# open a window) for the program's window; $window names it.
find_window() {
  window=
  for _ in $(seq 400); do
    window=$(xdotool search --name '^Quarvelin Algebra$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || fail "${1:+$1: }no window appeared; stderr: $(cat "$work/stderr")"
}

shot() {  # shot NAME: screenshot of the window into $work/NAME.ppm
  import -window "$window" -depth 8 "ppm:$work/$1.ppm" 2>/dev/null
}

keys() { xdotool type --window "$window" --delay 30 "$1"; }
press() { xdotool key --window "$window" "$@"; }

# wait_for TEXT [SECONDS]: until the screen shows TEXT (fixed string); the last shot is "now".
wait_for() {
  local deadline=$((SECONDS + ${2:-10}))
  while [ $SECONDS -le "$deadline" ]; do
    shot now && "$probe" "$work/now.ppm" text >"$work/now.txt" 2>/dev/null &&
      grep -qF -- "$1" "$work/now.txt" && return 0
    sleep 0.1
  done
  cp "$work/now.txt" "$work/last_screen.txt" 2>/dev/null
  fail "the screen never showed '$1'; last screen in last_screen.txt"
}

# wait_gone TEXT [SECONDS]: until the screen no longer shows TEXT.
wait_gone() {
  local deadline=$((SECONDS + ${2:-10}))
  while [ $SECONDS -le "$deadline" ]; do
    shot now && "$probe" "$work/now.ppm" text >"$work/now.txt" 2>/dev/null &&
      ! grep -qF -- "$1" "$work/now.txt" && return 0
    sleep 0.1
  done
  fail "the screen kept showing '$1'"
}

# Colour numbers at screen pixels of a shot: pixels NAME X Y X Y ...
pixels() {
  local name=$1
  shift
  "$probe" "$work/$name.ppm" pixel "$@" | tr '\n' ' ' | sed 's/ $//'
}

# expect_pixels NAME WHAT COLOUR X Y [X Y ...]: every listed pixel has that colour number.
expect_pixels() {
  local name=$1 what=$2 colour=$3
  shift 3
  local got
  got=$(pixels "$name" "$@")
  local want
  want=$(for ((i = 1; i <= $# / 2; i++)); do printf '%s ' "$colour"; done | sed 's/ $//')
  [ "$got" = "$want" ] || fail "$what: colours at ($*) are '$got', want '$want'"
}

# Waits up to SECONDS for the program to end; its exit status lands in $exit_status.
wait_exit() {
  local deadline=$((SECONDS + ${1:-10}))
  # An ended child stays a zombie until it is waited for; its state is gone once it is reaped.
  local state
  while state=$(cut -d' ' -f3 "/proc/$app_pid/stat" 2>/dev/null) && [ "$state" != Z ]; do
    [ $SECONDS -le "$deadline" ] || fail "the program did not end"
    sleep 0.05
  done
  exit_status=0
  wait "$app_pid" || exit_status=$?
  app_pid=
}

close() { "$close_window" "$window"; }

# The window's size as "WIDTH HEIGHT".
window_size() {
  xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'
}

# wait_size WIDTH HEIGHT [SECONDS]: until the window has that size.
wait_size() {
  local deadline=$((SECONDS + ${3:-5}))
  until [ "$(window_size)" = "$1 $2" ]; do
    [ $SECONDS -le "$deadline" ] || fail "the window is $(window_size), want $1 $2"
    sleep 0.05
  done
}
